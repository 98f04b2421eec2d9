// The window's input funnel as every native window drives it: key presses with the menu's
// shortcuts behind the host, and file drags with their late file lists, deferred leaves and
// drops.
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "ui/core/WindowInput.h"
#include "ui/input/FileDropTarget.h"
#include "ui/input/KeyCodes.h"
#include "ui/widgets/OsMenu.h"
#include "ui/widgets/PopupHost.h"

namespace cw::ui {
namespace {

using testing::InputFixture;
using Files = std::vector<std::filesystem::path>;

// A 200 x 200 window: a focusable field, and a drop target for WAV files on its right half.
class WindowInputTest : public ::testing::Test, public InputFixture {
protected:
    // field fills the window and takes the focus. The target covers x 100 to 200 and accepts only
    // WAV files.
    WindowInputTest() {
        field->setFocusable(true);
        field->fill(0);
        root()->addChild(field);
        target->setAcceptedExtensions({u"wav"});
        target->setFixedSize(100, 200);
        target->anchorLeftTop(100, 0);
        root()->addChild(target);
        // Records each dropped file list, so tests can count drops and compare their files.
        target->onFilesDropped.connect([this](const std::shared_ptr<FileDragDropMetaModePayload>& p) {
            dropped.push_back(p->files);
        });
        settle();
        ui->setFocus(field);
    }

    WindowInput& input() { return window->input(); }
    static graphics::Point pixel(float x, float y) { return {x, y}; }

