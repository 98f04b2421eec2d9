#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cw::model {

// Turns a boolean value into text and back.
class BoolFormatter {
public:
    BoolFormatter(std::u16string trueText = u"true", std::u16string falseText = u"false");

    // The true text for a non-zero value, else the false text.
    std::u16string text(int32_t value) const;
    void text(int32_t value, std::u16string& into) const { into = text(value); }

    // True when the text, lower-cased, begins the true text but not the false text; so "t" and
    // "TR" are true while "", "f" and "yes" are false.
    int32_t value(std::u16string_view text) const;
    void value(std::u16string_view text, int32_t& into) const { into = value(text); }

    const std::u16string& trueText() const { return trueText_; }
    const std::u16string& falseText() const { return falseText_; }

private:
    std::u16string trueText_;
    std::u16string falseText_;
};

}  // namespace cw::model
