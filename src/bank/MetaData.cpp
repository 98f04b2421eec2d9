/*
 * Keeps preset metadata as a Boost property tree of UTF-8 strings, converting to and from UTF-16
 * in the accessors; every setter and setFromText emits changed after the tree is updated.
 */
#include "bank/MetaData.h"

#include <boost/property_tree/json_parser.hpp>
#include <sstream>

#include "bank/MetaDataBlock.h"
#include "base/TextConversion.h"

namespace cw::bank {

namespace {
constexpr const char* kAuthorKey = "author";
constexpr const char* kDescriptionKey = "description";
}  // namespace

MetaData::MetaData(std::istream& in) {
    // Errors from reading the block or from parsing its JSON leave the constructor as exceptions.
    setFromText(readDataFromStream(in, kMaxMetaDataLength));
}

std::u16string MetaData::author() const {
    return text(kAuthorKey);
}
std::u16string MetaData::description() const {
    return text(kDescriptionKey);
}
void MetaData::setAuthor(std::u16string_view author) {
    setText(kAuthorKey, author);
}
void MetaData::setDescription(std::u16string_view description) {
    setText(kDescriptionKey, description);
}

std::u16string MetaData::text(const char* key) const {
    // A missing key yields an empty text rather than throwing.
    return base::toUtf16(tree_.get<std::string>(key, ""));
}

void MetaData::setText(const char* key, std::u16string_view value) {
    tree_.put(key, base::toUtf8(value));
    changed_.emit();
}

void MetaData::setFromText(std::u16string_view text) {
    // The text is parsed into a local tree and swapped in only after parsing succeeds, so a
    // read_json error leaves tree_ unchanged and emits nothing.
    boost::property_tree::ptree tree;
    if (!text.empty() && text.front() == u'\0') {
        std::istringstream json(base::toUtf8(text.substr(1)));
        boost::property_tree::read_json(json, tree);
    } else {
        // For example u"abc\0xyz" gives the description "abc"; without a U+0000, find returns npos
        // and substr takes all of the text.
        tree.put(kDescriptionKey, base::toUtf8(text.substr(0, text.find(u'\0'))));
    }
    tree_.swap(tree);
    changed_.emit();
}

std::string MetaData::toJson() const {
    std::ostringstream json;
    boost::property_tree::write_json(json, tree_, true);
    return json.str();
}

}  // namespace cw::bank
