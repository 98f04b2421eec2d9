/*
 * Tests HeaderImageFile::read, which gives either a decoded image with an empty problem text, or
 * an empty image with a sentence saying why the file could not be used. The test builds one file
 * for each failure: missing, a folder, a FIFO, text, a truncated PNG and a PNG whose header claims
 * a huge size. The crc32 helper re-signs that forged header so the decoder gets as far as the size
 * check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/TemporaryFolder.h"
#include "model/HeaderImageFile.h"

namespace cw::model {
namespace {

// The CRC-32 of PNG chunks, big-endian.
std::string crc32(const std::string& bytes) {
    // Bitwise CRC-32 of the given bytes. The term (0u - (c & 1)) is all ones when the low bit is
    // set, which picks the polynomial xor without a branch.
    std::uint32_t c = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    c = ~c;
    // Packs the result most significant byte first, as PNG stores it.
    return {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
}

TEST(HeaderImageFile, DecodesAnImageOrSaysWhyNot) {
    cw::testing::TemporaryFolder folder;
    const auto png =
        graphics::Image::fromPixels(3, 2, std::vector<std::uint8_t>(24, 255)).encodePng();
    const std::string pngBytes(png.begin(), png.end());
    cw::testing::writeFile(folder.path() / "good.png", pngBytes);
    // Keeps only the first 20 bytes: the signature and the start of the header chunk, with no
    // image data.
    cw::testing::writeFile(folder.path() / "cut.png", pngBytes.substr(0, 20));
    cw::testing::writeFile(folder.path() / "notes.png", "not an image");
    std::filesystem::create_directory(folder.path() / "folder.png");
    // A FIFO is rejected as not a regular file.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.png").c_str(), 0600), 0);
    // The same PNG claiming 60000 x 60000 pixels; libpng checks the header's checksum.
    std::string huge = pngBytes;
    // In a PNG, bytes 16 and 20 hold the header chunk's width and height, and its checksum covers
    // the 17 bytes from 12 (chunk type plus data) and sits at 29.
    for (std::size_t at : {16u, 20u}) huge.replace(at, 4, std::string("\0\0\xea\x60", 4));
    huge.replace(29, 4, crc32(huge.substr(12, 17)));
    cw::testing::writeFile(folder.path() / "huge.png", huge);

    const HeaderImageFile good = HeaderImageFile::read(folder.path() / "good.png");
    EXPECT_EQ(good.image.width(), 3);
    EXPECT_TRUE(good.problem.empty());

    const std::pair<const char*, std::u16string> failures[] = {
        {"missing.png", u"The file does not exist."},
        {"folder.png", u"It is a folder, not a file."},
        {"pipe.png", u"It is not a regular file."},
        {"notes.png", u"It is not a PNG or JPEG image."},
        {"cut.png", u"The image data is damaged, or the picture is larger than 67108864 pixels."},
        {"huge.png", u"The picture is 60000 \u00d7 60000 pixels, more than the 67108864 a header "
                     u"image may have."},
    };
    for (const auto& [name, problem] : failures) {
        const HeaderImageFile result = HeaderImageFile::read(folder.path() / name);
        EXPECT_TRUE(result.image.empty()) << name;
        EXPECT_EQ(result.problem, problem) << name;
    }
}

TEST(HeaderImageFile, AnUnreadableFileGivesTheSystemsReason) {
    // Permission checks do not stop root, so the test has nothing to show there.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    cw::testing::TemporaryFolder folder;
    const auto locked = folder.path() / "locked.jpg";
    cw::testing::writeFile(locked, "\xFF\xD8\xFF");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(HeaderImageFile::read(locked).problem,
              u"The file could not be read (Permission denied).");
    // Restores the permissions so the temporary folder can be removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace cw::model
