/*
 * text chooses one of the two stored strings by whether the value is non-zero. value reads text
 * back by a case-insensitive prefix match against both strings. Input that begins both of them,
 * including empty input, therefore reads as 0.
 */
#include "model/BoolFormatter.h"

#include "base/ProgramLocale.h"

namespace cw::model {

BoolFormatter::BoolFormatter(std::u16string trueText, std::u16string falseText)
    : trueText_(std::move(trueText)), falseText_(std::move(falseText)) {}

std::u16string BoolFormatter::text(int32_t value) const {
    return value != 0 ? trueText_ : falseText_;
}

int32_t BoolFormatter::value(std::u16string_view text) const {
    const std::u16string lowered = base::toLowerCase(text);
    const bool beginsTrue = base::toLowerCase(trueText_).starts_with(lowered);
    const bool beginsFalse = base::toLowerCase(falseText_).starts_with(lowered);
    return beginsTrue && !beginsFalse ? 1 : 0;
}

}  // namespace cw::model
