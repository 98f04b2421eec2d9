/*
 * A two-state parameter that stores 0 or 1 as an atomic 32-bit integer, with a mapper converting
 * between value and normalised position and a formatter for text. Text, position and stream input
 * all go through setValue. setValue lets beforeChange adjust the value, limits it, stores it,
 * updates the base class's position and stale text, and emits valueChanged. read and write use a
 * fixed four-byte little-endian layout.
 */
#include "model/Parameter.h"

#include <array>
#include <istream>
#include <ostream>

namespace cw::model {

Parameter::Parameter(std::u16string name, bool defaultValue, std::shared_ptr<BoolMapper> mapper,
                     std::shared_ptr<BoolFormatter> formatter, std::u16string secondText,
                     Options options)
    : ParameterBase(std::move(name), std::move(secondText), options),
      default_(defaultValue ? 1 : 0),
      value_(default_),
      mapper_(std::move(mapper)),
      formatter_(std::move(formatter)) {
    // The base position starts at the default's position, so normalised() is right before any set.
    valueStored(mapper_->position(default_));
}

Parameter::Parameter(std::u16string name, bool defaultValue)
    : Parameter(std::move(name), defaultValue, std::make_shared<BoolMapper>(0, 1),
                std::make_shared<BoolFormatter>(u"true", u"false")) {}

void Parameter::setValue(int32_t value, int32_t flags) {
    // Slots get the value by reference before the limit, so whatever they change is limited as
    // well.
    beforeChange_.emitFrom(flags, *this, value);
    value = mapper_->limit(value);
    const int32_t old = this->value();
    // kForceNotification lets a caller announce a value that did not change.
    if (value == old && (flags & kForceNotification) == 0) return;
    value_.store(value, std::memory_order_relaxed);
    valueStored(mapper_->position(value));
    valueChanged_.emitFrom(flags, *this, old, value);
}

void Parameter::setFromText(std::u16string_view text) {
    setNormalised(mapper_->position(formatter_->value(text)), base::kProgramSource);
}

void Parameter::setNormalised(float position, int32_t flags) {
    setValue(mapper_->value(position), flags);
}

void Parameter::read(std::istream& in) {
    std::array<unsigned char, 4> bytes{};
    // A stream with fewer than four bytes left resets the value to its default.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        resetToDefault(kStreamSource);
        return;
    }
    // The bytes are assembled least significant first, whatever the host's byte order. Byte 3 is
    // widened to 32 bits before its shift into the top bits.
    const uint32_t raw =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // The number read goes through setValue, so beforeChange and the mapper's limit apply to it as
    // to any other set, under kStreamSource.
    setValue(static_cast<int32_t>(raw), kStreamSource);
}

void Parameter::write(std::ostream& out) const {
    // The value is written least significant byte first, mirroring read.
    const uint32_t raw = static_cast<uint32_t>(value());
    const char bytes[4] = {static_cast<char>(raw & 0xFF), static_cast<char>((raw >> 8) & 0xFF),
                           static_cast<char>((raw >> 16) & 0xFF),
                           static_cast<char>((raw >> 24) & 0xFF)};
    out.write(bytes, sizeof bytes);
}

}  // namespace cw::model
