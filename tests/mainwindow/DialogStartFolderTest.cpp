// The folder each file dialog starts in when it remembers none: chosen from the user's folders
// as a table, and those folders found in the environment.
#include "mainwindow/DialogStartFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "base/TemporaryFolder.h"

namespace cw::mainwindow {
namespace {

namespace fs = std::filesystem;

// Each field of UserPlaces is tried in a fixed order for each purpose, and an empty path counts as
// absent. Projects tries the project folder, then documents, then home. Content tries music, then
// home. Pictures tries pictures, then home.
TEST(DialogStartFolder, EachPurposeTakesTheFirstFolderItHas) {
    const UserPlaces all{"/p/banks", "/h/Documents", "/h/Music", "/h/Pictures", "/h"};
    const UserPlaces homeOnly{{}, {}, {}, {}, "/h"};
    const UserPlaces noProject{{}, "/h/Documents", "/h/Music", "/h/Pictures", "/h"};
    struct Case {
        DialogPlace place;
        const UserPlaces& places;
        fs::path folder;
    };
    const Case cases[] = {
        {DialogPlace::Projects, all, "/p/banks"},
        {DialogPlace::Projects, noProject, "/h/Documents"},
        {DialogPlace::Projects, homeOnly, "/h"},
        {DialogPlace::Content, all, "/h/Music"},
        {DialogPlace::Content, homeOnly, "/h"},
        {DialogPlace::Pictures, all, "/h/Pictures"},
        {DialogPlace::Pictures, homeOnly, "/h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogStartFolder(c.place, c.places), c.folder) << int(c.place);
}

// A fake home and a user-dirs.dirs file under XDG_CONFIG_HOME stand in for the user's setup.
// "$HOME" in the file expands to the fake home. The XDG_*_DIR variables are unset so that only the
// file answers.
TEST(DialogStartFolder, UserFoldersComeFromTheEnvironmentAndUserDirsWhenTheyExist) {
    cw::testing::TemporaryFolder root;
    const fs::path home = root.path() / "home";
    fs::create_directories(home / "Musik");
    fs::create_directories(home / "Bilder");
    fs::create_directories(root.path() / "docs");
    fs::create_directories(root.path() / "config");
    std::ofstream(root.path() / "config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\n"
           "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";  // not there
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
    unsetenv("XDG_MUSIC_DIR");
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_DOCUMENTS_DIR");

    // The project folder is the parent of the project file's path; it is kept here because "docs"
    // exists.
    UserPlaces places = UserPlaces::find(root.path() / "docs" / "Kit.cratewrightproject");
    EXPECT_EQ(places.projectFolder, root.path() / "docs");
    EXPECT_EQ(places.music, home / "Musik");
    EXPECT_EQ(places.pictures, home / "Bilder");
    // The file names Dokumente, but that folder was never created, so documents stays empty.
    EXPECT_EQ(places.documents, fs::path());
    EXPECT_EQ(places.home, home);

    // The environment's variable comes before the file; a project in a folder gone is none.
    setenv("XDG_DOCUMENTS_DIR", (root.path() / "docs").c_str(), 1);
    // The project file's folder does not exist, so projectFolder is empty and Projects falls
    // through to documents, now taken from the variable.
    places = UserPlaces::find(root.path() / "gone" / "Kit.cratewrightproject");
    EXPECT_EQ(places.documents, root.path() / "docs");
    EXPECT_EQ(places.projectFolder, fs::path());
    EXPECT_EQ(dialogStartFolder(DialogPlace::Projects, places), root.path() / "docs");
}

}  // namespace
}  // namespace cw::mainwindow
