#pragma once

#include <memory>

#include "ui/core/PropertyKey.h"

namespace cw::ui {

// One style entry of a component: a value set locally or inherited from the parent.
// The effective value is the local one while isSet() holds, else the inherited one.
class StyleValue {
public:
    virtual ~StyleValue() = default;

    // Identity of the tag this value belongs to.
    virtual PropertyKey tag() const = 0;
    // Takes other's effective value as the inherited value; true when the effective value changed.
    virtual bool inheritFrom(const StyleValue& other) = 0;
    // Takes other's effective value as the local value; false only when it was set and equal.
    virtual bool assignFrom(const StyleValue& other) = 0;
    // A fresh value of the same tag that inherits from (or is assigned) this one's effective value.
    virtual std::unique_ptr<StyleValue> clone(bool inherit) const = 0;

    bool isSet() const { return isSet_; }
    void clearLocal() { isSet_ = false; }

protected:
    bool isSet_ = false;
};

}  // namespace cw::ui
