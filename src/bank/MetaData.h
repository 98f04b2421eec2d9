#pragma once

#include <boost/property_tree/ptree.hpp>
#include <istream>
#include <string>
#include <string_view>

#include "base/Signal.h"

namespace cw::bank {

// The metadata of a preset: a JSON object whose values are texts, of which this program uses
// "author" and "description".
class MetaData {
public:
    MetaData() = default;
    // Reads a length-prefixed block (at most 1 MiB) and takes its text as with setFromText.
    explicit MetaData(std::istream& in);

    std::u16string author() const;
    std::u16string description() const;
    // Replaces the value and keeps the key where it was.
    void setAuthor(std::u16string_view author);
    void setDescription(std::u16string_view description);

    // Text starting with U+0000 carries JSON after it; other text is a plain description that
    // ends at its first U+0000. Throws the JSON parser's error and then leaves everything as it
    // was.
    void setFromText(std::u16string_view text);

    // The tree as pretty-printed JSON with every value a string.
    std::string toJson() const;
    const boost::property_tree::ptree& tree() const { return tree_; }

    base::Signal<>& changed() { return changed_; }

private:
    std::u16string text(const char* key) const;
    void setText(const char* key, std::u16string_view value);

    boost::property_tree::ptree tree_;
    base::Signal<> changed_;
};

}  // namespace cw::bank
