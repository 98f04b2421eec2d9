// Writes small PNG and JPEG files made by our own encoders into a folder, as the header image
// fuzzer's seeds. Usage: fuzz_header_image_seeds FOLDER
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageFixtures.h"

namespace {

// The folder is not created here, and a failed write is not reported.
void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Interleaves channels pixel by pixel, row by row, with each byte x*40 + y*20 + c*70 truncated to
// 8 bits; e.g. x=2, y=1, c=1 gives 170, and x=5, y=3, c=2 gives 400, stored as 144, so
// neighbouring pixels and channels all differ.
std::vector<std::uint8_t> gradient(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) pixels.push_back(std::uint8_t(x * 40 + y * 20 + c * 70));
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_header_image_seeds FOLDER\n";
        return 2;
    }
    namespace test = cw::graphics::test;
    const std::filesystem::path folder = argv[1];
    // Only the RGBA PNG comes from the image's own encoder; the grey-and-alpha PNG uses two
    // channels and the JPEGs three, matching the gradient's channel count.
    save(folder / "rgba.png",
         cw::graphics::Image::fromPixels(5, 3, gradient(5, 3, 4)).encodePng());
    save(folder / "grey-alpha.png", test::encodeGreyAlphaPng(3, 2, gradient(3, 2, 2)));
    save(folder / "baseline.jpg", test::encodeJpeg(6, 4, gradient(6, 4, 3), 50));
    save(folder / "progressive.jpg", test::encodeJpeg(6, 4, gradient(6, 4, 3), 50, 0, false, true));
    save(folder / "exif-little.jpg", test::encodeJpeg(4, 3, gradient(4, 3, 3), 30, 6));
    save(folder / "exif-big.jpg", test::encodeJpeg(4, 3, gradient(4, 3, 3), 30, 8, true));
    return 0;
}
