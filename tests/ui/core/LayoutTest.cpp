/*
 * Tests component sizing and layout: fixed, minimum and maximum sizes with padding, content larger
 * than a maximum, alignment and anchors, and margins. It also covers visibility, clamping,
 * ignoring tiny moves, relaying out only what changed, and attaching and detaching. The
 * size-constraint tests use a bare UIComponent. The other tests add Probes under a 400×300 root
 * with add(), call ui->validate() to lay out, and then check positions and sizes. Probe counts its
 * layouts, which lets a test see which branches were laid out again.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;
using testing::Probe;

class LayoutTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override { root()->setFixedSize(400, 300); }
    std::shared_ptr<Probe> add(const std::shared_ptr<UIComponent>& parent,
                               std::shared_ptr<Probe> child) {
        parent->addChild(child);
        return child;
    }
};

TEST(SizeConstraints, FixedSizeWinsUntilCleared) {
    UIComponent c;
    c.setFixedSize(120, 30);
    // The fixed size overrides setSize, and after only the fixed width is cleared, the new width
    // 200 applies while the height stays at 30.
    c.setSize(200, 50);
    EXPECT_EQ(c.size(), (graphics::Size{120, 30}));
    c.clearFixedWidth();
    c.setSize(200, 50);
    EXPECT_EQ(c.size(), (graphics::Size{200, 30}));
}

TEST(SizeConstraints, MinimumPaddingAndMaximum) {
    UIComponent c;
    c.setPadding(0, 5, 0, 6);
    c.setMinimumSize(8, 4);
    c.setMaximumSize(50, 20);
    // The width cannot go below its horizontal padding, 5 + 6 = 11, which is more than the minimum
    // 8. The height takes the minimum 4.
    c.setSize(2, 2);
    EXPECT_EQ(c.size(), (graphics::Size{11, 4}));
    // The maximum limits both dimensions, giving 50×20.
    c.setSize(80, 80);
    EXPECT_EQ(c.size(), (graphics::Size{50, 20}));
}

TEST_F(LayoutTest, ContentOutgrowsMaximumUnlessClipping) {
    for (bool clips : {false, true}) {
        auto parent = add(root(), makeProbe());
        parent->setMaximumWidth(100);
        parent->setClipsChildren(clips);
        add(parent, makeProbe(300, 10));
        ui->validate();
        // Without clipping, the 300-wide child pushes the parent past its maximum of 100.
        EXPECT_EQ(parent->width(), clips ? 100 : 300) << "clips " << clips;
        // The parent is removed so that the next iteration starts with a fresh one under the root.
        parent->removeFromParent();
    }
}

TEST_F(LayoutTest, SwitchingClippingOnLaterLimitsTheSizeAgain) {
    auto parent = add(root(), makeProbe());
    parent->setMaximumWidth(100);
    add(parent, makeProbe(300, 10));
    ui->validate();
    ASSERT_EQ(parent->width(), 300);
    // Turning on clipping after layout must bring the width back to the maximum.
    parent->setClipsChildren(true);
    ui->validate();
    EXPECT_EQ(parent->width(), 100);
}

TEST_F(LayoutTest, CentredChildRoundsToWholeUnits) {
    auto parent = add(root(), makeProbe(100, 100));
    auto child = add(parent, makeProbe(51, 10));
    child->setHorizontalAlignment(Alignment::Center);
    ui->validate();
    // Centring 51 in 100 gives 24.5, which is expected as 25, and with an alignment offset of 1
    // the expected position becomes 24.
    EXPECT_EQ(child->position().x, 25);
    child->setAlignmentOffset(1, 0);
    ui->validate();
    EXPECT_EQ(child->position().x, 24);
}

TEST_F(LayoutTest, AnchorsStretchOrPinToEdges) {
    auto parent = add(root(), makeProbe(200, 100));
    parent->setPadding(4);
    auto both = add(parent, makeProbe(-1, 10));
    both->anchorLeftRight(10, 20);
    auto right = add(parent, makeProbe(30, 10));
    right->anchorRight(5);
    auto bottom = add(parent, makeProbe(30, 10));
    bottom->anchorBottom(0);
    auto filled = add(parent, makeProbe());
    filled->fill(1);
    ui->validate();
    // Padding 4 plus the left anchor 10 gives x = 14, and the width is 200 minus both paddings (8)
    // minus both anchors (30).
    EXPECT_EQ(both->position(), (graphics::Point{14, 4}));
    EXPECT_EQ(both->width(), 200 - 8 - 30);
    // Right anchoring gives 200 - padding 4 - anchor 5 - width 30 = 161.
    EXPECT_EQ(right->position().x, 200 - 4 - 5 - 30);
    EXPECT_EQ(bottom->position().y, 100 - 4 - 10);
    // fill(1) insets by 1 plus the padding of 4 on each side, giving 190×90, and sets stretch
    // alignment.
    EXPECT_EQ(filled->size(), (graphics::Size{200 - 10, 100 - 10}));
    EXPECT_EQ(filled->horizontalAlignment(), Alignment::Stretch);
}

TEST_F(LayoutTest, ContentSizeFollowsChildrenAndMargins) {
    auto parent = add(root(), makeProbe());
    parent->setPadding(1, 2, 3, 4);
    auto a = add(parent, makeProbe(50, 20));
    a->setMargins(5, 6, 7, 8);
    add(parent, makeProbe(10, 40));
    ui->validate();
    // The expected values show setMargins and setPadding take top, right, bottom, left: x =
    // padding 4 + margin 8, and y = padding 1 + margin 5.
    EXPECT_EQ(a->position(), (graphics::Point{4 + 8, 1 + 5}));
    // The width is paddings 4 + 2 plus a's margins 8 + 6 around its 50. The height comes from the
    // 40-high child plus paddings 1 + 3, since a needs only 5 + 20 + 7 = 32.
    EXPECT_EQ(parent->size(), (graphics::Size{8 + 4 + 50 + 6 + 2, 1 + 40 + 3}));
}

TEST_F(LayoutTest, CollapsedChildIsLeftOutHiddenChildKeepsItsPlace) {
    auto parent = add(root(), makeProbe());
    auto collapsed = add(parent, makeProbe(500, 500));
    collapsed->setPosition(7, 7);
    collapsed->setVisibility(Visibility::Collapsed);
    auto hidden = add(parent, makeProbe(50, 60));
    hidden->setPosition(9, 9);
    hidden->setVisibility(Visibility::Hidden);
    add(parent, makeProbe(20, 20));
    ui->validate();
    // The collapsed child is neither moved nor counted. The hidden child is laid out at the origin
    // and sizes the parent to 50×60.
    EXPECT_EQ(collapsed->position(), (graphics::Point{7, 7}));
    EXPECT_EQ(hidden->position(), (graphics::Point{0, 0}));
    EXPECT_EQ(parent->size(), (graphics::Size{50, 60}));
    // Hidden is not hit: the parent is found instead.
    ui->setMousePosition({30, 40});
    ui->updateHover();
    EXPECT_EQ(ui->hovered(), parent);
}

TEST_F(LayoutTest, ClampingKeepsChildrenInsideTheContentRectangle) {
    auto parent = add(root(), makeProbe(100, 50));
    parent->setClampsChildren(true);
    auto child = add(parent, makeProbe(30, 10));
    // A right anchor of -20 would put x at 100 + 20 - 30 = 90, and clamping pulls it back to 100 -
    // 30 = 70.
    child->anchorRight(-20);
    ui->validate();
    EXPECT_EQ(child->position().x, 70);
}

TEST_F(LayoutTest, TinyMovesAreIgnored) {
    auto child = add(root(), makeProbe(10, 10));
    child->anchorLeftTop(20, 20);
    ui->validate();
    int moves = 0;
    child->onMoved.connect([&](UIComponent&) { ++moves; });
    // A move of 0.005 is ignored, with no signal and no repaint, while a move of 0.5 is reported.
    child->setPosition(20.005f, 20);
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(ui->dirtyRegion().isEmpty());
    child->setPosition(20.5f, 20);
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(ui->dirtyRegion().isEmpty());
}

TEST_F(LayoutTest, InvalidationLaysOutOnlyTheChangedBranch) {
    auto list = add(root(), makeProbe());
    std::vector<std::shared_ptr<Probe>> rows;
    for (int i = 0; i < 5; ++i) {
        auto row = add(list, makeProbe(100, 20));
        row->setMargins(float(i) * 20, 0, 0, 0);
        rows.push_back(row);
        add(row, makeProbe(10, 10));
    }
    ui->validate();
    // The counters are reset after the first full layout so that only the next change is measured.
    for (auto& r : rows) r->layouts = 0;
    list->layouts = 0;

    // The last row grows from 20 to 30, and only that row and the list above it are laid out
    // again. The list height becomes 4 × 20 + 30.
    rows[4]->setFixedHeight(30);
    ui->validate();
    EXPECT_EQ(rows[4]->layouts, 1);
    EXPECT_GE(list->layouts, 1);
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(rows[size_t(i)]->layouts, 0) << i;
    EXPECT_EQ(list->height(), 80 + 30);

    // Nothing pending: another validation lays out nothing.
    list->layouts = rows[4]->layouts = 0;
    ui->validate();
    EXPECT_EQ(list->layouts + rows[4]->layouts, 0);
}

TEST_F(LayoutTest, NewChildGetsLaidOutWhenAttached) {
    auto parent = add(root(), makeProbe());
    ui->validate();
    auto child = makeProbe(10, 10);
    child->setMargins(0, 0, 0, 15);
    int added = -1;
    parent->onChildAdded.connect([&](UIComponent&, int index, const UIComponent::Ptr&) { added = index; });
    parent->addChild(child);
    // onChildAdded fires synchronously with the index, and the host is set before any validation.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(child->host(), ui);
    ui->validate();
    EXPECT_EQ(child->position().x, 15);
    // The parent width is the child's left margin of 15 plus its width of 10.
    EXPECT_EQ(parent->width(), 25);
    EXPECT_GE(child->layouts, 1);
}

TEST_F(LayoutTest, DetachingClearsTheHostInTheWholeSubtree) {
    auto parent = add(root(), makeProbe());
    auto child = add(parent, makeProbe());
    int detaching = 0, detached = 0;
    // Detaching passes the old host. The child keeps its parent link, since only the parent left
    // the tree.
    child->onDetachingFromHost.connect([&](UIComponent&, const std::shared_ptr<UI>& h) {
        EXPECT_EQ(h, ui);
        ++detaching;
    });
    child->onDetachedFromHost.connect([&](UIComponent&, const std::shared_ptr<UI>&) { ++detached; });
    int removedIndex = -1;
    root()->onChildRemoved.connect([&](UIComponent&, int i, const UIComponent::Ptr&) { removedIndex = i; });
    parent->removeFromParent();
    EXPECT_EQ(removedIndex, 0);
    EXPECT_EQ(child->host(), nullptr);
    EXPECT_EQ(detaching, 1);
    EXPECT_EQ(detached, 1);
    EXPECT_EQ(child->parent(), parent);
}

}  // namespace
}  // namespace cw::ui
