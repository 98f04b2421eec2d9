// File drags over a window with a drop target, driven the way the window's drop handling does:
// begin the drag, report moves (clearing overTarget before each), release button 0, end.
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "base/TemporaryFolder.h"
#include "platform/PixelAssertions.h"
#include "ui/input/FileDropTarget.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"

namespace cw::ui {
namespace {

using testing::InputFixture;
using DragPayload = FileDragDropMetaModePayload;
using Files = std::vector<std::filesystem::path>;

class FileDropTargetTest : public ::testing::Test, public InputFixture {
protected:
    // Tests below treat points below 20 on either axis as outside the target, for example (5,5)
    // and (10,100), and treat (60,60) and (100,100) as inside it.
    FileDropTargetTest() {
        target = FileDropTarget::create();
        target->setAcceptedExtensions({u"wav"});
        target->fill(20);
        root()->addChild(target);
        settle();
        target->onFilesDropped.connect(
            [this](const std::shared_ptr<DragPayload>& p) { dropped.push_back(p); });
    }

    // The payload goes to the UI first. One move is then reported so that acceptance and hover are
    // worked out for the start point.
    std::shared_ptr<DragPayload> beginDrag(Files files, graphics::Point at) {
        auto payload = std::make_shared<DragPayload>();
        payload->files = std::move(files);
        ui->beginFileDrag(payload);
        dragOver(*payload, at);
        return payload;
    }
    // One move of the drag; true when the window would answer "copy".
    bool dragOver(DragPayload& payload, graphics::Point at) {
        // Clearing overTarget first means the value read after this move reflects this move only,
        // not a true value left over from an earlier position.
        payload.overTarget = false;
        moveTo(at.x, at.y);
        // The copy answer is read from the event handling itself, before settle runs validation
        // and repaint.
        const bool copy = payload.accepted && payload.overTarget;
        settle();
        return copy;
    }
    void drop(DragPayload& payload, graphics::Point at) {
        payload.overTarget = false;
        moveTo(at.x, at.y);
        // The drop is the left button's release at the final position. endMetaMode then closes the
        // drag whether or not a target took the files.
        release(MouseEvent::Button::Left);
        ui->endMetaMode();
        settle();
    }

    std::shared_ptr<FileDropTarget> target;
    std::vector<std::shared_ptr<DragPayload>> dropped;
};

TEST_F(FileDropTargetTest, AWavTargetTakesAWavFileDroppedOnIt) {
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
    auto payload = beginDrag({"/music/Kick.WAV"}, {5, 5});
    EXPECT_TRUE(payload->accepted);
    EXPECT_EQ(target->visibility(), Visibility::Visible);
    EXPECT_FALSE(payload->overTarget);  // (5, 5) is outside the target

    // (100,100) is inside the target and the payload was accepted, so the window answers copy;
    // (10,100) lies left of the target's edge at 20, so it does not.
    EXPECT_TRUE(dragOver(*payload, {100, 100}));
    EXPECT_EQ(ui->hovered(), target);  // the hint row does not take the pointer
    EXPECT_FALSE(dragOver(*payload, {10, 100}));
    EXPECT_TRUE(dragOver(*payload, {60, 60}));

    drop(*payload, {60, 60});
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], payload);
    // Once the drag ends, the target collapses again.
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
    EXPECT_EQ(ui->metaMode(), nullptr);
}

TEST_F(FileDropTargetTest, ARefusedDragLeavesTheTargetCollapsedAndDropsNothing) {
    // readme.txt does not match wav, so the target stays collapsed and even a drag over its middle
    // gets no copy answer.
    auto payload = beginDrag({"/notes/readme.txt"}, {100, 100});
    EXPECT_FALSE(payload->accepted);
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
    EXPECT_FALSE(dragOver(*payload, {100, 100}));
    drop(*payload, {100, 100});
    EXPECT_TRUE(dropped.empty());
}

