#pragma once

#include <cstdint>

#include "model/RawParameterMapper.h"

namespace cw::model {

// Maps the integer values minimum…maximum (0 and 1 for a boolean) linearly onto 0…1.
class BoolMapper final : public RawParameterMapper {
public:
    BoolMapper(int32_t minimum = 0, int32_t maximum = 1);

    float positionOfValue(double value) const override;
    double valueAtPosition(float position) const override;
    std::type_index valueType() const override;
    double minimumAsDouble() const override { return minimum_; }
    double maximumAsDouble() const override { return maximum_; }
    int numberOfSteps() const override { return maximum_ - minimum_; }

    int32_t minimum() const { return minimum_; }
    int32_t maximum() const { return maximum_; }
    // Limits a value to the smaller…larger of minimum and maximum.
    int32_t limit(int32_t value) const;

    // (value − minimum) ÷ (maximum − minimum).
    float position(int32_t value) const;
    // truncate((maximum − minimum) × position + 0.5) + minimum, limited.
    int32_t value(float position) const;

private:
    int32_t minimum_;
    int32_t maximum_;
};

}  // namespace cw::model
