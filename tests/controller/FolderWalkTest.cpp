/*
 * Tests for walkFolder, which lists the files below a folder as paths relative to it, keeping each
 * subfolder's files together in one run. Each test writes small files into a fresh TestFolder and
 * compares the listing as text. The tests cover hidden names, links to files and folders, links
 * that loop or lead nowhere, entries that are not files, and subfolders that cannot be listed.
 * Entries that are left out are reported as warnings on the logger and, when the caller passes a
 * list, as UnusableEntry records with a reason a user can read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "audio/support/TestFolder.h"
#include "base/Signal.h"
#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "controller/FolderWalk.h"
#include "controller/support/ContentFixtures.h"
#include "controller/support/WithoutAccessOverride.h"
#include "log/Logger.h"

namespace {

namespace fs = std::filesystem;
using cw::controller::walkFolder;
using cw::controller::testing::WithoutAccessOverride;
using cw::controller::testing::writeText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// generic_string always uses '/', so the expected names can be written as plain text such as
// "Kicks/Deep/d.wav" whatever the platform's separator is.
std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> result;
    for (const fs::path& path : paths) result.push_back(path.generic_string());
    return result;
}

class FolderWalk : public ::testing::Test {
protected:
    // Writes a one-byte file at a path relative to the test folder and returns its full path;
    // names such as "Kicks/Deep/d.wav" rely on writeText making the folders between.
    fs::path file(const std::string& relative) {
        writeText(folder.path() / relative, "x");
        return folder.path() / relative;
    }

    // gtest builds a new fixture for each test, so every test starts from an empty folder.
    cw::audio::testing::TestFolder folder;
};

// The empty folder adds nothing to the listing, and b.lfo is listed next to the .wav files, so the
// walk does not choose files by their extension.
TEST_F(FolderWalk, ListsFilesDepthFirstWithSubfoldersInPlace) {
    file("a.wav");
    file("Kicks/k1.wav");
    file("Kicks/k2.wav");
    file("Kicks/Deep/d.wav");
    file("b.lfo");
    fs::create_directories(folder.path() / "Empty");

    const auto listed = names(walkFolder(folder.path()));
    EXPECT_THAT(listed, UnorderedElementsAre("a.wav", "b.lfo", "Kicks/k1.wav", "Kicks/k2.wav",
                                             "Kicks/Deep/d.wav"));
    // Everything below Kicks comes in one run, whatever order the folder lists its entries in.
    const auto first = std::find_if(listed.begin(), listed.end(),
                                    [](const std::string& n) { return n.starts_with("Kicks/"); });
    // Kicks holds three files at any depth (k1, k2 and Deep/d), so the three names starting at the
    // first "Kicks/" one must all lie below it; the ASSERT stops the test before first + 3 is
    // taken when no such name exists.
    ASSERT_NE(first, listed.end());
    EXPECT_TRUE(std::all_of(first, first + 3,
                            [](const std::string& n) { return n.starts_with("Kicks/"); }));
}

// A name starting with a dot is hidden at any depth, and a hidden folder such as .git drops
// everything inside it.
TEST_F(FolderWalk, SkipsHiddenEntries) {
    file(".hidden.wav");
    file(".git/config.wav");
    file("Kicks/.k1.wav");
    file("Kicks/k2.wav");
    EXPECT_THAT(names(walkFolder(folder.path())), ElementsAre("Kicks/k2.wav"));
}

// Passing a hidden folder as the root gives an empty list too, not only hiding its children.
TEST_F(FolderWalk, HiddenFolderGivesNothing) {
    file(".samples/k1.wav");
    EXPECT_THAT(walkFolder(folder.path() / ".samples"), IsEmpty());
}

// The last part of the path is empty with a trailing slash and is "." in the second call; although
// "." starts with a dot, it must not count as a hidden name, and both calls list paths relative to
// Kicks.
TEST_F(FolderWalk, FolderGivenAsDotOrWithTrailingSlashIsWalked) {
    file("Kicks/k1.wav");
    EXPECT_THAT(names(walkFolder(folder.path() / "Kicks" / "")), ElementsAre("k1.wav"));
    EXPECT_THAT(names(walkFolder(folder.path() / "Kicks" / ".")), ElementsAre("k1.wav"));
}

// A sample library linked into a content folder is walked; a link back up the tree stops at the
// folder already walked, and a broken link is left out, each with a warning that names it.
TEST_F(FolderWalk, FollowsLinkedFoldersAndStopsLoops) {
    // The library lies outside the walked tree, so Library/Pads/p1.wav shows that files are listed
    // under the link's name, not under the target's path.
    cw::testing::TemporaryFolder library;
    writeText(library.path() / "Pads/p1.wav", "x");
    file("Kicks/k1.wav");
    // A link to a file is listed under its own name, next to the file it points to.
    fs::create_symlink(folder.path() / "Kicks/k1.wav", folder.path() / "link.wav");
    fs::create_directory_symlink(library.path(), folder.path() / "Library");
    // This link points back at the root, which is already being walked, so following it would
    // never end.
    fs::create_directory_symlink(folder.path(), folder.path() / "Kicks/loop");
    fs::create_symlink(folder.path() / "missing.wav", folder.path() / "dangling.wav");
    // Only warning-level messages are kept, converted from UTF-16 to UTF-8, for as long as the
    // connection is held.
    std::vector<std::string> warnings;
    cw::base::ScopedConnection logged =
        cw::log::Logger::instance().connect([&](int32_t level, const std::u16string& text) {
            if (level == cw::log::kWarningLevel) warnings.push_back(cw::base::toUtf8(text));
        });

    // The loop and the dangling link add no names, and each one gives exactly one warning.
    EXPECT_THAT(names(walkFolder(folder.path())),
                UnorderedElementsAre("Kicks/k1.wav", "link.wav", "Library/Pads/p1.wav"));
    EXPECT_THAT(warnings, UnorderedElementsAre(::testing::HasSubstr("Kicks/loop"),
                                               ::testing::HasSubstr("dangling.wav")));
}

// The FIFO has a .wav name but is not a regular file; only the kind of entry decides whether it is
// skipped.
TEST_F(FolderWalk, SkipsOtherKindsOfEntries) {
    file("k1.wav");
    ASSERT_EQ(mkfifo((folder.path() / "pipe.wav").c_str(), 0600), 0);
    EXPECT_THAT(names(walkFolder(folder.path())), ElementsAre("k1.wav"));
}

TEST_F(FolderWalk, UnlistableSubfolderAndBrokenLinkAreSkippedWithAWarningAndAReason) {
    file("a.wav");
    file("Locked/inside.wav");
    file("Open/b.wav");
    // With no permissions at all, listing Locked fails for an ordinary user.
    fs::permissions(folder.path() / "Locked", fs::perms::none);
    std::vector<std::string> warnings;
    cw::base::ScopedConnection logged =
        cw::log::Logger::instance().connect([&](int32_t level, const std::u16string& text) {
            if (level == cw::log::kWarningLevel) warnings.push_back(cw::base::toUtf8(text));
        });

    fs::create_symlink(folder.path() / "missing.wav", folder.path() / "dangling.wav");
    std::vector<fs::path> listed;
    std::vector<cw::controller::UnusableEntry> unusable;
    {
        // The probe repeats the walk's listing of Locked; if it succeeds, the process can list any
        // folder and the test cannot fail the listing, so it is skipped.
        WithoutAccessOverride unprivileged;
        std::error_code denied;
        fs::directory_iterator probe(folder.path() / "Locked", denied);
        if (!denied) {
            // Permissions are given back before skipping, so the temporary folder can still be
            // removed.
            fs::permissions(folder.path() / "Locked", fs::perms::owner_all);
            GTEST_SKIP() << "this user can list any folder";
        }
        // Passing the list makes walkFolder record each left-out entry with its reason as well as
        // logging it.
        listed = walkFolder(folder.path(), &unusable);
    }
    // Restored after the scope so the folder's cleanup can delete Locked and its file.
    fs::permissions(folder.path() / "Locked", fs::perms::owner_all);

    EXPECT_THAT(names(listed), UnorderedElementsAre("a.wav", "Open/b.wav"));
    // Exactly two warnings are expected: one for Locked and one for dangling.wav.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings, ::testing::Contains(::testing::HasSubstr("Locked")));
    // The caller that shows the user what was left out gets both, with plain reasons.
    std::vector<std::string> reasons;
    for (const auto& entry : unusable)
        reasons.push_back(entry.path.filename().string() + ": " + entry.reason);
    // The reasons are whole sentences meant for the user, with no error codes in them.
    EXPECT_THAT(reasons, UnorderedElementsAre("Locked: No permission to read it.",
                                              "dangling.wav: A link to a file that is not there."));
}

}  // namespace
