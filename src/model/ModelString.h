#pragma once

#include <cstdint>
#include <string>

#include "base/Signal.h"

namespace cw::model {

// An observable wide string.
class ModelString {
public:
    // (sender, old value, new value), emitted after the value changed.
    using Changed = base::Signal<ModelString&, const std::u16string&, const std::u16string&>;

    ModelString() = default;
    explicit ModelString(std::u16string value) : value_(std::move(value)) {}
    ModelString(const ModelString&) = delete;
    ModelString& operator=(const ModelString&) = delete;

    const std::u16string& value() const { return value_; }

    // Stores a different value, then tells the connections that accept `sourceMask`; setting
    // the current value does nothing.
    void setValue(std::u16string value, int32_t sourceMask = base::kProgramSource);

    Changed& changed() { return changed_; }

private:
    std::u16string value_;
    Changed changed_;
};

}  // namespace cw::model
