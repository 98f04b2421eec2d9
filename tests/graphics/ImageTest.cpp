/*
 * Tests the Image class from start to finish: building it from premultiplied RGBA bytes, encoding
 * PNG, decoding PNG and JPEG (including Exif orientation), reading the size a header declares, and
 * loading files. Each test builds its input in memory. Inputs come from sampleImage, from the test
 * fixture encoders, or from valid files whose header bytes are patched with putBigEndian, crc or
 * withJpegSize. Results are checked through width, height, pixels and pixelAt. Every failing input
 * is expected to yield an empty Image.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/TemporaryFolder.h"
#include "graphics/Image.h"
#include "graphics/ImageFixtures.h"

using namespace cw::graphics;

namespace {

// 3x2 pixels covering opaque, half transparent and fully transparent.
Image sampleImage() {
    // Four bytes per pixel in RGBA order, with each colour already multiplied by alpha, so 3 x 2
    // pixels need exactly 24 bytes; pixel (1,0) holds green 128 at alpha 128.
    std::vector<std::uint8_t> rgba = {
        255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 10, 20, 30, 40, 0, 0, 255, 255, 1, 1, 1, 1,
    };
    // A byte count other than width * height * 4 gives an empty image, as
    // FromPixelsRejectsMismatchedSizes checks.
    return Image::fromPixels(3, 2, rgba);
}

// Bitwise CRC-32 over bytes [from, to), one bit per inner step. The mask 0u - (c & 1) is all ones
// when the low bit is set and zero otherwise, so the polynomial is XORed in only on a set bit.
// Starting at all ones and inverting at the end gives the checksum stored in PNG chunks.
std::uint32_t crc(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = from; i < to; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Stores v most significant byte first at bytes[at..at+3], the order PNG uses for its size and
// checksum fields; the vector must already hold at least at+4 bytes.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

// The JPEG with the width and height of its frame header (SOF0 or SOF2) replaced.
std::vector<std::uint8_t> withJpegSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                       std::uint16_t height) {
    // Starts after the two-byte start-of-image marker. After a frame marker come two length bytes,
    // one precision byte, then height and width, each big-endian at i+5..i+8. The bound keeps i+8
    // inside the data. Only the first frame header found is patched.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || (jpeg[i + 1] != 0xC0 && jpeg[i + 1] != 0xC2)) continue;
        jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
        jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
        return jpeg;
    }
    // ADD_FAILURE fails the test but lets it continue, so the caller still receives the unchanged
    // bytes.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace

TEST(Image, PngRoundTripKeepsPremultipliedPixels) {
    const Image image = sampleImage();
    ASSERT_FALSE(image.empty());
    const auto png = image.encodePng();
    // The file must hold more than the 8-byte signature, whose second byte is 'P'.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const Image back = Image::decode(png);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    // Compares the stored bytes themselves, so the round trip must keep the premultiplied values
    // exactly rather than recompute them from unpremultiplied colours.
    EXPECT_TRUE(std::equal(back.pixels().begin(), back.pixels().end(), image.pixels().begin(),
                           image.pixels().end()));
}

TEST(Image, PixelAtUnpremultiplies) {
    const Image image = sampleImage();
    // pixelAt packs alpha, red, green and blue from high byte to low after undoing
    // premultiplication: green 128 at alpha 128 becomes 128*255/128 = 255, which gives 0x8000FF00
    // in the next line.
    EXPECT_EQ(image.pixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixelAt(1, 0), 0x8000FF00u);
    // A fully transparent pixel reads as 0.
    EXPECT_EQ(image.pixelAt(2, 0), 0x00000000u);
    EXPECT_EQ(image.pixelAt(3, 0), 0x00000000u);  // outside
    // Negative coordinates also fall outside the image and read as 0.
    EXPECT_EQ(image.pixelAt(-1, 1), 0x00000000u);
}

TEST(Image, DecodesGreyAlphaPngIntoPremultipliedRgba) {
    // Two grey+alpha pixels: grey 200 fully opaque, and grey 200 at alpha 0x80.
    const auto png = test::encodeGreyAlphaPng(2, 1, {200, 255, 200, 0x80});
    const Image image = Image::decode(png);
    ASSERT_EQ(image.width(), 2);
    const auto p = image.pixels();
    // Decoding copies grey into three equal channels and premultiplies them: 200*128/255 = 100.4,
    // stored as 100, while the opaque pixel keeps 200.
    EXPECT_EQ((std::vector<std::uint8_t>(p.begin(), p.end())),
              (std::vector<std::uint8_t>{200, 200, 200, 255, 100, 100, 100, 0x80}));
}

TEST(Image, DecodesJpeg) {
    std::vector<std::uint8_t> rgb;
    // A 16 x 8 picture whose left half (x < 8) is red 250 and right half blue 250, three bytes per
    // pixel.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool left = x < 8;
            rgb.insert(rgb.end(), {std::uint8_t(left ? 250 : 0), 0, std::uint8_t(left ? 0 : 250)});
        }
    const Image image = Image::decode(test::encodeJpeg(16, 8, rgb));
    ASSERT_EQ(image.width(), 16);
    ASSERT_EQ(image.height(), 8);
    // The sample points lie away from the colour edge at x = 8, where JPEG smears the colours; the
    // tolerance of 6 covers lossy compression.
    const Color left = image.pixelAt(2, 4), right = image.pixelAt(13, 4);
    // JPEG carries no alpha, so every decoded pixel is opaque.
    EXPECT_EQ(alphaOf(left), 255);
    EXPECT_NEAR(redOf(left), 250, 6);
    EXPECT_NEAR(blueOf(left), 0, 6);
    EXPECT_NEAR(redOf(right), 0, 6);
    EXPECT_NEAR(blueOf(right), 250, 6);
}

TEST(Image, JpegIsTurnedUprightByItsExifOrientation) {
    // 3 x 2 pixels: a red top-left corner, everything else blue.
    std::vector<std::uint8_t> rgb;
    // Pixel 0 of the row-major 3 x 2 data is red, the other five are blue.
    for (int i = 0; i < 6; ++i)
        rgb.insert(rgb.end(), {std::uint8_t(i == 0 ? 250 : 0), 0, std::uint8_t(i == 0 ? 0 : 250)});
    struct Case {
        int orientation;
        bool bigEndian;
        int width, height, redX, redY;
    };
    // Each case gives the expected upright size and where the red corner lands. Orientations 5 to
    // 8 swap width and height: 6 (turned 90 degrees clockwise) moves (0,0) of 3 x 2 to (1,0) of 2
    // x 3. Value 9 lies outside 1 to 8 and is expected to leave the picture as stored. Cases 3 and
    // 6 write the Exif data big-endian, so both byte orders are covered.
    const Case cases[] = {
        {1, false, 3, 2, 0, 0}, {2, false, 3, 2, 2, 0}, {3, true, 3, 2, 2, 1},
        {4, false, 3, 2, 0, 1}, {5, false, 2, 3, 0, 0}, {6, true, 2, 3, 1, 0},
        {7, false, 2, 3, 1, 2}, {8, false, 2, 3, 0, 2}, {9, false, 3, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const Image image =
            Image::decode(test::encodeJpeg(3, 2, rgb, 100, c.orientation, c.bigEndian));
        ASSERT_EQ(image.width(), c.width) << c.orientation;
        ASSERT_EQ(image.height(), c.height) << c.orientation;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool red = x == c.redX && y == c.redY;
                // A red value above 128 separates the red pixel from the blue ones; lossy decoding
                // shifts values, but not that far.
                EXPECT_EQ(redOf(image.pixelAt(x, y)) > 128, red)
                    << c.orientation << " " << x << "," << y;
            }
    }
}

TEST(Image, BrokenInputGivesEmptyImage) {
    const auto png = sampleImage().encodePng();
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 90);
    const auto jpeg = test::encodeJpeg(16, 16, rgb);

    // A PNG header that claims 100000 x 100000 pixels, with a correct checksum.
    auto huge = png;
    // Width at offset 16 and height at 20 lie in the IHDR data, after the 8-byte signature, the
    // 4-byte chunk length and the 4-byte chunk type.
    putBigEndian(huge, 16, 100000);
    putBigEndian(huge, 20, 100000);
    // The checksum at 29 covers the chunk type and its 13 data bytes, offsets 12 to 28. With the
    // checksum correct, the size check has to be what rejects this file.
    putBigEndian(huge, 29, crc(huge, 12, 29));

    auto flipped = png;
    // Inverting one byte in the middle damages the file partway through; the test expects the
    // decode to give up rather than return part of an image.
    flipped[png.size() / 2] ^= 0xFF;

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"corrupted png data", flipped},
        {"huge png", huge},
        {"jpeg markers only", {0xFF, 0xD8, 0xFF}},
        {"truncated jpeg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
    };
    // Every case, from no bytes at all to an unsupported GIF, must decode to an empty image.
    for (const auto& c : cases) EXPECT_TRUE(Image::decode(c.bytes).empty()) << c.name;
}

// A progressive JPEG makes libjpeg hold the coefficients of the whole picture: 60000 x 60000
// would be gigabytes, so the size is refused before libjpeg allocates anything for it.
TEST(Image, PicturesAboveThePixelLimitAreRefusedBeforeDecoding) {
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 90);
    // The trailing true asks for a progressive file. Decoding it at its real 16 x 16 shows the
    // file is valid, so only the patched size can cause the refusals below.
    const auto progressive = test::encodeJpeg(16, 16, rgb, 90, 0, false, true);
    const auto baseline = test::encodeJpeg(16, 16, rgb);
    ASSERT_EQ(Image::decode(progressive).width(), 16);

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"progressive", withJpegSize(progressive, 60000, 60000)},
        {"baseline", withJpegSize(baseline, 60000, 60000)},
        {"one pixel over", withJpegSize(progressive, 8193, 8192)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Image::decode(c.bytes).empty()) << c.name;
        // declaredSize reads only the header, so it reports the patched size even though decode
        // refuses it.
        const auto size = Image::declaredSize(c.bytes);
        ASSERT_TRUE(size) << c.name;
        // The product is taken in 64 bits, so 60000 x 60000 = 3.6e9 cannot wrap around.
        EXPECT_GT(std::uint64_t(size->first) * size->second, Image::maxPixels) << c.name;
    }
    // A wide, short picture shows that width and height come back in the right order.
    EXPECT_EQ(Image::declaredSize(withJpegSize(baseline, 60000, 1234)),
              (std::pair<std::uint32_t, std::uint32_t>{60000, 1234}));
    EXPECT_EQ(Image::declaredSize(sampleImage().encodePng()),
              (std::pair<std::uint32_t, std::uint32_t>{3, 2}));
    // An unrecognised format declares no size.
    EXPECT_FALSE(Image::declaredSize(std::vector<std::uint8_t>{'G', 'I', 'F', '8'}));
}

TEST(Image, FromPixelsRejectsMismatchedSizes) {
    // 2 x 2 pixels need 16 bytes; 15 is one short.
    EXPECT_TRUE(Image::fromPixels(2, 2, std::vector<std::uint8_t>(15)).empty());
    EXPECT_TRUE(Image::fromPixels(0, 2, {}).empty());
    // Negative sizes give an empty image even though four bytes are present.
    EXPECT_TRUE(Image::fromPixels(-1, -1, std::vector<std::uint8_t>(4)).empty());
    // A default Image is empty and encodes to no bytes.
    EXPECT_TRUE(Image().encodePng().empty());
}

TEST(Image, LoadsFromFileAndToleratesBadPaths) {
    const cw::testing::TemporaryFolder folder;
    const std::filesystem::path& dir = folder.path();
    const auto png = sampleImage().encodePng();
    {
        // The braces close each stream, so its bytes are on disk before load reads the file.
        std::ofstream out(dir / "a.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    {
        // A text file with an image extension: load must go by the content, not the name.
        std::ofstream out(dir / "notes.png");
        out << "not an image";
    }
    EXPECT_EQ(Image::load(dir / "a.png").width(), 3);
    EXPECT_TRUE(Image::load(dir / "notes.png").empty());
    EXPECT_TRUE(Image::load(dir / "missing.png").empty());
    // A directory must also fail quietly and give an empty image.
    EXPECT_TRUE(Image::load(dir).empty());
}
