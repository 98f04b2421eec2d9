#include "model/ModelString.h"

namespace cw::model {

void ModelString::setValue(std::u16string value, int32_t sourceMask) {
    if (value == value_) return;
    std::u16string old = std::exchange(value_, std::move(value));
    const std::u16string current = value_;  // a slot may set the value again
    changed_.emitFrom(sourceMask, *this, old, current);
}

}  // namespace cw::model
