/*
 * Compares two packed colours byte by byte and reports a failure in hex. A tolerance of 1 accepts
 * 0xFF7F0000 against 0xFF800000.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/Color.h"

namespace cw::platform::testing {

// Every channel within `tolerance` steps: anti-aliasing and premultiplication round a little.
inline ::testing::AssertionResult near(graphics::Color actual, graphics::Color expected,
                                       int tolerance = 1) {
    for (int shift : {24, 16, 8, 0}) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace cw::platform::testing
