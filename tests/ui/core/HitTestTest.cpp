/*
 * Tests hit testing with FindHovered and tab-order collection with CollectTabItems on small trees
 * under a 300×200 root. place() anchors a Probe of the given size at a position inside a parent.
 * After ui->validate() lays out the tree, at() runs FindHovered with the hoverable filter from the
 * root. It returns the deepest component hit, or null for points outside the root.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/core/CollectTabItems.h"
#include "ui/core/FindHovered.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

class HitTestTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override { root()->setFixedSize(300, 200); }
    std::shared_ptr<UIComponent> at(float x, float y) {
        // Passing true applies the hoverable filter, which honours setReceivesMouse and
        // setChildrenReceiveMouse.
        return FindHovered({x, y}, true).run(root());
    }
    std::shared_ptr<UIComponent> place(const std::shared_ptr<UIComponent>& parent, float x, float y,
                                       float w, float h) {
        auto c = makeProbe(w, h);
        c->anchorLeftTop(x, y);
        parent->addChild(c);
        return c;
    }
};

TEST_F(HitTestTest, LaterSiblingWinsWhereSiblingsOverlap) {
    auto first = place(root(), 10, 10, 50, 50);
    auto second = place(root(), 40, 40, 50, 50);
    ui->validate();
    EXPECT_EQ(at(45, 45), second);
    EXPECT_EQ(at(15, 15), first);
    // A point inside the root but outside every child hits the root itself, and a point outside
    // the root hits nothing.
    EXPECT_EQ(at(250, 150), root());
    EXPECT_EQ(at(-1, 5), nullptr);
}

TEST_F(HitTestTest, RectanglesAreHalfOpen) {
    auto c = place(root(), 10, 10, 20, 20);
    ui->validate();
    EXPECT_EQ(at(10, 10), c);
    EXPECT_EQ(at(29.9f, 29.9f), c);
    // x = 30 is the right edge, 10 + 20, and it is excluded.
    EXPECT_EQ(at(30, 15), root());
}

TEST_F(HitTestTest, ButtonKeepsTheMouseFromItsLabel) {
    auto button = place(root(), 10, 10, 100, 30);
    auto label = place(button, 5, 5, 50, 20);
    ui->validate();
    EXPECT_EQ(at(20, 20), label);
    button->setChildrenReceiveMouse(false);
    EXPECT_EQ(at(20, 20), button);
    // Without the hoverable filter the label is still found.
    EXPECT_EQ(FindHovered({20, 20}, false).run(root()), label);
}

TEST_F(HitTestTest, ComponentsThatIgnoreTheMousePassItToTheirParent) {
    auto panel = place(root(), 10, 10, 100, 100);
    auto label = place(panel, 0, 0, 50, 20);
    label->setReceivesMouse(false);
    ui->validate();
    EXPECT_EQ(at(20, 15), panel);
}

TEST_F(HitTestTest, HitRectReplacesTheComponentRectangle) {
    auto c = place(root(), 10, 10, 20, 20);
    // The local hit rect from -5 to 25 extends the 20×20 component by 5 on each side, so root
    // point (7,7), which is local (-3,-3), hits it.
    c->setHitRect({-5, -5, 25, 25});
    ui->validate();
    EXPECT_EQ(at(7, 7), c);
}

TEST_F(HitTestTest, ShadowWidensPaintingButNotHitting) {
    auto c = place(root(), 20, 20, 40, 30);
    c->setShadowSize(4);
    ui->validate();
    // A shadow of 4 widens the local bounds on every side, from 0..40 × 0..30 to -4..44 × -4..34.
    EXPECT_EQ(c->visualBounds(), (graphics::Rect{-4, -4, 44, 34}));
    EXPECT_EQ(root()->visualBounds(), (graphics::Rect{0, 0, 300, 200}));
    // x = 62 lies inside the shadow, which ends at 60 + 4, but the hit still goes to the root.
    EXPECT_EQ(at(62, 40), root());
    ui->validate();
    ASSERT_TRUE(ui->dirtyRegion().isEmpty());
    c->setBackgroundColor(0xFF102030);
    // The dirty area is the visual bounds in root coordinates: 20 - 4 = 16 to 60 + 4 = 64 across,
    // and 16 to 50 + 4 = 54 down.
    EXPECT_EQ(ui->dirtyRegion().bounds(), (graphics::IRect{16, 16, 64, 54}));
}

TEST_F(HitTestTest, HoveredFollowsLayoutAndHostSignalsChanges) {
    auto c = place(root(), 10, 10, 20, 20);
    ui->validate();
    std::vector<std::shared_ptr<UIComponent>> seen;
    ui->onHoveredChanged.connect([&](const std::shared_ptr<UIComponent>& h) { seen.push_back(h); });
    ui->setMousePosition({15, 15});
    ui->validate();  // nothing pending: hover is updated on the next tick or event
    // Hover is recomputed explicitly here, since setMousePosition and an idle validate leave it
    // unchanged.
    ui->updateHover();
    EXPECT_EQ(ui->hovered(), c);
    c->anchorLeftTop(100, 100);
    // Advancing the clock by 20 lets a tick happen, and during the tick hover follows the moved
    // component back to the root.
    now += 20;
    ui->validate();
    ui->validate();
    EXPECT_EQ(ui->hovered(), root());
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<UIComponent>>{c, root()}));
}

TEST_F(HitTestTest, TabItemsAreFocusableAndVisibleInListOrder) {
    auto a = place(root(), 0, 0, 10, 10);
    auto group = place(root(), 0, 0, 10, 10);
    auto b = place(group, 0, 0, 10, 10);
    auto c = place(root(), 0, 0, 10, 10);
    for (auto& x : {a, b, c}) x->setFocusable(true);
    // Tab order follows tree order into group, and hiding group takes b out along with it.
    EXPECT_EQ(CollectTabItems().run(root()), (std::vector<std::shared_ptr<UIComponent>>{a, b, c}));
    group->setVisible(false);
    EXPECT_EQ(CollectTabItems().run(root()), (std::vector<std::shared_ptr<UIComponent>>{a, c}));
}

}  // namespace
}  // namespace cw::ui
