/*
 * Tests the component tree: insertion and the indexes reported for it, reparenting, and bulk
 * removal and replacement of children. It also covers ownership on destruction, upward delivery of
 * custom events, coordinate transforms, and children created in a constructor. Tests connect to
 * onChildAdded and onChildRemoved to record what the tree reports, then check parent(), host() and
 * children().
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

class TreeTest : public ::testing::Test, public HostFixture {};

TEST_F(TreeTest, InsertReportsTheIndexAsPassed) {
    auto parent = makeProbe();
    root()->addChild(parent);
    std::vector<int> indexes;
    parent->onChildAdded.connect([&](UIComponent&, int i, const UIComponent::Ptr&) { indexes.push_back(i); });
    auto a = makeProbe(), b = makeProbe(), c = makeProbe();
    parent->addChild(a);
    parent->insertChild(0, b);
    // The index is reported exactly as passed, even 99, while the child itself is placed at the
    // end.
    parent->insertChild(99, c);
    EXPECT_EQ(indexes, (std::vector<int>{0, 0, 99}));
    EXPECT_EQ(parent->children(), (std::vector<UIComponent::Ptr>{b, a, c}));
}

TEST_F(TreeTest, MovingAChildTakesItFromItsOldParent) {
    auto first = makeProbe(), second = makeProbe(), child = makeProbe();
    root()->addChild(first);
    root()->addChild(second);
    first->addChild(child);
    // Adding child to second takes it from first without any explicit removal.
    second->addChild(child);
    EXPECT_TRUE(first->children().empty());
    EXPECT_EQ(child->parent(), second);
}

TEST_F(TreeTest, RemoveAllChildrenDetachesWithoutRemovalSignals) {
    auto parent = makeProbe();
    root()->addChild(parent);
    auto a = makeProbe(), b = makeProbe();
    parent->addChild(a);
    parent->addChild(b);
    int removed = 0;
    parent->onChildRemoved.connect([&](UIComponent&, int, const UIComponent::Ptr&) { ++removed; });
    // No onChildRemoved signal fires, yet the parent and host links are still cleared.
    parent->removeAllChildren();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->host(), nullptr);
}

TEST_F(TreeTest, SetChildrenMovesKeptChildrenAndOnlyAddsOrRemovesTheOthers) {
    auto parent = makeProbe(), elsewhere = makeProbe();
    root()->addChild(parent);
    root()->addChild(elsewhere);
    auto a = makeProbe(), b = makeProbe(), c = makeProbe(), d = makeProbe();
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    elsewhere->addChild(d);
    std::vector<UIComponent*> added, removed;
    parent->onChildAdded.connect([&](UIComponent&, int, const UIComponent::Ptr& x) { added.push_back(x.get()); });
    parent->onChildRemoved.connect([&](UIComponent&, int, const UIComponent::Ptr& x) { removed.push_back(x.get()); });

    // c and a stay (reordered), b goes, d comes from its other parent; repeats and nulls are
    // left out.
    parent->setChildren({c, nullptr, d, a, c});
    EXPECT_EQ(parent->children(), (std::vector<UIComponent::Ptr>{c, d, a}));
    EXPECT_EQ(added, (std::vector<UIComponent*>{d.get()}));
    EXPECT_EQ(removed, (std::vector<UIComponent*>{b.get()}));
    // b, which setChildren dropped, loses its parent and host, and d is taken away from elsewhere.
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->host(), nullptr);
    EXPECT_EQ(d->parent(), parent);
    EXPECT_TRUE(elsewhere->children().empty());
    EXPECT_EQ(a->host(), ui);
}

TEST_F(TreeTest, DestroyingAParentReleasesItsChildren) {
    auto parent = makeProbe();
    std::weak_ptr<UIComponent> child;
    {
        auto c = makeProbe();
        parent->addChild(c);
        child = c;
    }
    parent.reset();
    // The parent was the child's only owner, so releasing the parent frees the child.
    EXPECT_TRUE(child.expired());
}

struct ModalModeEvent : UIEvent {};

TEST_F(TreeTest, CustomEventsTravelUpUntilHandled) {
    auto outer = makeProbe(), inner = makeProbe(), leaf = makeProbe();
    root()->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    std::vector<UIComponent*> seen;
    auto record = [&](UIEvent& e) { seen.push_back(e.current.get()); };
    leaf->customEventSignal(typeid(ModalModeEvent)).connect(record);
    inner->customEventSignal(typeid(ModalModeEvent)).connect([&](UIEvent& e) {
        record(e);
        // Marking the event handled stops its travel upward, so outer never sees it.
        e.handled = true;
    });
    outer->customEventSignal(typeid(ModalModeEvent)).connect(record);
    ModalModeEvent event;
    leaf->sendCustomEventUpwards(event);
    EXPECT_EQ(seen, (std::vector<UIComponent*>{leaf.get(), inner.get()}));
}

TEST_F(TreeTest, WindowBoundsFollowPositionsAndTransforms) {
    auto outer = makeProbe(100, 100), inner = makeProbe(10, 20);
    root()->addChild(outer);
    outer->addChild(inner);
    outer->anchorLeftTop(30, 40);
    inner->anchorLeftTop(5, 6);
    ui->validate();
    // Window bounds add both offsets: the origin is 30 + 5, 40 + 6, and the far corner is 35 + 10,
    // 46 + 20.
    EXPECT_EQ(inner->windowBounds(), (graphics::Rect{35, 46, 45, 66}));
    // toLocal subtracts those offsets, giving (40 - 35, 50 - 46).
    EXPECT_EQ(inner->toLocal({40, 50}), (graphics::Point{5, 4}));
    outer->setTransform(graphics::Matrix::scale(2, 2));
    // Scaling outer by 2 doubles inner's offset and size inside it: 30 + 10 = 40, 40 + 12 = 52, 40
    // + 20 = 60 and 52 + 40 = 92.
    EXPECT_EQ(inner->windowBounds(), (graphics::Rect{40, 52, 60, 92}));
    EXPECT_EQ(outer->visualBounds(), (graphics::Rect{0, 0, 200, 200}));
}

}  // namespace
}  // namespace cw::ui

namespace cw::ui {
namespace {

// Builds its own child before anyone owns it.
class Composite : public UIComponent {
public:
    // addChild runs before any shared_ptr owns this component, so inner learns its parent and host
    // only when composite is added to a tree.
    Composite() : inner(std::make_shared<UIComponent>()) { addChild(inner); }
    std::shared_ptr<UIComponent> inner;
};

TEST(ChildrenAddedInAConstructor, LearnTheirParentAndHostWhenTheOwnerIsAdded) {
    // The host is created directly here with a callback that returns 0.
    auto ui = UI::create([] { return 0u; });
    auto composite = std::make_shared<Composite>();
    EXPECT_EQ(composite->children().size(), 1u);
    ui->root()->addChild(composite);
    EXPECT_EQ(composite->inner->parent(), composite);
    EXPECT_EQ(composite->inner->host(), ui);
    composite->removeFromParent();
    // Removing composite keeps inner's parent link and clears its host.
    EXPECT_EQ(composite->inner->parent(), composite);
    EXPECT_EQ(composite->inner->host(), nullptr);
}

}  // namespace
}  // namespace cw::ui
