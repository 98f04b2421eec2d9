// Scrolling redraws only what comes into view: rows already shown are moved as cached pixels.
#include <gtest/gtest.h>

#include <vector>

#include "../input/InputFixture.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {
namespace {

using testing::InputFixture;

// 100 rows of 20 units make content 2000 units high.
constexpr int kRows = 100;
constexpr float kRowHeight = 20;

class ScrollingRepaintTest : public ::testing::Test, public InputFixture {
protected:
    ScrollingRepaintTest() {
        scroller->fill(0);
        scroller->content()->anchorLeftRight(0, 0);
        auto list = std::make_shared<VListContainer>();
        list->setHorizontalAlignment(Alignment::Stretch);
        for (int i = 0; i < kRows; ++i) {
            auto row = std::make_shared<UIComponent>();
            row->setFixedHeight(kRowHeight);
            row->setHorizontalAlignment(Alignment::Stretch);
            row->setBackgroundColor(i % 2 ? 0xFF2F2E2D : 0xFF4E4C4A);
            // Cached rendering lets a row that is already drawn be moved as pixels. The paint
            // counter below rises only when a row is really repainted.
            row->setCachedRendering(true);
            row->onPaint.connect(
                [this, i](UIComponent&, graphics::Canvas&) { ++paints[size_t(i)]; });
            list->addChild(row);
        }
        scroller->content()->addChild(list);
        root()->addChild(scroller);
        settle();
    }
    std::vector<int> paintedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < kRows; ++i)
            if (paints[size_t(i)] > 0) rows.push_back(i);
        return rows;
    }

    std::shared_ptr<SnapinScroller> scroller = SnapinScroller::create(Scroller::Vertical);
    std::vector<int> paints = std::vector<int>(kRows, 0);
};

TEST_F(ScrollingRepaintTest, OneNotchPaintsOnlyTheRowsThatComeIntoView) {
    // Right after setup, the viewport of 200 holds 200 / 20 = 10 rows, and only those have been
    // painted.
    EXPECT_EQ(paintedRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The counts are cleared so that only repaints caused by scrolling are left.
    std::fill(paints.begin(), paints.end(), 0);
    moveTo(100, 100);
    EXPECT_TRUE(ui->wheel(0, -1));
    // Four frames of just over one tick each are enough for the notch's animation to finish, as
    // the position check that follows confirms.
    for (int frame = 0; frame < 4; ++frame) advance(UI::kTickInterval + 1);
    EXPECT_EQ(scroller->content()->position().y, -50);
    // The viewport of 200 now shows 50 to 250: rows 10, 11 and 12 are new, each drawn once.
    EXPECT_EQ(paintedRows(), (std::vector<int>{10, 11, 12}));
    // Each new row is painted exactly once, even though it came into view over several frames.
    for (int row : {10, 11, 12}) EXPECT_EQ(paints[size_t(row)], 1) << row;
}

}  // namespace
}  // namespace cw::ui
