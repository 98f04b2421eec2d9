/*
 * Checks how list containers lay out children along one axis: spacing, padding, margins, collapsed
 * children, stretching along the main axis and alignment on the cross axis. Each test builds a
 * list under a 400 x 300 root from probe children of given sizes, validates once, then compares
 * positions and sizes. Children that should get their width from stretching are created with a
 * width of -1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/core/UiTestSupport.h"
#include "ui/widgets/ListContainer.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

class ListContainerTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override { root()->setFixedSize(400, 300); }

    template <typename List>
    std::shared_ptr<List> addList() {
        auto list = std::make_shared<List>();
        root()->addChild(list);
        return list;
    }
    // Adds a probe of the given size to list and returns it, so the test can check where it was
    // placed.
    std::shared_ptr<UIComponent> addChild(const std::shared_ptr<UIComponent>& list, float w,
                                          float h) {
        auto child = makeProbe(w, h);
        list->addChild(child);
        return child;
    }
};

TEST_F(ListContainerTest, SpacingIsSkippedBeforeAnEmptyChild) {
    auto list = addList<VListContainer>();
    list->setSpacing(10);
    auto a = addChild(list, 50, 20);
    auto empty = addChild(list, 50, 0);
    auto b = addChild(list, 50, 30);
    ui->validate();
    // a fills 0 to 20. The empty child gets no spacing before it and sits at 20. b follows after
    // the spacing at 30, making the list 20 + 0 + 10 + 30 = 60 high.
    EXPECT_EQ(a->position().y, 0);
    EXPECT_EQ(empty->position().y, 20);
    EXPECT_EQ(b->position().y, 30);
    EXPECT_EQ(list->size(), (graphics::Size{50, 60}));
}

TEST_F(ListContainerTest, StretchingChildrenShareTheRestInWholeUnits) {
    struct Case {
        float width;
        std::vector<float> expected;
    };
    // After the fixed 100-unit child, the rest (11, 10 or 13 units) is split into whole units with
    // any odd unit going to the first child: 11 gives 6 and 5, and 13 gives 7 and 6.
    for (const Case& c : {Case{111, {6, 5}}, Case{110, {5, 5}}, Case{113, {7, 6}}}) {
        auto list = addList<HListContainer>();
        list->setFixedWidth(c.width);
        addChild(list, 100, 10);
        std::vector<std::shared_ptr<UIComponent>> stretching;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            auto s = addChild(list, -1, 10);
            s->setHorizontalAlignment(Alignment::Stretch);
            stretching.push_back(s);
        }
        ui->validate();
        float x = 100;
        for (size_t i = 0; i < stretching.size(); ++i) {
            EXPECT_EQ(stretching[i]->width(), c.expected[i]) << c.width << " child " << i;
            EXPECT_EQ(stretching[i]->position().x, x) << c.width << " child " << i;
            x += c.expected[i];
        }
        // Removed so each case lays out a new list on its own.
        list->removeFromParent();
    }
}

TEST_F(ListContainerTest, CollapsedChildrenTakeNoPlaceAndPaddingFramesTheContent) {
    auto list = addList<HListContainer>();
    list->setSpacing(4);
    list->setPadding(2, 3, 5, 7);
    auto a = addChild(list, 10, 10);
    auto gone = addChild(list, 10, 10);
    gone->setVisibility(Visibility::Collapsed);
    auto b = addChild(list, 10, 16);
    b->setMargins(0, 0, 0, 1);
    ui->validate();
    // The positions show that padding runs top 2, right 3, bottom 5, left 7, and margins follow
    // the same order. The collapsed child adds neither width nor spacing.
    EXPECT_EQ(a->position(), (graphics::Point{7, 2}));
    EXPECT_EQ(b->position(), (graphics::Point{7 + 10 + 4 + 1, 2}));
    // 7 + 10 + 4 + (1 + 10) + 3 wide, 2 + 16 + 5 high.
    EXPECT_EQ(list->size(), (graphics::Size{35, 23}));
}

TEST_F(ListContainerTest, ChildrenAreAlignedOnTheCrossAxis) {
    auto list = addList<VListContainer>();
    list->setFixedWidth(100);
    auto centred = addChild(list, 40, 10);
    centred->setHorizontalAlignment(Alignment::Center);
    auto stretched = addChild(list, -1, 10);
    stretched->setHorizontalAlignment(Alignment::Stretch);
    auto end = addChild(list, 30, 10);
    end->setHorizontalAlignment(Alignment::End);
    ui->validate();
    // Centred in 100 gives (100 - 40) / 2 = 30, and End gives 100 - 30 = 70.
    EXPECT_EQ(centred->position().x, 30);
    EXPECT_EQ(stretched->width(), 100);
    EXPECT_EQ(end->position().x, 70);
}

TEST_F(ListContainerTest, SpacingAndOrientationChangesLayOutAgain) {
    auto list = addList<HListContainer>();
    auto a = addChild(list, 10, 10);
    auto b = addChild(list, 10, 10);
    ui->validate();
    EXPECT_EQ(b->position(), (graphics::Point{10, 0}));
    list->setSpacing(5);
    ui->validate();
    EXPECT_EQ(b->position(), (graphics::Point{15, 0}));
    list->setOrientation(ListContainer::Vertical);
    ui->validate();
    // After the orientation change, the spacing of 5 applies vertically: the list is 10 wide and
    // 10 + 5 + 10 = 25 high.
    EXPECT_EQ(b->position(), (graphics::Point{0, 15}));
    EXPECT_EQ(list->size(), (graphics::Size{10, 25}));
}

}  // namespace
}  // namespace cw::ui