TEST_F(FileDropTargetTest, ADragThatLeavesTheWindowEndsWithoutADrop) {
    auto payload = beginDrag({"/music/a.wav"}, {100, 100});
    EXPECT_TRUE(payload->overTarget);
    // overTarget is cleared as it is before each move. The pointer then leaves the window and the
    // drag ends without a release, so nothing is dropped.
    payload->overTarget = false;
    ui->pointerLeave();
    ui->endMetaMode();
    settle();
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(target->visibility(), Visibility::Collapsed);
    EXPECT_FALSE(target->hovered());
}

TEST(FileDropTargetAccepts, FilesFoldersAndCounts) {
    cw::testing::TemporaryFolder folder;
    const auto dir = folder / "Loops.wav";  // a folder, whatever its name says
    std::filesystem::create_directory(dir);
    struct Case {
        const char* name;
        std::vector<std::u16string> extensions;
        bool folders;
        bool multiple;
        Files files;
        bool accepted;
    };
    // Extensions compare without regard to case and ignore a leading dot, and a name with no dot
    // has no extension even when the name is wav. With multiple allowed, one acceptable file is
    // enough, and an empty file list is refused. An empty extension list accepts any file but not
    // a folder, while allowing folders accepts one whatever its extension.
    const Case cases[] = {
        {"matching extension", {u"wav"}, false, false, {"a.wav"}, true},
        {"upper-case extension", {u"wav"}, false, false, {"B.WAV"}, true},
        {"extensions given with dot and capitals", {u".WaV"}, false, false, {"b.wav"}, true},
        {"other extension", {u"wav"}, false, false, {"notes.txt"}, false},
        {"no extension", {u"wav"}, false, false, {"wav"}, false},
        {"empty list", {}, false, true, {}, false},
        {"two files, single only", {u"wav"}, false, false, {"a.wav", "b.wav"}, false},
        {"two files, one acceptable", {u"wav"}, false, true, {"a.txt", "b.wav"}, true},
        {"any file", {}, false, false, {"x.bin"}, true},
        {"folder refused", {u"wav"}, false, false, {dir}, false},
        {"folder accepted", {u"flac"}, true, false, {dir}, true},
        {"any file, but folders refused", {}, false, false, {dir}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh target, so the settings of one case cannot carry into the next.
        auto t = FileDropTarget::create();
        t->setAcceptedExtensions(c.extensions);
        t->setAcceptsFolders(c.folders);
        t->setAcceptsMultiple(c.multiple);
        EXPECT_EQ(t->accepts(c.files), c.accepted);
    }
}

TEST_F(FileDropTargetTest, TheDashesRunOnTheHostClockOnlyWhileHovered) {
    auto payload = beginDrag({"/music/a.wav"}, {5, 5});
    // Before the pointer is over the target, time passes without moving the animation phase.
    advance(100);
    EXPECT_EQ(target->animationPhase(), 0);
    // idle is sampled at x 21, just inside the target's left edge at 20, while nothing is hovered.
    const graphics::Color idle = window->pixelAt(21, 30);

    dragOver(*payload, {100, 100});
    EXPECT_TRUE(target->hovered());
    EXPECT_EQ(target->style<styles::TextColor>(), target->style<styles::ActiveColor>());
    advance(50);
    // While the target is hovered, the phase grows by one for every 100 ms of host time: 50 ms
    // gives 0.5, and 250 ms more gives 3.0.
    EXPECT_FLOAT_EQ(target->animationPhase(), 0.5f);
    advance(250);
    EXPECT_FLOAT_EQ(target->animationPhase(), 3.0f);
    EXPECT_NE(window->pixelAt(21, 30), idle);  // the border took the highlight colour

    dragOver(*payload, {5, 5});
    EXPECT_FALSE(target->hovered());
    advance(100);
    // After the pointer leaves, another 100 ms leaves the phase at 3.0, so the phase holds rather
    // than resetting.
    EXPECT_FLOAT_EQ(target->animationPhase(), 3.0f);
    drop(*payload, {5, 5});
}

// A list of file names with a drop target over it, hovered by a drag of one WAV file. The PNG
// is left in the test's working folder for a look.
TEST(FileDropTargetLook, VeilHintAndRunningBorderOverContent) {
    InputFixture f;
    f.root()->setFixedSize(320, 200);
    f.root()->bindBackgroundColor<styles::WindowBackgroundColor>();
    const char16_t* names[] = {u"Kick 01.wav",    u"Snare Tight.wav", u"Hat Open 3.flac",
                               u"Pad Choir.aiff", u"Sub Drop.wav",    u"Loop 120 bpm.wav"};
    // The rows start at y 14 and step by 28, so the six labels sit at 14, 42, 70, 98, 126 and 154.
    float y = 14;
    for (const char16_t* name : names) {
        auto row = std::make_shared<Label>(name);
        row->anchorLeftTop(24, y);
        f.root()->addChild(row);
        y += 28;
    }
    auto target = FileDropTarget::create();
    target->setHint("icons/download.vec", u"Drop WAV files to add them");
    target->setAcceptedExtensions({u"wav"});
    // The checks below treat x 5 as outside the target and x 300 and (160,150) as inside it.
    target->fill(10);
    f.root()->addChild(target);
    f.settle();

    auto payload = std::make_shared<DragPayload>();
    payload->files = {"/music/Kick 02.WAV"};
    f.ui->beginFileDrag(payload);
    f.moveTo(160, 150);
    // Two steps of 30 ms while hovered give a phase of 0.6, which matches one unit per 100 ms.
    f.advance(30);
    f.advance(30);
    ASSERT_TRUE(target->hovered());
    EXPECT_FLOAT_EQ(target->animationPhase(), 0.6f);

    const graphics::Color active = target->style<styles::ActiveColor>();
    const graphics::Color background = f.root()->style<styles::WindowBackgroundColor>();
    // veiled scales each 8-bit channel by 128/255, rounds and forces alpha to opaque: a channel of
    // 200 gives 200 * 128 / 255 + 0.5 = 100.9, which is stored as 100.
    auto veiled = [](graphics::Color c) {
        auto half = [&](int shift) {
            return uint32_t(((c >> shift) & 0xFF) * 128 / 255.0 + 0.5) << shift;
        };
        return 0xFF000000 | half(16) | half(8) | half(0);
    };
    using platform::testing::near;
    // At x 5, outside the target, the background is drawn unchanged. At x 300 it must match the
    // veiled colour within 2 per channel, which allows for rounding in the blend.
    EXPECT_TRUE(near(f.window->pixelAt(5, 100), background));
    EXPECT_TRUE(near(f.window->pixelAt(300, 100), veiled(background), 2));
    EXPECT_TRUE(near(f.window->pixelAt(160, 12), active, 2));  // a dash of the top border
    EXPECT_EQ(target->icon()->overrideColor(), active);
    // Somewhere in the hint row the tinted icon shows.
    const graphics::Rect hint = target->hintRow()->windowBounds();
    int iconPixels = 0;
    // This counts hint-row pixels within 8 of the active colour. More than 20 shows that the
    // tinted icon was drawn, without pinning down its exact shape.
    for (int x = int(hint.left); x < int(hint.right); ++x)
        for (int yy = int(hint.top); yy < int(hint.bottom); ++yy)
            iconPixels += near(f.window->pixelAt(x, yy), active, 8) ? 1 : 0;
    EXPECT_GT(iconPixels, 20);
    EXPECT_TRUE(f.window->writePng("file_drop_target.png"));

    // Once the pointer leaves, the border and the icon fall back to the text colour.
    f.moveTo(5, 5);
    // settle applies the hover change before the icon's colour is read.
    f.settle();
    EXPECT_EQ(target->icon()->overrideColor(), target->style<styles::TextColor>());
    f.ui->endMetaMode();
}

}  // namespace
}  // namespace cw::ui
