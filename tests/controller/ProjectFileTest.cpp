/*
 * Tests how the controller saves and opens project files and the state file, which ProjectTree
 * turns into a boost property tree written as JSON. The fixture fills a model with project fields
 * and two items, and the tests compare the exact text written, round trips, and what each load
 * leaves behind. Members are read in file order and applied one at a time, so a file that fails
 * partway keeps the members before the failure. While autoId is on, each author or name that is
 * read rebuilds the id. Saving must replace a file only once the new one is written, keeping its
 * permissions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/property_tree/json_parser.hpp>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "base/FileError.h"
#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "controller/ProjectTree.h"
#include "controller/support/ControllerFixture.h"
#include "controller/support/WithoutAccessOverride.h"
#include "graphics/Image.h"

namespace {

namespace fs = std::filesystem;
using cw::base::toUtf16;
using cw::base::toUtf8;
using cw::testing::readFile;
using namespace cw::controller::testing;

class ProjectFile : public ControllerFixture {
protected:
    ProjectFile() { controller(); }

    // Adds one item through newItem and addItems with a one-element list, the same path the
    // program uses to add content.
    void addItem(const std::string& src, const std::u16string& category, const std::u16string& dst,
                 const std::u16string& author, const std::u16string& description) {
        auto item = model->newItem();
        item->setSrcPath(src);
        item->setCategory(category);
        item->dstPath().setValue(dst);
        item->author().setValue(author);
        item->description().setValue(description);
        model->addItems({item});
    }

    // The values hold a non-ASCII letter, quotes, a slash and "N/A", to test escaping and the id
    // made from author and name.
    void fillModel() {
        model->author().setValue(u"Jöhn Doe");
        model->name().setValue(u"My Bank 2");
        model->description().setValue(u"Drums / \"loud\"");
        addItem("/src/Kicks/k1.wav", u"samples", u"Kicks/k1.flac", u"Ann", u"1.50 s");
        addItem("/src/lfo/slow.lfo", u"lfo_curves", u"slow.lfo", u"N/A", u"N/A");
    }

    // Passing true to write_json makes it pretty-print; stateMode adds the members that only the
    // state file keeps.
    std::string projectText(bool stateMode) {
        std::ostringstream out;
        boost::property_tree::write_json(out, cw::controller::ProjectTree::write(*model, stateMode),
                                         true);
        return out.str();
    }

    fs::path file(const std::string& name) { return files.path() / name; }
};

// With autoId on, the id is built from author "Jöhn Doe" and name "My Bank 2" as
// "johndoe.mybank2": lower case, accents removed, spaces dropped, joined by a dot. The JSON writer
// escapes "/" as "\/" and writes every value, autoId too, as a quoted string.
TEST_F(ProjectFile, WritesMembersInOrderAsPrettyJson) {
    fillModel();
    controller().saveProject(file("bank.cratewrightproject"));
    EXPECT_EQ(readFile(file("bank.cratewrightproject")),
              R"({
    "id": "johndoe.mybank2",
    "name": "My Bank 2",
    "author": "Jöhn Doe",
    "description": "Drums \/ \"loud\"",
    "autoId": "true",
    "backgroundPath": "",
    "content": [
        {
            "srcPath": "\/src\/Kicks\/k1.wav",
            "category": "samples",
            "dstPath": "Kicks\/k1.flac",
            "author": "Ann",
            "description": "1.50 s"
        },
        {
            "srcPath": "\/src\/lfo\/slow.lfo",
            "category": "lfo_curves",
            "dstPath": "slow.lfo",
            "author": "N\/A",
            "description": "N\/A"
        }
    ]
}
)");
    // A successful save records where the project now lives and clears the edited flag.
    EXPECT_EQ(model->projectPath(), file("bank.cratewrightproject"));
    EXPECT_FALSE(model->edited().isOn());
}

// In state mode projectPath and edited come before all the project members; id is empty here
// because the model has no author or name.
TEST_F(ProjectFile, StateModePutsProjectPathAndEditedFirst) {
    model->setProjectPath("/home/me/bank.cratewrightproject");
    model->markEdited();
    EXPECT_THAT(projectText(true), ::testing::StartsWith(R"({
    "projectPath": "\/home\/me\/bank.cratewrightproject",
    "edited": "true",
    "id": "",
)"));
}

// "\" is an ordinary character of a Linux file name: it is stored as it is and reads back
// exactly, in project and state files alike.
TEST_F(ProjectFile, PathsWithBackslashesRoundTripExactly) {
    // In the JSON the backslash is escaped as "\\", and reading the file must undo exactly that
    // escape and nothing more.
    addItem(R"(/src/we\ird.lfo)", u"lfo_curves", u"we/ird.lfo", u"", u"");
    model->setProjectPath(R"(/home/me/a\b.cratewrightproject)");
    EXPECT_THAT(projectText(false), ::testing::HasSubstr(R"("srcPath": "\/src\/we\\ird.lfo")"));
    // saveState, newProject and then loadState prove the values come back from the file and not
    // from the model still in memory.
    controller().saveState();
    controller().newProject();
    controller().loadState();
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(model->items()[0]->srcPath().native(), R"(/src/we\ird.lfo)");
    EXPECT_EQ(model->projectPath().native(), R"(/home/me/a\b.cratewrightproject)");
}

// The property tree writes an empty list of items as the string "" rather than []; reading that
// back must give no items. Opening the file afterwards replaces the filled model, so the name
// becomes empty again.
TEST_F(ProjectFile, EmptyProjectHasContentAsEmptyStringAndReadsBack) {
    EXPECT_THAT(projectText(false), ::testing::HasSubstr("    \"content\": \"\"\n}\n"));
    controller().saveProject(file("empty.cratewrightproject"));
    fillModel();
    controller().openProject(file("empty.cratewrightproject"));
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(model->name().value(), u"");
}

// autoId is off and the id is set by hand, and the background is a real 2×2 PNG so that opening
// can load the header image.
TEST_F(ProjectFile, RoundTripRestoresTheProject) {
    fillModel();
    model->autoId().setValue(0);
    model->id().setValue(u"custom.id");
    const fs::path image = file("header.png");
    writeBytes(image, headerPng(2, 2));
    model->setBackgroundPath(image);
    controller().saveProject(file("p.cratewrightproject"));

    // newProject turns autoId back on, and that is the state the order of reading in the next
    // comment depends on.
    controller().newProject();
    ASSERT_TRUE(model->items().empty());
    ASSERT_TRUE(model->autoId().isOn());
    controller().openProject(file("p.cratewrightproject"));

    // The new project's autoId is on while the file's author and name are read, so the id
    // follows them before the file's autoId (off) is applied.
    EXPECT_EQ(model->id().value(), u"johndoe.mybank2");
    EXPECT_EQ(model->name().value(), u"My Bank 2");
    EXPECT_EQ(model->author().value(), u"Jöhn Doe");
    EXPECT_EQ(model->description().value(), u"Drums / \"loud\"");
    EXPECT_FALSE(model->autoId().isOn());
    EXPECT_EQ(model->backgroundPath(), image);
    EXPECT_FALSE(model->headerImage().empty());
    ASSERT_EQ(model->items().size(), 2u);
    const auto& item = *model->items()[0];
    EXPECT_EQ(item.srcPath(), "/src/Kicks/k1.wav");
    EXPECT_EQ(item.category(), u"samples");
    EXPECT_EQ(item.dstPath().value(), u"Kicks/k1.flac");
    EXPECT_EQ(item.author().value(), u"Ann");
    EXPECT_EQ(item.description().value(), u"1.50 s");
    EXPECT_EQ(model->projectPath(), file("p.cratewrightproject"));
    EXPECT_FALSE(model->edited().isOn());
}

// Here the state file lies in the fixture's exe folder. Opening it as a project ignores its
// projectPath and edited: the opened file becomes the path and edited goes off.
TEST_F(ProjectFile, StateRestoresProjectPathAndEditedWhichOpenIgnores) {
    fillModel();
    model->setProjectPath("/elsewhere/bank.cratewrightproject");
    controller().saveState();
    // Saving the state does not count as saving the project, so edited stays on.
    ASSERT_TRUE(fs::exists(exe.path() / ".cratewrightproject"));
    ASSERT_TRUE(model->edited().isOn());

    controller().newProject();
    controller().loadState();
    EXPECT_EQ(model->projectPath(), "/elsewhere/bank.cratewrightproject");
    EXPECT_TRUE(model->edited().isOn());
    EXPECT_EQ(model->items().size(), 2u);

    // An edited flag that is off must survive a state round trip as well as one that is on.
    model->edited().setValue(0);
    controller().saveState();
    controller().loadState();
    EXPECT_FALSE(model->edited().isOn());

    controller().newProject();
    controller().openProject(exe.path() / ".cratewrightproject");
    EXPECT_EQ(model->projectPath(), exe.path() / ".cratewrightproject");
    EXPECT_FALSE(model->edited().isOn());
}

// A build tree or a portable copy keeps its state beside the program; an installed program keeps
// it per user even when it may write to its folder (as root may).
TEST_F(ProjectFile, StateFileOfAnInstalledProgramGoesToTheUserStateFolder) {
    // XDG_STATE_HOME is changed for this test only and put back at the end, or unset again if it
    // was not set before.
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string savedValue = saved ? saved : "";
    const fs::path stateHome = files.path() / "state";
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    struct Case {
        const char* layout;
        bool installed;
    };
    // A layout counts as installed when a desktop entry exists under share/applications beside
    // bin; the build layout has none, so its state file stays in bin.
    for (const Case& c : {Case{"build", false}, Case{"prefix", true}}) {
        const fs::path bin = files.path() / c.layout / "bin";
        fs::create_directories(bin);
        if (c.installed)
            writeText(files.path() / c.layout / "share/applications/cratewright.desktop", "");
        // Each case builds its own controller with bin as the program's folder, since that folder
        // decides where the state file goes.
        cw::controller::CratewrightController own(bin, model, data.path());
        EXPECT_EQ(own.stateFilePath(), c.installed ? stateHome / "Cratewright/.cratewrightproject"
                                                   : bin / ".cratewrightproject")
            << c.layout;
    }
    if (saved)
        setenv("XDG_STATE_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

// A missing file, an empty object, a folder and a state load with no state file must each leave
// the model exactly as it was.
TEST_F(ProjectFile, MissingFileOrEmptyObjectChangesNothing) {
    fillModel();
    model->setProjectPath("/kept.cratewrightproject");
    writeText(file("empty.json"), "{}");
    controller().openProject(file("missing.cratewrightproject"));
    controller().openProject(file("empty.json"));
    controller().openProject(files.path());
    controller().loadState();
    EXPECT_EQ(model->projectPath(), "/kept.cratewrightproject");
    EXPECT_EQ(model->items().size(), 2u);
    EXPECT_TRUE(model->edited().isOn());
}

// Members before content are applied before the missing content throws, and the project path stays
// unset because the open never finished.
TEST_F(ProjectFile, MissingContentFailsAfterEarlierMembersAreApplied) {
    fillModel();
    int contentChanges = 0;
    cw::base::ScopedConnection counted = model->contentChanged().connect([&] { ++contentChanges; });
    writeText(file("nocontent.json"),
              R"({"id": "x", "name": "New", "author": "Bo", "description": "D",
                  "autoId": "false", "backgroundPath": ""})");
    try {
        controller().openProject(file("nocontent.json"));
        FAIL() << "no error";
    } catch (const boost::property_tree::ptree_bad_path& error) {
        EXPECT_STREQ(error.what(), "No such node (content)");
    }
    EXPECT_EQ(model->name().value(), u"New");
    EXPECT_EQ(model->author().value(), u"Bo");
    EXPECT_EQ(model->description().value(), u"D");
    // While autoId was still on, the new author and name replaced the file's id.
    EXPECT_EQ(model->id().value(), u"bo.new");
    EXPECT_FALSE(model->autoId().isOn());
    EXPECT_TRUE(model->items().empty());
    // Exactly one content change is allowed, so the items may be cleared only once during the
    // failed open.
    EXPECT_EQ(contentChanges, 1);
    EXPECT_TRUE(model->projectPath().empty());
}

// The second item has no description, so reading stops there with ptree_bad_path, and the item
// added before it stays in the model.
TEST_F(ProjectFile, ItemMissingAMemberKeepsTheItemsBeforeIt) {
    writeText(file("broken.json"), R"({"id": "", "name": "", "author": "", "description": "",
        "backgroundPath": "", "content": [
        {"srcPath": "/a.lfo", "category": "lfo_curves", "dstPath": "a.lfo", "author": "",
         "description": ""},
        {"srcPath": "/b.lfo", "category": "lfo_curves", "dstPath": "b.lfo", "author": ""}]})");
    EXPECT_THROW(controller().openProject(file("broken.json")),
                 boost::property_tree::ptree_bad_path);
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(model->items()[0]->dstPath().value(), u"a.lfo");
}

// The JSON reader keeps numbers, true and null as their text. With autoId still on, author "true"
// and name "3.5" give the id "true.35" (the point is dropped), and only then does "false" turn
// autoId off.
TEST_F(ProjectFile, ValuesOfOtherJsonTypesAreReadAsText) {
    writeText(file("typed.json"), R"({"id": 12, "name": 3.5, "author": true,
        "description": null, "autoId": false, "backgroundPath": "", "content": []})");
    controller().openProject(file("typed.json"));
    EXPECT_EQ(model->name().value(), u"3.5");
    EXPECT_EQ(model->author().value(), u"true");
    EXPECT_EQ(model->description().value(), u"null");
    EXPECT_FALSE(model->autoId().isOn());
    EXPECT_EQ(model->id().value(), u"true.35");
}

// autoId is turned off before each open, so an autoId that is on afterwards must come from reading
// the file: missing, "maybe" and a number all count as on, and the id "kept" is rebuilt from "A"
// and "N" as "a.n".
TEST_F(ProjectFile, AutoIdIsOnWhenMissingOrUnreadable) {
    for (const char* autoId : {"", R"("autoId": "maybe",)", R"("autoId": 1,)"}) {
        model->autoId().setValue(0);
        writeText(file("auto.json"), std::string(R"({"id": "kept", "name": "N", "author": "A",
            "description": "", )") + autoId +
                                         R"("backgroundPath": "", "content": ""})");
        controller().openProject(file("auto.json"));
        EXPECT_TRUE(model->autoId().isOn()) << autoId;
        EXPECT_EQ(model->id().value(), u"a.n");
    }
}

// The parser's message names the line (2) of the bad value; the file shows as unspecified because
// the text is parsed from a stream.
TEST_F(ProjectFile, TextThatIsNotJsonFailsWithTheParserMessage) {
    writeText(file("bad.json"), "{\n  \"id\": ,\n}");
    try {
        controller().openProject(file("bad.json"));
        FAIL() << "no error";
    } catch (const boost::property_tree::json_parser_error& error) {
        EXPECT_STREQ(error.what(), "<unspecified file>(2): expected value");
    }
}

// The folder can be read and entered but not written, so no new file can be created beside the old
// one.
TEST_F(ProjectFile, FailedSaveLeavesTheOldFileAsItWas) {
    const fs::path locked = files.path() / "locked";
    writeText(locked / "bank.cratewrightproject", "old");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    fillModel();
    {
        WithoutAccessOverride unprivileged;
        try {
            controller().saveProject(locked / "bank.cratewrightproject");
            FAIL() << "no error";
        } catch (const cw::base::FileError& error) {
            // The file and the system's reason, once each.
            EXPECT_EQ(std::string(error.what()),
                      "Error writing file: " + (locked / "bank.cratewrightproject").string() +
                          " (Permission denied)");
        }
    }
    // Write permission comes back so the checks can list the folder and cleanup can remove it.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(readFile(locked / "bank.cratewrightproject"), "old");
    // The old file is the folder's first entry; a temporary file left behind could take that
    // place.
    EXPECT_EQ(fs::directory_iterator(locked)->path().filename(), "bank.cratewrightproject");
    EXPECT_TRUE(model->projectPath().empty());
    EXPECT_TRUE(model->edited().isOn());
}

// The existing file is 0640; after the save it must keep that mode, and exactly one entry in the
// folder shows that no temporary file was left.
TEST_F(ProjectFile, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
    writeText(file("p.cratewrightproject"), "old");
    fs::permissions(file("p.cratewrightproject"), fs::perms(0640));
    controller().saveProject(file("p.cratewrightproject"));
    EXPECT_THAT(readFile(file("p.cratewrightproject")), ::testing::StartsWith("{\n"));
    EXPECT_EQ(fs::status(file("p.cratewrightproject")).permissions(), fs::perms(0640));
    EXPECT_EQ(std::distance(fs::directory_iterator(files.path()), fs::directory_iterator()), 1);
}

}  // namespace
