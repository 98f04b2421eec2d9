// How the main window fills and follows its size: the content's background to the bottom, the
// empty bank's hint centred in the free room, and a window made smaller after it was enlarged.
#include <gtest/gtest.h>

#include <cmath>

#include "MainWindowHarness.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/GridHeader.h"
#include "mainwindow/MainWindowBuilder.h"
#include "ui/input/FileDropTarget.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/Scrollbar.h"

namespace cw::mainwindow {
namespace {

class WindowLayoutTest : public testing::MainWindowHarness {
protected:
    void resize(float width, float height) {
        host->root()->setSize(width, height);
        settle();
        settle();
    }
    graphics::Color pixel(float x, float y) {
        const float k = host->scale();
        return window->pixelAt(int(x * k), int(y * k));
    }
};

TEST_F(WindowLayoutTest, TheContentBackgroundReachesTheBottomAtEverySize) {
    const graphics::Size sizes[] = {{1120, 630}, {1600, 1000}, kMinimumWindowSize};
    for (const graphics::Size size : sizes) {
        SCOPED_TRACE(size.width);
        resize(size.width, size.height);
        const graphics::Color control = main->style<ui::styles::ControlBackgroundColor>();
        // Just above the bottom of the scrolling area (the status line lies under it), away
        // from the scrollbar on the right.
        const float bottom = main->scroller()->windowBounds().bottom;
        EXPECT_EQ(pixel(size.width / 3, bottom - 2), control);
        EXPECT_GE(main->scrolledList()->windowBounds().bottom, bottom);
    }
}

TEST_F(WindowLayoutTest, TheEmptyBanksHintIsCentredInTheRoomUnderTheGrid) {
    const graphics::Size sizes[] = {{1120, 630}, {1600, 1000}};
    for (const graphics::Size size : sizes) {
        SCOPED_TRACE(size.width);
        resize(size.width, size.height);
        const graphics::Rect hint = main->dropHint()->windowBounds();
        const float roomTop = main->grid()->windowBounds().bottom;
        // The hint's room ends 50 units above the bottom of the scrolling area.
        const float roomBottom = main->scroller()->windowBounds().bottom - 50;
        EXPECT_NEAR((hint.top + hint.bottom) / 2, (roomTop + roomBottom) / 2, 1);
        EXPECT_NEAR((hint.left + hint.right) / 2, size.width / 2, 8);
    }
}

TEST_F(WindowLayoutTest, TheDropTargetsIconTakesTheHighlightWithItsTextAndIsCentred) {
    const auto loose = content("drop/one.wav", wav());
    const auto& target = *main->dropTarget();
    const float x = 500, y = 400;
    ASSERT_TRUE(window->dragEnter({loose}, x, y));
    settle();
    ASSERT_TRUE(window->dragMove(x + 10, y + 10));
    settle();
    ASSERT_TRUE(target.hovered());
    const graphics::Color highlight = target.style<ui::styles::ActiveColor>();
    EXPECT_EQ(target.hintLabel()->style<ui::styles::TextColor>(), highlight);
    EXPECT_EQ(target.icon()->overrideColor(), highlight);
    // Only the icon and the text stand in the hint row, centred in the target.
    EXPECT_EQ(target.hintRow()->children().size(), 2u);
    const graphics::Rect row = target.hintRow()->windowBounds();
    const graphics::Rect all = target.windowBounds();
    EXPECT_NEAR((row.top + row.bottom) / 2, (all.top + all.bottom) / 2, 1);
    EXPECT_NEAR((row.left + row.right) / 2, (all.left + all.right) / 2, 1);
    window->dragLeave();
}

TEST_F(WindowLayoutTest, AWindowMadeSmallerAfterEnlargingLaysTheColumnsOutAgain) {
    content("kit/kick.wav", wav());
    controller->addPath(filesFolder() / "kit");
    settle();
    resize(1600, 900);
    // Down to the smallest window: every column still fits, the stretching Description too.
    const float width = kMinimumWindowSize.width;
    resize(width, 600);
    const auto& header = main->grid()->header();
    const graphics::Rect lastColumn = header->children().back()->windowBounds();
    EXPECT_LE(main->grid()->windowBounds().right, width);
    EXPECT_LE(header->windowBounds().right, width);
    EXPECT_LE(lastColumn.right, width);
    EXPECT_GT(lastColumn.left, 0);
    const graphics::Rect description =
        header->children().at(ContentItemGridModel::Description)->windowBounds();
    EXPECT_GE(description.right - description.left, 40);
    const auto& bar = main->scroller()->scrollbar();
    EXPECT_LE(bar->windowBounds().right, width);
    EXPECT_GT(bar->windowBounds().left, width - 50);
    EXPECT_EQ(main->scrolledList()->windowBounds().right, main->scroller()->windowBounds().right);
}

}  // namespace
}  // namespace cw::mainwindow
