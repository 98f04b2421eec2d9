#pragma once

#include <typeindex>

namespace cw::model {

// Translates a parameter's value to and from a normalised position between 0 and 1, with the
// value seen as a double so that callers need not know the value type.
class RawParameterMapper {
public:
    virtual ~RawParameterMapper() = default;

    // The position of a value, the value first limited to minimum…maximum.
    virtual float positionOfValue(double value) const = 0;
    // The value at a position, limited to minimum…maximum.
    virtual double valueAtPosition(float position) const = 0;

    virtual std::type_index valueType() const = 0;
    virtual double minimumAsDouble() const = 0;
    virtual double maximumAsDouble() const = 0;
    // maximum − minimum.
    virtual int numberOfSteps() const = 0;
};

}  // namespace cw::model