    std::shared_ptr<UIComponent> field = std::make_shared<UIComponent>();
    std::shared_ptr<FileDropTarget> target = FileDropTarget::create();
    std::vector<Files> dropped;
};

// With Control held, S reaches the menu and selects Save once, and the outcome is Shortcut. Q has
// no shortcut, so it comes back Unhandled.
TEST_F(WindowInputTest, AKeyTheHostLeavesGoesToTheMenusShortcuts) {
    auto menu = OsMenu::create();
    auto save = menu->addChild(OsMenu::create(u"File"))->addChild(OsMenu::create(u"Save"));
    save->addShortcut({modifier::kControl, key::letter('S')});
    int saves = 0;
    save->onSelected.connect([&](OsMenu&) { ++saves; });
    window->setMenu(menu);

    input().modifiersChanged(modifier::kControl);
    EXPECT_EQ(input().keyDown(key::letter('S')), KeyOutcome::Shortcut);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(input().keyDown(key::letter('Q')), KeyOutcome::Unhandled);

    // A focused component that takes the key keeps it from the menu.
    auto taker = field->keySignal(KeyEvent::KeyDown, UIComponent::kBubbling)
                     .connect([](KeyEvent& e) { e.handled = true; });
    // Once a focused component handles the key, the outcome is Host and the menu is never asked.
    EXPECT_EQ(input().keyDown(key::letter('S')), KeyOutcome::Host);
    EXPECT_EQ(saves, 1);
    taker.disconnect();

    // Without Control the same key is no shortcut.
    input().modifiersChanged(0);
    // Without Control, the modifiers no longer match the shortcut, so the key goes unhandled.
    EXPECT_EQ(input().keyDown(key::letter('S')), KeyOutcome::Unhandled);
    EXPECT_EQ(saves, 1);
}

// A menu entry whose shortcut has key code 0 never fires. The focused field still sees code 0.
TEST_F(WindowInputTest, AKeyWithoutACodeReachesTheHostAsZeroButNeverTheMenu) {
    auto menu = OsMenu::create();
    auto odd = menu->addChild(OsMenu::create(u"Edit"))->addChild(OsMenu::create(u"Odd"));
    odd->addShortcut({modifier::kControl, 0});
    int selected = 0;
    odd->onSelected.connect([&](OsMenu&) { ++selected; });
    window->setMenu(menu);
    std::vector<int32_t> seen;
    auto watcher = field->keySignal(KeyEvent::KeyDown, UIComponent::kBubbling)
                       .connect([&](KeyEvent& e) { seen.push_back(e.keyCode); });

    input().modifiersChanged(modifier::kControl);
    EXPECT_EQ(input().keyDown(0), KeyOutcome::Unhandled);
    EXPECT_EQ(seen, std::vector<int32_t>{0});
    EXPECT_EQ(selected, 0);
}

TEST_F(WindowInputTest, ADragIsRefusedBesideTheTargetAndAcceptedOverIt) {
    // The list comes after the first move, as native drags deliver it: allowed until then.
    const DragReply first = input().dragMove(pixel(20, 100));
    EXPECT_EQ(first.effect, DropEffect::Copy);
    EXPECT_TRUE(first.fetchFiles);
    EXPECT_FALSE(input().dragMove(pixel(30, 100)).fetchFiles);  // asked for once per drag

    // At (30,100) the pointer is left of the target, so the list's arrival gives None. A WAV file
    // still makes the target visible.
    EXPECT_EQ(input().dragFiles({"/music/Kick.wav"}).effect, DropEffect::None);
    EXPECT_EQ(target->visibility(), Visibility::Visible);
    EXPECT_EQ(input().dragMove(pixel(150, 100)).effect, DropEffect::Copy);
    EXPECT_EQ(input().dragMove(pixel(50, 100)).effect, DropEffect::None);

    // Dropping over the target copies the file, ends the drag and meta mode, and collapses the
    // target again.
    const DragReply drop = input().drop(pixel(150, 50));
    EXPECT_EQ(drop.progress, DragProgress::Dropped);
    EXPECT_EQ(drop.effect, DropEffect::Copy);
    EXPECT_EQ(dropped, std::vector<Files>{Files{"/music/Kick.wav"}});
    EXPECT_FALSE(input().dragActive());
    EXPECT_FALSE(ui->metaMode());
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
}

TEST_F(WindowInputTest, FilesNoTargetTakesAreRefusedEverywhere) {
    input().dragMove(pixel(150, 100));
    // The target accepts only WAV, so a text file keeps it collapsed and even a drop on it is
    // refused.
    EXPECT_EQ(input().dragFiles({"/notes/todo.txt"}).effect, DropEffect::None);
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
    const DragReply drop = input().drop(pixel(150, 100));
    EXPECT_EQ(drop.progress, DragProgress::Dropped);
    EXPECT_EQ(drop.effect, DropEffect::None);
    EXPECT_TRUE(dropped.empty());
}

TEST_F(WindowInputTest, TheLeaveBeforeADropIsForgottenAndALeaveOnItsOwnEndsTheDrag) {
    input().dragMove(pixel(150, 100));
    input().dragFiles({"/music/Kick.wav"});
    // A leave followed by a drop within the same turn is dropped in favour of the drop. Settling
    // afterwards therefore cancels nothing, and one drop is recorded.
    input().dragLeave();
    EXPECT_EQ(input().drop(pixel(150, 100)).progress, DragProgress::Dropped);
    input().settleDragLeave();
    EXPECT_EQ(dropped.size(), 1u);

    input().dragMove(pixel(150, 100));
    input().dragFiles({"/music/Snare.wav"});
    input().dragLeave();
    // A leave with no drop after it ends the drag only when settleDragLeave runs.
    EXPECT_TRUE(input().dragActive());  // until the turn of the loop is over
    input().settleDragLeave();
    EXPECT_FALSE(input().dragActive());
    EXPECT_FALSE(ui->metaMode());
    EXPECT_FALSE(target->hovered());
    EXPECT_EQ(dropped.size(), 1u);
}

TEST_F(WindowInputTest, ADropBeforeTheFileListWaitsForIt) {
    input().dragMove(pixel(150, 100));
    // The list has not arrived yet, so the drop waits. The list's arrival then completes the drop
    // with a copy.
    const DragReply waiting = input().drop(pixel(160, 100));
    EXPECT_EQ(waiting.progress, DragProgress::DropWaiting);
    EXPECT_FALSE(waiting.fetchFiles);  // already asked for at the first move
    const DragReply done = input().dragFiles({"/music/Kick.wav"});
    EXPECT_EQ(done.progress, DragProgress::Dropped);
    EXPECT_EQ(done.effect, DropEffect::Copy);
    EXPECT_EQ(dropped.size(), 1u);

    // An empty list finishes a waiting drop as refused, and later moves are refused too.
    input().dragMove(pixel(150, 100));
    EXPECT_EQ(input().drop(pixel(150, 100)).progress, DragProgress::DropWaiting);
    // An empty list completes the waiting drop as refused and records no files.
    const DragReply empty = input().dragFiles({});
    EXPECT_EQ(empty.progress, DragProgress::Dropped);
    EXPECT_EQ(empty.effect, DropEffect::None);
    EXPECT_EQ(dropped.size(), 1u);
}

TEST_F(WindowInputTest, AListThatComesAfterTheDragLeftIsIgnored) {
    input().dragMove(pixel(150, 100));
    input().dragLeave();
    input().settleDragLeave();
    // The drag has already ended, so the late list is reported as Gone and changes nothing.
    EXPECT_EQ(input().dragFiles({"/music/Kick.wav"}).progress, DragProgress::Gone);
    EXPECT_FALSE(ui->metaMode());
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
}

TEST_F(WindowInputTest, ADropOnATargetUnderAModalPopupIsRefused) {
    auto content = std::make_shared<UIComponent>();
    content->setFixedSize(50, 50);
    content->setHorizontalAlignment(Alignment::Center);
    content->setVerticalAlignment(Alignment::Center);
    // The popup is modal and covers the window, so the target beneath it is not reached.
    auto popup = showPopup(field, content, PopupHost::NoFadeIn, 0x80000000);
    settle();

    input().dragMove(pixel(150, 100));
    EXPECT_EQ(input().dragFiles({"/music/Kick.wav"}).effect, DropEffect::None);
    const DragReply drop = input().drop(pixel(150, 100));
    EXPECT_EQ(drop.progress, DragProgress::Dropped);
    EXPECT_EQ(drop.effect, DropEffect::None);
    EXPECT_TRUE(dropped.empty());
    // The refused drop does not close the modal popup.
    EXPECT_FALSE(popup->closing());
}

}  // namespace
}  // namespace cw::ui
