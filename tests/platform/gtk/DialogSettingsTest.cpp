#include <gtest/gtest.h>
#include <stdlib.h>

#include <fnmatch.h>
#include <locale.h>

#include "base/TemporaryFolder.h"
#include "platform/gtk/DialogFilters.h"
#include "platform/gtk/MenuBar.h"
#include "platform/gtk/RememberedFolders.h"

using namespace cw::platform::gtk;
using cw::ui::FileTypeFilter;

TEST(DialogFilters, PatternTextDefaultExtensionAndDisplayName) {
    const FileTypeFilter images{u"Images", {u"png", u"jpg", u"jpeg"}};
    EXPECT_EQ(filterPatternText(images), "*.png;*.jpg;*.jpeg");
    EXPECT_EQ(filterDisplayName(images), "Images (*.png;*.jpg;*.jpeg)");
    EXPECT_EQ(defaultExtension({images}), "png");
    // The first filter that has an extension gives the default.
    EXPECT_EQ(defaultExtension({FileTypeFilter{u"Anything", {}}, FileTypeFilter{u"Banks", {u"bank"}}}),
              "bank");
    EXPECT_EQ(defaultExtension({}), "");
    EXPECT_EQ(filterDisplayName(FileTypeFilter{u"Anything", {}}), "Anything");
}

// The globs go to GTK, whose patterns are case-sensitive; they must match names in any case
// and nothing else.
TEST(DialogFilters, GlobsMatchTheExtensionInAnyLetterCase) {
    struct Case {
        std::u16string extension;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {u"wav", "kick.wav", true},        {u"wav", "KICK.WAV", true},
        {u"wav", "Kick.Wav", true},        {u"wav", "kick.wave", false},
        {u"wav", "kick.flac", false},      {u"wav", "wav", false},
        {u"cratewrightproject", "Drums.CrateWrightProject", true},
        {u"mp3", "song.MP3", true},        {u"mp3", "song.mp4", false},
        // Glob characters in an extension stand for themselves.
        {u"a[1]", "x.a[1]", true},         {u"a[1]", "x.a1", false},
        {u"b?", "x.b?", true},             {u"b?", "x.bc", false},
        // Letters beyond ASCII fold too.
        {u"émi", "x.ÉMI", true},
    };
    // GTK matches patterns as UTF-8; fnmatch does so in a UTF-8 locale.
    ASSERT_TRUE(setlocale(LC_ALL, "C.UTF-8"));
    for (const auto& c : cases) {
        const auto globs = filterGlobs(FileTypeFilter{u"F", {c.extension}});
        ASSERT_EQ(globs.size(), 1u);
        EXPECT_EQ(fnmatch(globs[0].c_str(), c.name, 0) == 0, c.matches) << globs[0] << " " << c.name;
    }
}

TEST(RememberedFolders, KeepsTheLastFolderPerClientIdAcrossRuns) {
    cw::testing::TemporaryFolder folder;
    const auto settings = folder.path() / "config" / "Cratewright" / "dialogs.json";
    std::filesystem::create_directories(folder.path() / "projects");
    std::filesystem::create_directories(folder.path() / "banks");
    {
        RememberedFolders remembered(settings);
        EXPECT_EQ(remembered.folder("project"), "");
        remembered.remember("project", folder.path() / "projects");
        remembered.remember("bank", folder.path() / "banks");
        remembered.remember("", folder.path());  // no id: nothing to key it by
    }
    RememberedFolders again(settings);
    EXPECT_EQ(again.folder("project"), folder.path() / "projects");
    EXPECT_EQ(again.folder("bank"), folder.path() / "banks");
    EXPECT_EQ(again.folder(""), "");
    // A folder that has gone is not offered.
    std::filesystem::remove(folder.path() / "banks");
    EXPECT_EQ(again.folder("bank"), "");
}

TEST(RememberedFolders, ABrokenOrUnwritableFileLosesNothingElse) {
    cw::testing::TemporaryFolder folder;
    const auto settings = folder.path() / "dialogs.json";
    {
        std::ofstream(settings) << "{ not json";
    }
    RememberedFolders broken(settings);
    EXPECT_EQ(broken.folder("project"), "");
    broken.remember("project", folder.path());
    EXPECT_EQ(RememberedFolders(settings).folder("project"), folder.path());

    // Under a file instead of a folder the settings cannot be written; the run still remembers.
    RememberedFolders unwritable(settings / "dialogs.json");
    unwritable.remember("project", folder.path());
    EXPECT_EQ(unwritable.folder("project"), folder.path());
    EXPECT_TRUE(std::filesystem::is_regular_file(settings));
}

TEST(RememberedFolders, SettingsLiveUnderTheConfigFolder) {
    const char* saved = getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(RememberedFolders::defaultFile(), "/cfg/Cratewright/dialogs.json");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the basedir rules say
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(RememberedFolders::defaultFile(), "/home/u/.config/Cratewright/dialogs.json");
    if (saved) setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

TEST(MenuBar, LabelTextsLoseTheirMnemonicMarks) {
    EXPECT_EQ(menuLabelText(u"&File"), "File");
    EXPECT_EQ(menuLabelText(u"Save &As..."), "Save As...");
    EXPECT_EQ(menuLabelText(u"Drums && Bass"), "Drums & Bass");
    EXPECT_EQ(menuLabelText(u"Bänk"), "Bänk");
}
