/*
 * Drives the whole main window headlessly through its menus, shortcuts, clicks, drags and queued
 * file-dialog answers. It checks the model, the grid, the menus' states and what the headless
 * window recorded: dialog requests, message boxes, about boxes, shortcut lists and recent files. A
 * command that opens a file dialog consumes one queued answer or cancel, so each test queues
 * before it chooses the command and reads lastDialog afterwards. Bank generation runs behind a
 * progress popup, so its results are checked only after finishGeneration, and the written bank is
 * read back by the command-line tool.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "cli/CliRun.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"

namespace cw::mainwindow {
namespace {

using platform::HeadlessWindow;
namespace mod = ui::modifier;

class MainWindowTest : public testing::MainWindowHarness {
protected:
    // menuItem returns null for an unknown item, so this helper may only be called with an item
    // that exists.
    std::u16string shortcutText(std::u16string_view menu, std::u16string_view text) {
        return menuItem(menu, text)->shortcutText();
    }
    // Two silent samples added as one folder, enough to have a selection and to make a non-empty
    // bank.
    void addTwoSamples() {
        content("drums/kick 1.wav", wav());
        content("drums/kick 2.wav", wav());
        controller->addPath(filesFolder() / "drums");
        settle();
    }
    std::filesystem::path documentsFolder() const { return root.path() / "XDG_DOCUMENTS_DIR"; }
    std::vector<std::u16string> recentItems() {
        std::vector<std::u16string> texts;
        for (const auto& item : menuItem(u"File", u"Open Recent")->children())
            texts.push_back(item->enabled() ? item->text() : u"(" + item->text() + u")");
        return texts;
    }
    const HeadlessWindow::DialogRequest& lastDialog() {
        // A missing request is recorded as a test failure.
        EXPECT_FALSE(window->dialogRequests().empty());
        return window->dialogRequests().back();
    }
};

TEST_F(MainWindowTest, RootTakesTheInitialAndMinimumSizes) {
    const auto& root = host->root();
    EXPECT_EQ(root->size(), (graphics::Size{1120, 630}));
    EXPECT_EQ(root->minimumSize(), (graphics::Size{1015, 342}));
    EXPECT_EQ(window->surface().width(), 1120);
    EXPECT_EQ(window->surface().height(), 630);
    EXPECT_EQ(main->size(), (graphics::Size{1120, 630}));
    EXPECT_EQ(main->grid()->width(), 1120);
    // The window sizes the root from now on.
    root->setSize(1300, 700);
    settle();
    EXPECT_EQ(main->size(), (graphics::Size{1300, 700}));
    EXPECT_EQ(window->surface().width(), 1300);
}

TEST_F(MainWindowTest, MenuBarHasFileEditAndViewWithTheirShortcuts) {
    const auto& bar = window->menu();
    ASSERT_TRUE(bar);
    auto texts = [](const ui::OsMenu& menu) {
        std::vector<std::u16string> list;
        for (const auto& child : menu.children())
            list.push_back(child->isSeparator() ? u"-" : child->text());
        return list;
    };
    // The fourth menu is the one the later test calls "Help".
    ASSERT_EQ(bar->children().size(), 4u);
    EXPECT_EQ(texts(*bar->children()[0]),
              (std::vector<std::u16string>{u"New", u"Open...", u"Open Recent", u"Save",
                                           u"Save As...", u"-",
                                           u"Generate Bank File...", u"-", u"Exit"}));
    EXPECT_EQ(texts(*bar->children()[1]),
              (std::vector<std::u16string>{u"Undo", u"Redo", u"-", u"Add file...", u"Add folder...",
                                           u"-", u"Change folder...", u"Change author...",
                                           u"Change filename...", u"Change description...", u"-",
                                           u"Delete", u"Select all", u"-", u"Filter"}));
    EXPECT_EQ(texts(*bar->children()[2]),
              (std::vector<std::u16string>{u"Play", u"Stop", u"-", u"Auto-play"}));
    EXPECT_EQ(texts(*bar->children()[3]),
              (std::vector<std::u16string>{u"Keyboard Shortcuts", u"About Cratewright"}));
    // An empty text means the item has no shortcut; Generate is reached only through the menu.
    const std::pair<std::u16string_view, std::u16string_view> shortcuts[] = {
        {u"New", u"Ctrl+N"}, {u"Open...", u"Ctrl+O"}, {u"Save", u"Ctrl+S"},
        {u"Save As...", u"Ctrl+Shift+S"}, {u"Generate Bank File...", u""}, {u"Exit", u"Ctrl+Q"}};
    for (const auto& [item, text] : shortcuts) EXPECT_EQ(shortcutText(u"File", item), text);
    EXPECT_EQ(shortcutText(u"Edit", u"Delete"), u"Delete");
    EXPECT_EQ(shortcutText(u"Edit", u"Select all"), u"Ctrl+A");
    EXPECT_EQ(shortcutText(u"Edit", u"Filter"), u"Ctrl+F");
    EXPECT_EQ(shortcutText(u"Edit", u"Add folder..."), u"");
    EXPECT_EQ(shortcutText(u"Edit", u"Undo"), u"Ctrl+Z");
    EXPECT_EQ(shortcutText(u"Edit", u"Redo"), u"Ctrl+Shift+Z");
    EXPECT_EQ(shortcutText(u"View", u"Play"), u"Space");
    EXPECT_EQ(shortcutText(u"View", u"Stop"), u"Escape");
}

TEST_F(MainWindowTest, SelectionItemsAreEnabledOnlyWithASelection) {
    const std::u16string_view selectionItems[] = {u"Change folder...", u"Change author...",
                                                  u"Change filename...", u"Change description...",
                                                  u"Delete"};
    auto enabledStates = [&] {
        std::vector<bool> states;
        for (auto text : selectionItems) states.push_back(menuItem(u"Edit", text)->enabled());
        return states;
    };
    EXPECT_EQ(enabledStates(), std::vector<bool>(5, false));
    EXPECT_TRUE(menuItem(u"Edit", u"Select all")->enabled());
    EXPECT_TRUE(menuItem(u"Edit", u"Add file...")->enabled());

    addTwoSamples();
    int changes = 0;
    // Counts changes of Delete's state, to show that a change of selection that keeps a selection
    // does not touch the items.
    auto counted = menuItem(u"Edit", u"Delete")->onChanged.connect([&](ui::OsMenu&) { ++changes; });
    clickRow(main->grid()->items()[0]);
    EXPECT_EQ(enabledStates(), std::vector<bool>(5, true));
    // The selection moves to the other row, but the items stay enabled, so Delete reports exactly
    // one change: the one from the first click.
    clickRow(main->grid()->items()[1]);  // still a selection: the items are not touched
    EXPECT_EQ(changes, 1);
    // A disabled Delete does not react to its key.
    main->grid()->clearSelection();
    EXPECT_EQ(enabledStates(), std::vector<bool>(5, false));
    // With Delete disabled, shortcut returns false because nothing took the key, and both items
    // remain.
    EXPECT_FALSE(shortcut(0, ui::key::kDelete));
    EXPECT_EQ(model->items().size(), 2u);
}

TEST_F(MainWindowTest, DropHintShowsOnlyForAnEmptyBank) {
    EXPECT_EQ(main->dropHint()->visibility(), ui::Visibility::Visible);
    EXPECT_GT(main->dropHint()->height(), 0);
    addTwoSamples();
    EXPECT_EQ(main->dropHint()->visibility(), ui::Visibility::Collapsed);
    EXPECT_EQ(main->grid()->items().size(), 2u);

    // Ctrl+A selects both items and Delete removes them, emptying the bank so the hint comes back.
    shortcut(mod::kControl, 'A');
    shortcut(0, ui::key::kDelete);
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(main->dropHint()->visibility(), ui::Visibility::Visible);
}

TEST_F(MainWindowTest, DeleteAndSelectAllThroughTheirShortcuts) {
    content("a.wav", wav());
    content("b.wav", wav());
    content("c.wav", wav());
    controller->addPath(filesFolder());
    settle();
    const auto items = main->grid()->items();
    ASSERT_EQ(items.size(), 3u);

    clickRow(items[1]);
    EXPECT_TRUE(shortcut(0, ui::key::kDelete));
    // Only membership is checked, since the order of the model's items after a delete is not part
    // of the test.
    EXPECT_THAT(model->items(), ::testing::UnorderedElementsAre(items[0], items[2]));
    EXPECT_TRUE(main->grid()->selectedItems().empty());
    EXPECT_FALSE(menuItem(u"Edit", u"Delete")->enabled());

    EXPECT_TRUE(shortcut(mod::kControl, 'A'));
    // Select all gives the selection in the grid's order, with the deleted middle item gone.
    EXPECT_EQ(main->grid()->selectedItems(), (std::vector{items[0], items[2]}));
    EXPECT_TRUE(menuItem(u"Edit", u"Delete")->enabled());
}

TEST_F(MainWindowTest, GenerateProposesTheIdAndWritesABankTheCliReads) {
    // With autoId set to 0, the proposed name is not generated; an empty bank with no answer
    // queued gives the dialog's name as it stands.
    model->autoId().setValue(0);
    choose(u"File", u"Generate Bank File...");  // cancelled: nothing written
    EXPECT_EQ(lastDialog().options.defaultName, u"Untitled.bank") << "never a hidden name";

    addTwoSamples();
    // With an id set, the proposed file name becomes the id plus ".bank".
    model->id().setValue(u"ann.drums");
    const auto bank = root.path() / "out" / "drums.bank";
    std::filesystem::create_directories(bank.parent_path());
    window->queueDialogAnswer(bank);
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());

    const auto& asked = lastDialog();
    EXPECT_EQ(asked.kind, HeadlessWindow::DialogKind::Save);
    EXPECT_EQ(asked.options.title, u"Create Bank");
    EXPECT_EQ(asked.options.defaultName, u"ann.drums.bank");
    EXPECT_EQ(asked.options.startFolder, documentsFolder());
    EXPECT_EQ(asked.options.clientId, "{5E903184-015E-4489-B709-E64945DF27B4}");
    ASSERT_EQ(asked.options.filters.size(), 1u);
    EXPECT_EQ(asked.options.filters[0].name, u"Tessarine Bank");
    EXPECT_EQ(asked.options.filters[0].extensions, std::vector<std::u16string>{u"bank"});
    EXPECT_TRUE(window->messages().empty());

    // The command-line tool lists the written bank, showing that each wav was stored as a .flac
    // under "samples/".
    const auto listed = cli::testing::runCli({"list", bank.string()}, root.path());
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"name\":\"samples/kick 1.flac\""), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\"name\":\"samples/kick 2.flac\""), std::string::npos);
}

TEST_F(MainWindowTest, FailedGenerateIsShownWithItsCaption) {
    addTwoSamples();
    // The answer points into a folder that does not exist, so writing fails once generation runs.
    window->queueDialogAnswer(root.path() / "no such folder" / "x.bank");
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());
    ASSERT_EQ(window->messages().size(), 1u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when creating bank");
    EXPECT_FALSE(window->messages()[0].text.empty());
    // A failed generation leaves no folder behind.
    EXPECT_FALSE(std::filesystem::exists(root.path() / "no such folder"));
}

TEST_F(MainWindowTest, SaveOnANewBankAsksForAFileWithTheBankName) {
    model->name().setValue(u"Drums");
    const auto project = root.path() / "Drums.cratewrightproject";
    window->queueDialogAnswer(project);
    EXPECT_TRUE(shortcut(mod::kControl, 'S'));
    const auto& asked = lastDialog();
    EXPECT_EQ(asked.kind, HeadlessWindow::DialogKind::Save);
    EXPECT_EQ(asked.options.title, u"Save Bank Project");
    // The proposed name is the bank's name with no extension; the dialog's filter supplies it.
    EXPECT_EQ(asked.options.defaultName, u"Drums");
    EXPECT_EQ(asked.options.startFolder, documentsFolder());
    EXPECT_EQ(asked.options.clientId, "{6A64ACB3-0516-4328-AD51-58F353EA0A27}");
    EXPECT_EQ(asked.options.filters.at(0).name, u"Tessarine Bank Project");
    EXPECT_EQ(asked.options.filters.at(0).extensions,
              std::vector<std::u16string>{u"cratewrightproject"});
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_EQ(model->projectPath(), project);

    // Saving again writes to the known path without asking.
    model->name().setValue(u"Drums 2");
    shortcut(mod::kControl, 'S');
    EXPECT_EQ(window->dialogRequests().size(), 1u);
    EXPECT_NE(cw::testing::readFile(project).find("Drums 2"), std::string::npos);
}

// Names with dots of their own still get the dialog's extension, so Open's filter shows them.
TEST_F(MainWindowTest, SavedNamesGetTheExtensionAndAnEmptyIdProposesTheName) {
    model->name().setValue(u"My Bank Vol. 2");
    // The answer has no extension; ". 2" in the name must not be taken as one, so the project
    // extension is appended.
    window->queueDialogAnswer(root.path() / "My Bank Vol. 2");
    choose(u"File", u"Save As...");
    EXPECT_EQ(model->projectPath(), root.path() / "My Bank Vol. 2.cratewrightproject");
    EXPECT_TRUE(std::filesystem::exists(model->projectPath()));

    // autoId 0 with an empty id makes the proposed bank name fall back to the bank's name plus
    // ".bank".
    model->autoId().setValue(0);
    model->id().setValue(u"");
    model->name().setValue(u"Drums v1.2");
    window->queueDialogAnswer(root.path() / "Drums v1.2");
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());
    EXPECT_EQ(lastDialog().options.defaultName, u"Drums v1.2.bank");
    EXPECT_TRUE(std::filesystem::exists(root.path() / "Drums v1.2.bank"));
    // Only the file with the appended extension exists; nothing was written under the bare name.
    EXPECT_FALSE(std::filesystem::exists(root.path() / "Drums v1.2"));
}

TEST_F(MainWindowTest, FailedSaveToTheKnownPathIsShownLikeSaveAs) {
    const auto folder = root.path() / "projects";
    std::filesystem::create_directories(folder);
    window->queueDialogAnswer(folder / "p.cratewrightproject");
    choose(u"File", u"Save As...");
    // Removing the folder after Save As makes the known path unwritable, so the next Save fails.
    std::filesystem::remove_all(folder);  // the known path can no longer be written

    choose(u"File", u"Save");
    ASSERT_EQ(window->messages().size(), 1u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when saving bank project");
    // The failure is reported without asking for a new file, so there is still only the one Save
    // As request.
    EXPECT_EQ(window->dialogRequests().size(), 1u);
}

TEST_F(MainWindowTest, AMessageBoxNamesANonAsciiPathAsItIsWritten) {
    addTwoSamples();
    // The folder does not exist, so generation fails and the message names the path.
    window->queueDialogAnswer(root.path() / "Müller" / "Müller.bank");  // no such folder
    choose(u"File", u"Generate Bank File...");
    ASSERT_TRUE(finishGeneration());
    ASSERT_EQ(window->messages().size(), 1u);
    const std::u16string& text = window->messages()[0].text;
    EXPECT_NE(text.find(u"/Müller/Müller.bank"), std::u16string::npos) << base::toUtf8(text);
}

TEST_F(MainWindowTest, OpenFailureIsShownInAMessageBox) {
    addTwoSamples();
    const auto broken = root.path() / "broken.cratewrightproject";
    // A truncated JSON document, so opening it fails after the dialog answers.
    std::ofstream(broken) << "{ \"name\": ";
    window->queueDialogAnswer(broken);
    shortcut(mod::kControl, 'O');

    const auto& asked = lastDialog();
    EXPECT_EQ(asked.kind, HeadlessWindow::DialogKind::Open);
    EXPECT_EQ(asked.options.title, u"Open Bank Project");
    EXPECT_EQ(asked.options.defaultName, u"");
    EXPECT_EQ(asked.options.startFolder, documentsFolder());
    EXPECT_EQ(asked.options.clientId, "{4504F794-01FB-44A8-B367-250DDF8EEDD1}");
    ASSERT_EQ(window->messages().size(), 1u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when opening bank project");
    EXPECT_EQ(window->messages()[0].icon, ui::MessageIcon::Error);
    EXPECT_FALSE(window->messages()[0].text.empty());
}

TEST_F(MainWindowTest, CancelledDialogsChangeNothing) {
    addTwoSamples();
    model->name().setValue(u"Kit");
    const auto before = model->items();
    const bool edited = model->edited().value();
    // Each of the six commands opens one file dialog, and each gets its own queued cancel.
    const std::pair<std::u16string_view, std::u16string_view> commands[] = {
        {u"File", u"Open..."},     {u"File", u"Save"},
        {u"File", u"Save As..."},  {u"File", u"Generate Bank File..."},
        {u"Edit", u"Add file..."}, {u"Edit", u"Add folder..."}};
    for (const auto& [menu, text] : commands) {
        window->queueDialogCancel();
        choose(menu, text);
    }
    EXPECT_EQ(window->dialogRequests().size(), 6u);
    // Every queued cancel was consumed, one per command.
    EXPECT_EQ(window->pendingDialogAnswers(), 0u);
    EXPECT_EQ(model->items(), before);
    EXPECT_EQ(model->name().value(), u"Kit");
    EXPECT_EQ(model->edited().value(), edited);
    EXPECT_TRUE(model->projectPath().empty());
    EXPECT_TRUE(window->messages().empty());
    // No command wrote anything into the program's own folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(exeFolder()), {}), 0);
}

TEST_F(MainWindowTest, AddFileAndAddFolderPassTheChosenPathsOn) {
    const auto a = content("one/a.wav", wav());
    const auto b = content("one/b.wav", wav());
    content("two/deep/c.wav", wav());
    // Answered in the order b then a; the first item added is b, so items follow the dialog's
    // order and not the names.
    window->queueDialogAnswers({b, a});
    choose(u"Edit", u"Add file...");
    const auto files = lastDialog();
    EXPECT_EQ(files.kind, HeadlessWindow::DialogKind::OpenFiles);
    EXPECT_EQ(files.options.title, u"Add to bank");
    EXPECT_EQ(files.options.clientId, "{24D0B6E7-6D02-43B3-904E-5CCE15F4634E}");
    ASSERT_EQ(files.options.filters.size(), 1u);
    EXPECT_EQ(files.options.filters[0].name, u"Bank Content");
    EXPECT_EQ(files.options.filters[0].extensions, controller->allExtensions());
    ASSERT_EQ(model->items().size(), 2u);
    EXPECT_EQ(model->items()[0]->srcPath(), b);

    window->queueDialogAnswer(filesFolder() / "two");
    choose(u"Edit", u"Add folder...");
    EXPECT_EQ(lastDialog().kind, HeadlessWindow::DialogKind::Folder);
    EXPECT_EQ(lastDialog().options.title, u"Add folder to bank");
    // The folder dialog starts where the file dialog started.
    EXPECT_EQ(lastDialog().options.startFolder, files.options.startFolder);
    ASSERT_EQ(model->items().size(), 3u);
    // The destination is relative to the chosen folder, so two/deep/c.wav becomes deep/c.flac.
    EXPECT_EQ(model->items()[2]->dstPath().value(), u"deep/c.flac");
    EXPECT_EQ(main->grid()->items().size(), 3u);
}

TEST_F(MainWindowTest, NewEmptiesTheBankAndExitDestroysTheWindow) {
    addTwoSamples();
    shortcut(mod::kControl, 'N');
    EXPECT_TRUE(model->items().empty());
    EXPECT_TRUE(main->grid()->items().empty());
    int destroyed = 0;
    window->onDestroyed.connect([&](ui::UIWindow&) { ++destroyed; });
    // kF1 + 3 is taken as F4, so this is Alt+F4, which the shortcut list later shows for Exit.
    EXPECT_TRUE(shortcut(mod::kAlt, ui::key::kF1 + 3));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(window->isOpen());
}

TEST_F(MainWindowTest, CtrlQQuitsLikeExit) {
    addTwoSamples();
    int destroyed = 0;
    window->onDestroyed.connect([&](ui::UIWindow&) { ++destroyed; });
    EXPECT_TRUE(shortcut(mod::kControl, 'Q'));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(window->isOpen());
}

TEST_F(MainWindowTest, ChangeItemsAndDoubleClickAskForThePopups) {
    addTwoSamples();
    std::vector<std::pair<size_t, ContentField>> asked;
    main->changePopupRequested.connect(
        [&](const auto& items, ContentField field) { asked.emplace_back(items.size(), field); });
    // With no selection, nothing is requested.
    choose(u"Edit", u"Change author...");  // disabled in the menu; the handler does nothing either
    EXPECT_TRUE(asked.empty());
    shortcut(mod::kControl, 'A');
    choose(u"Edit", u"Change folder...");
    // Escape closes the folder popup so the next command can open its own.
    shortcut(0, ui::key::kEscape);  // no command reaches the window while the popup is up
    choose(u"Edit", u"Change filename...");
    // Two requests, each carrying both selected items, and nothing from the first disabled
    // attempt.
    EXPECT_EQ(asked, (std::vector<std::pair<size_t, ContentField>>{{2, ContentField::Folder},
                                                                   {2, ContentField::FileName}}));
}

TEST_F(MainWindowTest, DroppingAFolderOnTheContentAddsIt) {
    content("drop/kit/kick.wav", wav());
    content("drop/kit/snare.wav", wav());
    const auto loose = content("drop/one.wav", wav());
    const auto notes = content("drop/notes.txt", {'x'});
    const float x = 500, y = 300;  // over the content area
    EXPECT_EQ(main->dropHint()->visibility(), ui::Visibility::Visible);

    // A drag of nothing the bank takes is refused and leaves the drop target hidden.
    EXPECT_FALSE(window->dragEnter({notes}, x, y));
    EXPECT_EQ(main->dropTarget()->visibility(), ui::Visibility::Collapsed);
    window->dragLeave();

    // A folder plus a loose file is accepted; the drop adds the folder's two files and then the
    // loose one.
    EXPECT_TRUE(window->dragEnter({filesFolder() / "drop" / "kit", loose}, x, y));
    settle();
    EXPECT_EQ(main->dropTarget()->visibility(), ui::Visibility::Visible);
    EXPECT_TRUE(window->dragMove(x + 10, y + 10));
    EXPECT_TRUE(window->drop(x + 10, y + 10));
    settle();
    EXPECT_NE(main->dropTarget()->visibility(), ui::Visibility::Visible);

    ASSERT_EQ(model->items().size(), 3u);
    // The loose file was dropped last, so it is the third item after the folder's two.
    EXPECT_EQ(model->items()[2]->srcPath(), loose);  // the paths in the order dropped
    EXPECT_EQ(main->grid()->items().size(), 3u);
    EXPECT_EQ(main->dropHint()->visibility(), ui::Visibility::Collapsed);
}

TEST_F(MainWindowTest, ContentScrollsAndArrowKeysKeepTheAnchorInView) {
    for (int n = 0; n < 60; ++n) content("many/s" + std::to_string(100 + n) + ".wav", wav());
    controller->addPath(filesFolder() / "many");
    settle();
    const auto& scroller = main->scroller();
    EXPECT_GT(scroller->contentLength(), scroller->viewportLength());
    EXPECT_EQ(scroller->scrollbar()->visibility(), ui::Visibility::Visible);

    // The wheel over the content scrolls it.
    pointAt(*main->contentArea());
    // A negative vertical wheel scrolls toward later rows, which makes the scroller's position
    // negative.
    host->wheel(0, -3);
    // Several settles advance the clock so the scroll can complete before its position is read.
    for (int tick = 0; tick < 5; ++tick) settle();
    EXPECT_LT(scroller->position(), 0);

    scroller->scrollTo(0, false);
    settle();
    const auto rows = main->grid()->items();
    clickRow(rows[0]);
    // Starting from the first row, 59 Down presses move the single selection to the sixtieth and
    // last row.
    for (size_t n = 1; n < rows.size(); ++n) shortcut(0, ui::key::kDown);
    EXPECT_EQ(main->grid()->selectedItems(), std::vector{rows.back()});
    const auto last = main->grid()->rowOf(rows.back())->windowBounds();
    // The last row must lie fully inside the content area; 0.5 allows for rounding of fractional
    // bounds.
    EXPECT_LE(last.bottom, main->contentArea()->windowBounds().bottom + 0.5f);
    EXPECT_GE(last.top, 0);
}

}  // namespace
}  // namespace cw::mainwindow

namespace cw::mainwindow {
namespace {

TEST_F(MainWindowTest, DialogsStartInTheProjectsFolderOrTheUsersNeverTheProgramsOwn) {
    const auto banks = root.path() / "banks";
    std::filesystem::create_directories(banks);
    window->queueDialogAnswer(banks / "Kit.cratewrightproject");
    choose(u"File", u"Save As...");
    // Once saved, the project's folder becomes the start folder for the project dialogs that
    // follow.
    ASSERT_EQ(model->projectPath(), banks / "Kit.cratewrightproject");
    const std::u16string_view projectCommands[] = {u"Open...", u"Save As...",
                                                   u"Generate Bank File..."};
    for (const auto& command : projectCommands) {
        window->queueDialogCancel();
        choose(u"File", command);
        EXPECT_EQ(lastDialog().options.startFolder, banks) << base::toUtf8(command);
    }
    // Content in the music folder, else home; the folder dialog remembers its folder too.
    const std::filesystem::path home = root.path() / "HOME";
    const std::u16string_view contentCommands[] = {u"Add file...", u"Add folder..."};
    // Content dialogs do not use the project folder; with no music folder set they start in HOME.
    for (const auto& command : contentCommands) {
        window->queueDialogCancel();
        choose(u"Edit", command);
        EXPECT_EQ(lastDialog().options.startFolder, home) << base::toUtf8(command);
        EXPECT_FALSE(lastDialog().options.clientId.empty());
    }
    const auto music = root.path() / "Music";
    std::filesystem::create_directories(music);
    // Set only around this one command and unset before the assertion, since the environment is
    // shared by the whole process.
    setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    window->queueDialogCancel();
    choose(u"Edit", u"Add file...");
    unsetenv("XDG_MUSIC_DIR");
    EXPECT_EQ(lastDialog().options.startFolder, music);
}

TEST_F(MainWindowTest, HelpShowsTheAboutBoxAndTheShortcutsOfTheMenu) {
    choose(u"Help", u"About Cratewright");
    ASSERT_EQ(window->aboutBoxes().size(), 1u);
    EXPECT_EQ(window->aboutBoxes()[0].name, u"Cratewright");
    // The version shown is the one the build defines.
    EXPECT_EQ(window->aboutBoxes()[0].version, base::toUtf16(CRATEWRIGHT_VERSION));
    EXPECT_FALSE(window->aboutBoxes()[0].description.empty());

    // F1 lists the shortcuts as the menu has them now, renamed Undo included.
    addTwoSamples();
    // Deleting leaves an undo step, so Undo is renamed after it and the shortcut list shows the
    // new name.
    choose(u"Edit", u"Select all");
    choose(u"Edit", u"Delete");
    EXPECT_TRUE(shortcut(0, ui::key::function(1)));
    ASSERT_EQ(window->shortcutLists().size(), 1u);
    const auto& groups = window->shortcutLists()[0];
    std::vector<std::u16string> headings;
    for (const auto& group : groups) headings.push_back(group.heading);
    EXPECT_EQ(headings, (std::vector<std::u16string>{u"File", u"Edit", u"View", u"Help"}));
    using Row = std::pair<std::u16string, std::u16string>;
    EXPECT_THAT(groups[0].rows, ::testing::Contains(Row{u"New", u"Ctrl+N"}));
    // Exit lists both of its shortcuts, the menu's Ctrl+Q and Alt+F4.
    EXPECT_THAT(groups[0].rows, ::testing::Contains(Row{u"Exit", u"Ctrl+Q, Alt+F4"}));
    EXPECT_THAT(groups[1].rows, ::testing::Contains(Row{u"Delete", u"Delete"}));
    const auto undo = std::find_if(groups[1].rows.begin(), groups[1].rows.end(),
                                   [](const Row& row) { return row.second == u"Ctrl+Z"; });
    ASSERT_NE(undo, groups[1].rows.end());
    EXPECT_TRUE(undo->first.starts_with(u"Undo ")) << base::toUtf8(undo->first);  // names the step
}

TEST_F(MainWindowTest, OpenRecentListsProjectsOpenedAndSavedAndDropsAMissingOne) {
    // With no history, the menu shows one disabled placeholder.
    EXPECT_EQ(recentItems(), std::vector<std::u16string>{u"(No Recent Projects)"});
    const auto a = root.path() / "a" / "Kit.cratewrightproject";
    const auto b = root.path() / "b" / "Kit.cratewrightproject";
    const auto drums = root.path() / "Drums.cratewrightproject";
    // Two projects of the same name in different folders, saved before a third.
    for (const auto& path : {a, b}) {
        std::filesystem::create_directories(path.parent_path());
        window->queueDialogAnswer(path);
        choose(u"File", u"Save As...");
    }
    window->queueDialogAnswer(drums);
    choose(u"File", u"Save As...");
    // Newest first; two projects of one name show their folders.
    EXPECT_EQ(recentItems(),
              (std::vector<std::u16string>{
                  u"Drums.cratewrightproject",
                  u"Kit.cratewrightproject (" + base::toUtf16(b.parent_path().string()) + u")",
                  u"Kit.cratewrightproject (" + base::toUtf16(a.parent_path().string()) + u")"}));

    // Choosing one opens it and puts it on top.
    menuItem(u"File", u"Open Recent")->children()[2]->select();
    settle();
    EXPECT_EQ(model->projectPath(), a);
    EXPECT_EQ(window->recentFiles("application/x-cratewright-project", 10),
              (std::vector<std::filesystem::path>{a, drums, b}));

    // A project that is gone: the usual error, the bank as it was, and the list without it.
    std::filesystem::remove(drums);
    menuItem(u"File", u"Open Recent")->children()[1]->select();
    settle();
    ASSERT_EQ(window->messages().size(), 1u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when opening bank project");
    EXPECT_EQ(model->projectPath(), a);
    EXPECT_EQ(window->recentFiles("application/x-cratewright-project", 10),
              (std::vector<std::filesystem::path>{a, b}));
    EXPECT_EQ(recentItems().size(), 2u);
}

}  // namespace
}  // namespace cw::mainwindow
