/*
 * Applies a colour matrix to one colour: channels are scaled to 0 to 1, each output row sums its
 * products and constant, then is clamped and rounded back to a byte.
 */
#include "graphics/ColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace cw::graphics {

Color ColorMatrix::apply(Color c) const {
    const float in[4] = {redOf(c) / 255.f, greenOf(c) / 255.f, blueOf(c) / 255.f,
                         alphaOf(c) / 255.f};
    std::uint8_t out[4];
    for (int row = 0; row < 4; ++row) {
        float v = at(row, 4);
        for (int column = 0; column < 4; ++column) v += at(row, column) * in[column];
        // Rounding of a clamped value: a row sum of 1.2 clamps to 1 and gives 255, and 0.5 gives
        // 128.
        out[row] = std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    }
    return makeColor(out[3], out[0], out[1], out[2]);
}

}  // namespace cw::graphics
