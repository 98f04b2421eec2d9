// What the window says about adds that left files out, items that share a bank path, sources
// that went missing and a bank that was written: driven through the real main window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "controller/support/WithoutAccessOverride.h"
#include "mainwindow/ItemProblems.h"
#include "mainwindow/Notice.h"
#include "mainwindow/NoticeStrip.h"
#include "mainwindow/StatusLine.h"
#include "ui/text/Label.h"
#include "ui/widgets/SnapinScroller.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

namespace fs = std::filesystem;
using Topic = NoticeStrip::Topic;
using testing::Bytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAreArray;

class NoticeTest : public testing::MainWindowHarness {
protected:
    std::shared_ptr<Notice> notice(Topic topic) { return main->noticeStrip()->notice(topic); }
    std::u16string text(Topic topic) {
        auto shown = notice(topic);
        return shown ? shown->text() : u"(none)";
    }
    void drop(const std::vector<fs::path>& paths) {
        const float x = 500, y = 300;  // over the content area
        ASSERT_TRUE(window->dragEnter(paths, x, y));
        settle();
        ASSERT_TRUE(window->dragMove(x + 10, y + 10));
        ASSERT_TRUE(window->drop(x + 10, y + 10));
        settle();
    }
    // Waits for the answers of every source being opened; false when they do not come.
    bool sourcesChecked() {
        return runUntil([&] { return !main->problems()->checking(); });
    }
    std::u16string cellText(const std::shared_ptr<model::ContentItem>& item, int column) {
        return main->grid()->tableModel()->column(column).text(*item);
    }
    Bytes cutWav() {
        Bytes bytes = wav(100);
        bytes.resize(bytes.size() - 10);
        return bytes;
    }
};

// A drop of a folder with broken files adds the good ones and says what it left out, each file
// with its reason in plain words, without stopping the user.
TEST_F(NoticeTest, ADropThatLeftFilesOutSaysWhichAndWhy) {
    content("mixed/good.wav", wav());
    content("mixed/cut.wav", cutWav());
    content("mixed/empty.wav", {});
    content("mixed/notes.txt", {'x'});
    content("mixed/Locked/inside.wav", wav());
    const fs::path locked = filesFolder() / "mixed/Locked";
    fs::permissions(locked, fs::perms::none);
    {
        controller::testing::WithoutAccessOverride unprivileged;
        drop({filesFolder() / "mixed"});
    }
    fs::permissions(locked, fs::perms::owner_all);

    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_TRUE(window->messages().empty()) << "nothing blocks";
    auto shown = notice(Topic::Skipped);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), u"4 files were not added");
    const auto path = [&](const char* name) { return base::toUtf16((filesFolder() / "mixed" / name).string()); };
    EXPECT_THAT(shown->details(),
                UnorderedElementsAreArray({
                    path("cut.wav") + u" \u2014 The file ends before its audio data.",
                    path("empty.wav") + u" \u2014 The file is empty.",
                    path("notes.txt") + u" \u2014 Not a kind of file a bank holds (.txt).",
                    path("Locked") + u" \u2014 No permission to read it.",
                }));

    EXPECT_EQ(shown->detailsView()->visibility(), ui::Visibility::Collapsed);
    click(*shown->detailsButton());
    EXPECT_EQ(shown->detailsView()->visibility(), ui::Visibility::Visible);
    EXPECT_GT(shown->detailsView()->height(), 0);
    click(*shown->closeButton());
    EXPECT_FALSE(notice(Topic::Skipped));
}

// Hundreds of files left out stay in a small, scrolling list.
TEST_F(NoticeTest, ALongListOfDetailsScrolls) {
    for (int i = 0; i < 300; ++i) content("many/n" + std::to_string(i) + ".txt", {'x'});
    drop({filesFolder() / "many"});
    auto shown = notice(Topic::Skipped);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), u"300 files were not added");
    shown->setDetailsOpen(true);
    settle();
    EXPECT_LE(shown->detailsView()->height(), 140);
    EXPECT_GT(shown->detailsView()->contentLength(), 1000);
}

// An add that adds nothing and leaves nothing out changes nothing: no "*", no notice.
TEST_F(NoticeTest, AnAddOfNothingChangesNothing) {
    fs::create_directories(filesFolder() / "nothing");
    window->queueDialogAnswer(filesFolder() / "nothing");
    choose(u"Edit", u"Add folder...");
    EXPECT_FALSE(model->edited().isOn());
    EXPECT_FALSE(notice(Topic::Skipped));
    EXPECT_TRUE(main->noticeStrip()->children().empty());
}

