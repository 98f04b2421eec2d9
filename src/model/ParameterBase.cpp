/*
 * Holds a parameter's fixed name and options, its atomic normalised position, and a text form
 * formatted lazily. valueStored marks the text stale, and text() formats again under textMutex_
 * only when the text is stale.
 */
#include "model/ParameterBase.h"

#include <algorithm>

namespace cw::model {

ParameterBase::ParameterBase(std::u16string name, std::u16string secondText, Options options)
    : name_(std::move(name)), secondText_(std::move(secondText)), options_(options) {}

ParameterBase::~ParameterBase() = default;

float ParameterBase::normalisedWithModulation() const {
    return std::clamp(normalised() + modulation_, 0.0f, 1.0f);
}

std::u16string ParameterBase::text() const {
    std::lock_guard lock(textMutex_);
    // exchange reads and clears the flag in one step. A value stored during format() sets it
    // again, so the next call formats anew.
    if (textStale_.exchange(false)) textCache_ = format();
    return textCache_;
}

void ParameterBase::valueStored(float position) {
    normalised_.store(position, std::memory_order_relaxed);
    textStale_.store(true);
}

}  // namespace cw::model
