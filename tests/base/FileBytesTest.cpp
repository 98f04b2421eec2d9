/*
 * Checks smallFileBytes. It returns a file's bytes when the path is a regular file no larger than
 * the limit, and an empty result for anything else.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/FileBytes.h"
#include "base/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::base::smallFileBytes;

TEST(FileBytes, ReadsARegularFileUpToTheLimitWhole) {
    cw::testing::TemporaryFolder folder;
    std::string large(70000, 'x');
    large[69999] = 'y';
    cw::testing::writeFile(folder / "empty", "");
    cw::testing::writeFile(folder / "large", large);
    // The limit equals the size exactly, and the last byte differs, so a truncated read would fail
    // the comparison.
    const auto whole = smallFileBytes(folder / "large", large.size());
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), large);
    // A zero limit still accepts an empty file and yields an empty, present result.
    const auto empty = smallFileBytes(folder / "empty", 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// Each of these is left to the caller's stream, which says what is wrong in its own words.
TEST(FileBytes, GivesNothingForWhatItCannotReadWhole) {
    cw::testing::TemporaryFolder folder;
    cw::testing::writeFile(folder / "large", std::string(1001, 'x'));
    // The pipe must be rejected without being opened, since opening it for reading would wait for
    // a writer.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path path;
    };
    const Case cases[] = {
        {"over the limit", folder / "large"},
        {"missing", folder / "missing"},
        {"a folder", folder.path()},
        {"a pipe (opening it would wait for a writer)", folder / "fifo"},
    };
    for (const Case& c : cases) EXPECT_FALSE(smallFileBytes(c.path, 1000)) << c.name;
}

}  // namespace
