#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "graphics/Color.h"

namespace cw::graphics::test {

// Channels may differ by a step or so from anti-aliasing and premultiplication rounding.
inline ::testing::AssertionResult colorNear(Color actual, Color expected, int tolerance = 1) {
    for (int shift : {24, 16, 8, 0}) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// A translucent colour painted over an opaque one.
inline Color blendOver(Color top, Color opaqueBottom) {
    const double a = alphaOf(top) / 255.0;
    const auto channel = [&](int shift) {
        const double t = (top >> shift) & 0xFF, b = (opaqueBottom >> shift) & 0xFF;
        return std::uint32_t(t * a + b * (1 - a) + 0.5);
    };
    return 0xFF000000 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace cw::graphics::test
