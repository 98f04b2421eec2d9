/*
 * Checks ReplacementFile, which writes new content to a temporary file in the target's folder and
 * puts it in place of the target only on commit. The tests cover writing then committing, cleanup
 * when dropped without a commit, and writing through temporaryPath. They also cover permissions,
 * symbolic links reached by path or through a folder descriptor, failures reported by error(), and
 * a 255-byte name. Each test works in its own TemporaryFolder, and entriesInFolder shows whether a
 * temporary file was left behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "TemporaryFolder.h"
#include "base/ReplacementFile.h"

namespace cw::base {
namespace {
namespace fs = std::filesystem;
using cw::testing::readFile;
using cw::testing::writeFile;

std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

class ReplacementFileTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name) const { return folder_.path() / name; }
    // Tests compare this count with the number of targets they made, so any leftover temporary
    // file raises it.
    std::ptrdiff_t entriesInFolder() const {
        return std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator());
    }

    cw::testing::TemporaryFolder folder_;
};

TEST_F(ReplacementFileTest, TheTargetChangesOnlyOnCommit) {
    writeFile(file("data"), "old");
    ReplacementFile replacement(file("data"));
    ASSERT_TRUE(replacement.created());
    EXPECT_EQ(replacement.temporaryPath().parent_path(), folder_.path());
    ASSERT_TRUE(replacement.write(bytesOf("new ")));
    ASSERT_TRUE(replacement.write(bytesOf("content")));
    // Until commit the target still holds its old bytes, even after both writes succeed.
    EXPECT_EQ(readFile(file("data")), "old");
    ASSERT_TRUE(replacement.commit(ReplacementFile::Sync::Yes));
    EXPECT_EQ(readFile(file("data")), "new content");
    EXPECT_EQ(entriesInFolder(), 1);
    // Commit works once; a second call on the same object fails.
    EXPECT_FALSE(replacement.commit());
}

TEST_F(ReplacementFileTest, DroppedWithoutACommitLeavesNothingBehind) {
    writeFile(file("data"), "old");
    {
        ReplacementFile replacement(file("data"));
        ASSERT_TRUE(replacement.write(bytesOf("half")));
        EXPECT_TRUE(fs::exists(replacement.temporaryPath()));
    }
    {
        ReplacementFile fresh(file("new"));
        // A target that does not exist yet still gets a temporary file, and dropping it must not
        // create the target, so the folder ends with only data.
        ASSERT_TRUE(fresh.created());
    }
    EXPECT_EQ(readFile(file("data")), "old");
    EXPECT_EQ(entriesInFolder(), 1);
}

TEST_F(ReplacementFileTest, WritersMayOpenTheTemporaryFileThemselves) {
    ReplacementFile replacement(file("data"));
    writeFile(replacement.temporaryPath(), "written by name");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(readFile(file("data")), "written by name");
}

TEST_F(ReplacementFileTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    writeFile(file("kept"), "old");
    fs::permissions(file("kept"), fs::perms(0640));
    // The umask is changed only around construction, so both modes are fixed then, not at commit.
    // The replaced file keeps its old 0640 rather than taking 0644.
    const mode_t previousMask = ::umask(022);
    ReplacementFile replaced(file("kept"));
    ReplacementFile created(file("new"));
    ::umask(previousMask);
    ASSERT_TRUE(replaced.commit());
    ASSERT_TRUE(created.commit());
    EXPECT_EQ(fs::status(file("kept")).permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(file("new")).permissions(), fs::perms(0644));
}

TEST_F(ReplacementFileTest, ALinkNamedByPathIsReplacedWhereItPoints) {
    writeFile(file("real"), "old");
    fs::create_symlink(file("real"), file("link"));
    ReplacementFile replacement(file("link"));
    // Through a path the link is followed: target() is the file it names, and the link itself
    // survives the commit.
    EXPECT_EQ(replacement.target(), file("real"));
    ASSERT_TRUE(replacement.write(bytesOf("new")));
    ASSERT_TRUE(replacement.commit());
    EXPECT_TRUE(fs::is_symlink(file("link")));
    EXPECT_EQ(readFile(file("real")), "new");
}

TEST_F(ReplacementFileTest, ALinkInAnOpenFolderIsReplacedItself) {
    writeFile(file("outside"), "precious");
    fs::create_directory(file("in"));
    fs::create_symlink(file("outside"), file("in") / "link");
    const int folder = ::open(file("in").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        // Opened relative to a folder descriptor, the link is not followed: the link entry becomes
        // a regular file, and the file it pointed to keeps its content.
        ReplacementFile replacement(folder, "link");
        ASSERT_TRUE(replacement.write(bytesOf("new")));
        ASSERT_TRUE(replacement.commit());
    }
    ::close(folder);
    EXPECT_FALSE(fs::is_symlink(file("in") / "link"));
    EXPECT_EQ(readFile(file("in") / "link"), "new");
    EXPECT_EQ(readFile(file("outside")), "precious");
}

TEST_F(ReplacementFileTest, FailuresSayWhyAndLeaveNothingBehind) {
    // The parent folder is missing, so creation fails with ENOENT. Later write and commit calls
    // also fail without creating anything.
    ReplacementFile nowhere(file("missing") / "data");
    EXPECT_FALSE(nowhere.created());
    EXPECT_EQ(nowhere.error(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(nowhere.write(bytesOf("x")));
    EXPECT_FALSE(nowhere.commit());
    EXPECT_FALSE(fs::exists(file("missing")));

    fs::create_directories(file("folder") / "inner");
    {
        // Creation succeeds beside a folder holding another folder, but commit fails and sets
        // error(). After the drop, the folder and its contents are intact and no temporary file
        // remains.
        ReplacementFile overFolder(file("folder"));
        ASSERT_TRUE(overFolder.created());
        EXPECT_FALSE(overFolder.commit());
        EXPECT_TRUE(overFolder.error());
    }
    EXPECT_TRUE(fs::is_directory(file("folder") / "inner"));
    EXPECT_EQ(entriesInFolder(), 1);
}

TEST_F(ReplacementFileTest, TheLongestNameStillGetsATemporaryFile) {
    // At 255 bytes the name is at the usual file-name limit, so success shows the temporary name
    // does not grow past it.
    const std::string longest(255, 'n');
    ReplacementFile replacement(file(longest));
    ASSERT_TRUE(replacement.created()) << replacement.error().message();
    ASSERT_TRUE(replacement.commit());
    EXPECT_TRUE(fs::exists(file(longest)));
}

}  // namespace
}  // namespace cw::base
