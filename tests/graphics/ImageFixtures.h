#pragma once

#include <cstdint>
#include <vector>

namespace cw::graphics::test {

// A baseline (or progressive) JPEG of straight RGB pixels (width*height*3 bytes), made with libjpeg; with an
// EXIF orientation other than 0, an APP1 marker carries it (little- or big-endian TIFF).
std::vector<std::uint8_t> encodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgb,
                                     int quality = 100, int orientation = 0,
                                     bool bigEndian = false, bool progressive = false);
// A PNG of 8-bit grey + alpha pixels (width*height*2 bytes).
std::vector<std::uint8_t> encodeGreyAlphaPng(int width, int height,
                                             const std::vector<std::uint8_t>& greyAlpha);

}  // namespace cw::graphics::test
