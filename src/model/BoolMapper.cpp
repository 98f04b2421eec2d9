/*
 * Maps the integers from minimum to maximum onto positions and back. The RawParameterMapper
 * overrides go through these int32 forms, so a double is clamped and truncated before it is
 * placed.
 */
#include "model/BoolMapper.h"

#include <algorithm>

namespace cw::model {

BoolMapper::BoolMapper(int32_t minimum, int32_t maximum) : minimum_(minimum), maximum_(maximum) {}

int32_t BoolMapper::limit(int32_t value) const {
    return std::clamp(value, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

float BoolMapper::position(int32_t value) const {
    // Equal bounds would divide by zero, so every value then sits at position 0.
    if (maximum_ == minimum_) return 0.0f;
    return static_cast<float>(value - minimum_) / static_cast<float>(maximum_ - minimum_);
}

int32_t BoolMapper::value(float position) const {
    // Adding 0.5 before the truncating cast rounds non-negative results to the nearest integer.
    // With 0…1, position 0.6 gives 1.1, which becomes 1, and 0.4 gives 0.9, which becomes 0.
    float scaled = static_cast<float>(maximum_ - minimum_) * position + 0.5f;
    return limit(static_cast<int32_t>(scaled) + minimum_);
}

float BoolMapper::positionOfValue(double value) const {
    double limited = std::clamp(value, static_cast<double>(std::min(minimum_, maximum_)),
                                static_cast<double>(std::max(minimum_, maximum_)));
    return position(static_cast<int32_t>(limited));
}

double BoolMapper::valueAtPosition(float position) const {
    return value(position);
}

std::type_index BoolMapper::valueType() const {
    return typeid(bool);
}

}  // namespace cw::model
