#include <gtest/gtest.h>
#include <unistd.h>

#include "base/TemporaryFolder.h"
#include "model/HeaderImageFile.h"

namespace cw::model {
namespace {

TEST(HeaderImageFile, DecodesAnImageOrSaysWhyNot) {
    cw::testing::TemporaryFolder folder;
    const auto png =
        graphics::Image::fromPixels(3, 2, std::vector<std::uint8_t>(24, 255)).encodePng();
    const std::string pngBytes(png.begin(), png.end());
    cw::testing::writeFile(folder.path() / "good.png", pngBytes);
    cw::testing::writeFile(folder.path() / "cut.png", pngBytes.substr(0, 20));
    cw::testing::writeFile(folder.path() / "notes.png", "not an image");
    std::filesystem::create_directory(folder.path() / "folder.png");

    const HeaderImageFile good = HeaderImageFile::read(folder.path() / "good.png");
    EXPECT_EQ(good.image.width(), 3);
    EXPECT_TRUE(good.problem.empty());

    const std::pair<const char*, std::u16string> failures[] = {
        {"missing.png", u"The file does not exist."},
        {"folder.png", u"It is a folder, not a file."},
        {"notes.png", u"It is not a PNG or JPEG image."},
        {"cut.png", u"The image data is damaged, or the picture is larger than 67108864 pixels."},
    };
    for (const auto& [name, problem] : failures) {
        const HeaderImageFile result = HeaderImageFile::read(folder.path() / name);
        EXPECT_TRUE(result.image.empty()) << name;
        EXPECT_EQ(result.problem, problem) << name;
    }
}

TEST(HeaderImageFile, AnUnreadableFileGivesTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    cw::testing::TemporaryFolder folder;
    const auto locked = folder.path() / "locked.jpg";
    cw::testing::writeFile(locked, "\xFF\xD8\xFF");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(HeaderImageFile::read(locked).problem,
              u"The file could not be read (Permission denied).");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace cw::model