// Rows of items stored under one bank path are marked as soon as they exist, after adds,
// renames and folder changes, and clear when the names differ again.
TEST_F(NoticeTest, SharedBankPathsAreMarkedAndClearedWhenResolved) {
    for (const char* kit : {"kitA", "kitB"}) {
        content(std::string(kit) + "/bd_01.wav", wav());
        content(std::string(kit) + "/sd_01.wav", wav());
    }
    drop({filesFolder() / "kitA", filesFolder() / "kitB"});
    ASSERT_EQ(model->items().size(), 4u);
    EXPECT_EQ(text(Topic::SharedNames), u"4 items share a name in the bank");
    const auto& items = model->items();
    for (const auto& item : items) EXPECT_TRUE(main->problems()->markOf(*item));
    const auto kick = [&](const char* kit) {
        for (const auto& item : items)
            if (item->srcPath() == filesFolder() / kit / "bd_01.wav") return item;
        return std::shared_ptr<model::ContentItem>();
    };
    EXPECT_EQ(main->grid()->problemText(*kick("kitA")),
              u"Shares its name in the bank with the item from " +
                  base::toUtf16((filesFolder() / "kitB/bd_01.wav").string()));

    // Moving one kit into its own folder resolves all of it.
    for (const auto& item : items)
        if (item->srcPath().parent_path().filename() == "kitB") item->setFolder(u"B");
    settle();
    EXPECT_FALSE(notice(Topic::SharedNames));
    for (const auto& item : items) EXPECT_FALSE(main->problems()->markOf(*item));

    // A rename onto another item's name is caught too.
    kick("kitA")->setFileName(u"sd_01");
    settle();
    EXPECT_EQ(text(Topic::SharedNames), u"2 items share a name in the bank");
    EXPECT_TRUE(main->problems()->markOf(*kick("kitA")));
    EXPECT_FALSE(main->problems()->markOf(*kick("kitB")));
    kick("kitA")->setFileName(u"bd_01");
    settle();
    EXPECT_FALSE(notice(Topic::SharedNames));
}

// A source deleted while the window is open shows as missing once the window is back in focus;
// one restored from a project shows as soon as its source was looked at. Sources are opened on a
// thread of their own, so each step waits for their answers. Generate names every missing
// source in one go.
TEST_F(NoticeTest, MissingSourcesAreMarkedAndNamedTogetherByGenerate) {
    const auto a = content("set/a.wav", wav());
    const auto b = content("set/b.wav", wav());
    content("set/c.wav", wav());
    controller->addPath(filesFolder() / "set");
    ASSERT_TRUE(sourcesChecked());
    const auto project = root.path() / "set.cratewrightproject";
    controller->saveProject(project);

    fs::remove(a);
    settle();
    EXPECT_FALSE(notice(Topic::MissingSources)) << "not looked for until the window is back";
    // Adding more files opens only their sources, not every listed one again.
    content("more/d.wav", wav());
    controller->addPath(filesFolder() / "more");
    ASSERT_TRUE(sourcesChecked());
    EXPECT_FALSE(notice(Topic::MissingSources)) << "an add looked at the listed sources again";
    host->windowFocusGained();
    ASSERT_TRUE(sourcesChecked());
    EXPECT_EQ(text(Topic::MissingSources), u"1 item's source file is missing or unreadable");
    std::shared_ptr<model::ContentItem> missing;
    for (const auto& item : model->items())
        if (item->srcPath() == a) missing = item;
    ASSERT_TRUE(missing);
    EXPECT_EQ(cellText(missing, ContentItemGridModel::Date), u"Missing");
    EXPECT_EQ(cellText(missing, ContentItemGridModel::FileSize), u"Missing");
    EXPECT_EQ(main->grid()->problemText(*missing), u"Missing: " + base::toUtf16(a.string()));

    // Reopened from the project with a second file gone: both are marked straight away.
    fs::remove(b);
    controller->newProject();
    controller->openProject(project);
    ASSERT_TRUE(sourcesChecked());
    EXPECT_EQ(text(Topic::MissingSources), u"2 items' source files are missing or unreadable");

    const auto bank = root.path() / "out.bank";
    window->queueDialogAnswer(bank);
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());
    ASSERT_EQ(window->messages().size(), 1u);
    std::u16string expected = u"2 source files cannot be read:";
    for (const auto& item : model->items()) {
        if (item->srcPath() != a && item->srcPath() != b) continue;
        expected += u"\n" + base::toUtf16(item->srcPath().string()) + u" (No such file or directory)";
    }
    EXPECT_EQ(window->messages()[0].text, expected);
    EXPECT_FALSE(fs::exists(bank));

    // A file that comes back is unmarked when the window is focused again.
    content("set/a.wav", wav());
    content("set/b.wav", wav());
    host->windowFocusGained();
    ASSERT_TRUE(sourcesChecked());
    EXPECT_FALSE(notice(Topic::MissingSources));
}

