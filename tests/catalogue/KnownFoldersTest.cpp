/*
 * Tests how KnownFolders::fromEnvironment picks the data folder, the user preset folder and the
 * program file from HOME and the XDG variables. The fixture saves and clears those variables,
 * points HOME at a fresh folder and XDG_CONFIG_HOME at a folder with no user-dirs file. Each test
 * then sets what it needs and calls fromEnvironment again. The destructor puts the saved values
 * back, so later tests see the process environment as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "base/TemporaryFolder.h"
#include "catalogue/KnownFolders.h"

using cw::catalogue::KnownFolders;
namespace fs = std::filesystem;

namespace {

// Points the variables the folders depend on at a temporary folder, restoring them afterwards.
class FolderEnvironment : public ::testing::Test {
protected:
    // Each variable in kNames is recorded, present or absent, and then removed, so values from the
    // machine running the tests can't reach the results.
    FolderEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        // home is a member already set from root at this point; it must exist for the tests that
        // expect folders under it.
        fs::create_directories(home);
        set("HOME", home);
        set("XDG_CONFIG_HOME", root / "config");  // no user-dirs.dirs unless a test writes one
    }
    // An absent variable is unset again rather than set to empty, so the environment returns to
    // exactly what it was.
    ~FolderEnvironment() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    static void set(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }

    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR",
                                             "XDG_CONFIG_HOME"};
    cw::testing::TemporaryFolder temporary;
    // temporary is declared before root and home, so the folder exists when these are initialized.
    const fs::path root = temporary.path();
    const fs::path home = root / "home";

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST_F(FolderEnvironment, DataFolderFollowsXdgDataHomeAndIsCreated) {
    set("XDG_DATA_HOME", root / "data");
    auto folders = KnownFolders::fromEnvironment();
    EXPECT_EQ(folders.dataFolder, root / "data" / "Tessarine");
    EXPECT_TRUE(fs::is_directory(folders.dataFolder));
}

TEST_F(FolderEnvironment, DataFolderDefaultsBelowHome) {
    // An empty value counts as unset and a relative path is ignored; in both cases the default
    // below HOME is used and created.
    for (const char* dataHome : {"", "relative/data"}) {  // unset or relative: ignored
        set("XDG_DATA_HOME", dataHome);
        auto folders = KnownFolders::fromEnvironment();
        EXPECT_EQ(folders.dataFolder, home / ".local" / "share" / "Tessarine") << dataHome;
        EXPECT_TRUE(fs::is_directory(folders.dataFolder));
    }
}

TEST_F(FolderEnvironment, DocumentsDirectoryFromTheEnvironmentComesFirst) {
    fs::create_directories(home / "Documents");
    set("XDG_DOCUMENTS_DIR", root / "docs");  // need not exist
    auto folders = KnownFolders::fromEnvironment();
    EXPECT_EQ(folders.userPresetFolder, root / "docs" / "Tessarine" / "presets");
    EXPECT_FALSE(fs::exists(folders.userPresetFolder));
}

TEST_F(FolderEnvironment, DocumentsDirectoryFromUserDirsFile) {
    struct Case {
        std::string line;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", home / "Papers" / "Tessarine" / "presets"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", fs::path("/srv/docs/Tessarine/presets")},
        // Turned off: the data folder is used.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"", home / ".local/share/Tessarine/presets/user"},
    };
    fs::create_directories(root / "config");
    for (const auto& c : cases) {
        // The file is rewritten for each case; the comment line and the unrelated music entry
        // check that only XDG_DOCUMENTS_DIR is taken.
        cw::testing::writeFile(
            root / "config" / "user-dirs.dirs",
            "# written by a test\nXDG_MUSIC_DIR=\"$HOME/Music\"\n" + c.line + "\n");
        EXPECT_EQ(KnownFolders::fromEnvironment().userPresetFolder, c.expected) << c.line;
    }
}

TEST_F(FolderEnvironment, HomeDocumentsFoldersWhenTheyExist) {
    set("XDG_DATA_HOME", root / "data");
    const fs::path fallback = root / "data" / "Tessarine" / "presets" / "user";
    // With neither home documents folder present the data-folder fallback is used; then "My
    // Documents" is used, and "Documents" wins once both exist.
    EXPECT_EQ(KnownFolders::fromEnvironment().userPresetFolder, fallback);
    fs::create_directories(home / "My Documents");
    EXPECT_EQ(KnownFolders::fromEnvironment().userPresetFolder,
              home / "My Documents" / "Tessarine" / "presets");
    fs::create_directories(home / "Documents");
    EXPECT_EQ(KnownFolders::fromEnvironment().userPresetFolder,
              home / "Documents" / "Tessarine" / "presets");
}

TEST_F(FolderEnvironment, WithoutHomeOrDocumentsThePresetsLiveInTheDataFolder) {
    set("XDG_DATA_HOME", root / "data");
    // Without HOME neither home documents folder can be found, so presets live in the data folder.
    unsetenv("HOME");
    EXPECT_EQ(KnownFolders::fromEnvironment().userPresetFolder,
              root / "data" / "Tessarine" / "presets" / "user");
}

TEST_F(FolderEnvironment, ProgramFileIsThisExecutable) {
    auto folders = KnownFolders::fromEnvironment();
    // The file name is the test executable's own, so the path comes from the running process.
    EXPECT_EQ(folders.programFile.filename(), "test_catalogue");
    EXPECT_TRUE(folders.programFile.is_absolute());
    // knownFolders returns the same object on every call.
    EXPECT_EQ(&cw::catalogue::knownFolders(), &cw::catalogue::knownFolders());
}
