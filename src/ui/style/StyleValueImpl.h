#pragma once

#include <memory>
#include <utility>

#include "ui/style/StyleValue.h"
#include "ui/style/StyleValueCompare.h"

namespace cw::ui {

// The style value of one tag. A tag is an empty type with `using ValueType = ...` and
// `static ValueType defaultValue()`.
template <typename Tag>
class StyleValueImpl final : public StyleValue {
public:
    using ValueType = typename Tag::ValueType;

    StyleValueImpl() : localValue_(Tag::defaultValue()), inheritedValue_(localValue_) {}

    ValueType& localValue() { return localValue_; }
    const ValueType& localValue() const { return localValue_; }
    ValueType& inheritedValue() { return inheritedValue_; }
    const ValueType& inheritedValue() const { return inheritedValue_; }
    const ValueType& value() const { return isSet_ ? localValue_ : inheritedValue_; }

    PropertyKey tag() const override { return typeKey<Tag>(); }

    bool inheritFrom(const StyleValue& other) override {
        const ValueType& v = cast(other).value();
        if (!styleValuesDiffer(inheritedValue_, v)) return false;
        inheritedValue_ = v;
        return !isSet_;
    }

    bool assignFrom(const StyleValue& other) override { return set(cast(other).value()); }

    // Stores v as the local value; false only when it was already set to an equal value.
    bool set(const ValueType& v) {
        if (isSet_ && !styleValuesDiffer(localValue_, v)) return false;
        localValue_ = v;
        isSet_ = true;
        return true;
    }

    std::unique_ptr<StyleValue> clone(bool inherit) const override {
        auto copy = std::make_unique<StyleValueImpl>();
        if (inherit)
            copy->inheritFrom(*this);
        else
            copy->assignFrom(*this);
        return copy;
    }

private:
    static const StyleValueImpl& cast(const StyleValue& other) {
        return static_cast<const StyleValueImpl&>(other);
    }

    ValueType localValue_;
    ValueType inheritedValue_;
};

}  // namespace cw::ui