// A written bank ends with a notice that names it with its size and time, and offers to show
// it in the file manager.
TEST_F(NoticeTest, AWrittenBankIsAnnouncedWithShowInFolder) {
    content("set/a.wav", wav());
    content("set/b.lfo", {1, 2, 3});
    controller->addPath(filesFolder() / "set");
    settle();
    const auto bank = root.path() / "Café Drums.bank";
    window->queueDialogAnswer(bank);
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());
    EXPECT_TRUE(window->messages().empty());
    auto shown = notice(Topic::BankWritten);
    ASSERT_TRUE(shown);
    EXPECT_THAT(base::toUtf8(shown->text()),
                MatchesRegex("Bank written: Café Drums\\.bank — 2 items, [0-9.]+\u202F[KM]?B, "
                             "[0-9.]+\u202Fm?s"));
    std::shared_ptr<ui::TextButton> showInFolder;
    for (const auto& child : shown->children().front()->children())
        if (auto button = std::dynamic_pointer_cast<ui::TextButton>(child);
            button && button->label()->text() == u"Show in Folder")
            showInFolder = button;
    ASSERT_TRUE(showInFolder);
    click(*showInFolder);
    EXPECT_THAT(window->shownInFileManager(), ElementsAre(bank));
}

// Each failure names the file and the system's reason once: a project saved into a read-only
// folder, a bank written into one, a sample deleted after it was added.
TEST_F(NoticeTest, FailuresNameTheFileAndTheReasonOnce) {
    const auto sample = content("set/a.wav", wav());
    controller->addPath(filesFolder() / "set");
    settle();
    const fs::path locked = root.path() / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    {
        controller::testing::WithoutAccessOverride unprivileged;
        window->queueDialogAnswer(locked / "p.cratewrightproject");
        choose(u"File", u"Save As...");
        window->queueDialogAnswer(locked / "b.bank");
        choose(u"File", u"Generate Bank File...");
        ASSERT_TRUE(finishGeneration());
    }
    fs::permissions(locked, fs::perms::owner_all);
    fs::remove(sample);
    window->queueDialogAnswer(root.path() / "c.bank");
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());

    const auto text = [](const fs::path& path) { return base::toUtf16(path.string()); };
    ASSERT_EQ(window->messages().size(), 3u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when saving bank project");
    EXPECT_EQ(window->messages()[0].text,
              u"Error writing file: " + text(locked / "p.cratewrightproject") + u" (Permission denied)");
    EXPECT_EQ(window->messages()[1].caption, u"Error when creating bank");
    EXPECT_EQ(window->messages()[1].text,
              u"Error writing file: " + text(locked / "b.bank") + u" (Permission denied)");
    EXPECT_EQ(window->messages()[2].text,
              u"Error reading file: " + text(sample) + u" (No such file or directory)");
}

// The status line counts the items and their sources' size, or the selection's own.
TEST_F(NoticeTest, TheStatusLineCountsItemsAndTheSelection) {
    EXPECT_EQ(main->statusLine()->label()->text(), u"No items");
    content("set/a.lfo", Bytes(1500, 1));
    content("set/b.lfo", Bytes(500, 2));
    controller->addPath(filesFolder() / "set");
    settle();
    EXPECT_EQ(main->statusLine()->label()->text(), u"2 items, 2.00\u202FKB");
    const auto& items = model->items();
    clickRow(items[0]->srcPath().filename() == "a.lfo" ? items[0] : items[1]);
    EXPECT_EQ(main->statusLine()->label()->text(), u"1 of 2 items selected, 1.50\u202FKB");
}

}  // namespace
}  // namespace cw::mainwindow
