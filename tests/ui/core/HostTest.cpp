/*
 * Tests the UI host: its construction, the cap on validation passes, UI and DPI scaling, tick
 * spacing, update requests, window-size and repaint reporting, and components that outlive the
 * host. It also checks UIWindow's default behaviour. HostFixture supplies ui, root() and a clock
 * value now. Tests advance now before validate() to make ticks happen.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/core/UIWindow.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

class HostTest : public ::testing::Test, public HostFixture {};

// Changes its own fixed width on every validation, so layout never settles.
class Restless : public UIComponent {
public:
    void propertiesChanged(const Keys& keys) override {
        UIComponent::propertiesChanged(keys);
        ++passes;
        // Every pass changes the width again and so invalidates it again, which means validation
        // never settles.
        setFixedWidth(width() + 1);
    }
    int passes = 0;
};

TEST_F(HostTest, ConstructionValidatesAFixedRoot) {
    EXPECT_EQ(root()->size(), (graphics::Size{100, 100}));
    EXPECT_FALSE(ui->validationNeeded());
    EXPECT_EQ(root()->host(), ui);
    EXPECT_EQ(ui->pixelSize(), (graphics::Size{100, 100}));
}

TEST_F(HostTest, SelfInvalidatingLayoutStopsAfter150Passes) {
    auto restless = std::make_shared<Restless>();
    root()->addChild(restless);
    ui->validate();
    // One validate stops after kMaxValidationPasses with validation still needed, and the next
    // validate runs another full batch.
    EXPECT_EQ(restless->passes, UI::kMaxValidationPasses);
    EXPECT_TRUE(ui->validationNeeded());
    ui->validate();
    EXPECT_EQ(restless->passes, 2 * UI::kMaxValidationPasses);
}

TEST_F(HostTest, ScaleChangeKeepsTheMouseAtItsDevicePosition) {
    ui->setMousePosition({40, 60});
    int uiScaleChanges = 0, scaleChanges = 0;
    ui->onUiScaleChanged.connect([&] { ++uiScaleChanges; });
    ui->onScaleChanged.connect([&] { ++scaleChanges; });
    ui->setUiScale(2);
    // Doubling the scale halves logical coordinates, so the mouse keeps its device position:
    // (40,60) becomes (20,30).
    EXPECT_EQ(ui->mousePosition(), (graphics::Point{20, 30}));
    // A change of 1e-12 counts as no change, so uiScaleChanges stays at 1.
    ui->setUiScale(2 + 1e-12f);
    EXPECT_EQ(uiScaleChanges, 1);
    ui->setDpiScale(1.5f);
    // The effective scale is UI scale times DPI scale, 2 × 1.5 = 3, and each of the two changes
    // fires onScaleChanged.
    EXPECT_FLOAT_EQ(ui->scale(), 3);
    EXPECT_EQ(scaleChanges, 2);
    ui->validate();
    // The 100×100 root at scale 3 gives 300×300 pixels.
    EXPECT_EQ(ui->pixelSize(), (graphics::Size{300, 300}));
}

TEST_F(HostTest, TicksAreAtLeast16MillisecondsApart) {
    int ticks = 0;
    ui->onTick.connect([&] { ++ticks; });
    // At +17 the gap passes 16 and tick 1 happens. At +10 the gap is only 10, so nothing happens.
    // At +7 the gap since tick 1 is 17, so tick 2 happens and frameTime reports 0.017 s.
    now += 17;
    ui->validate();
    now += 10;
    ui->validate();
    EXPECT_EQ(ticks, 1);
    now += 7;
    ui->validate();
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(ui->frameTime(), 0.017f);
}

TEST_F(HostTest, UpdateRequestLastsOneTickAndSkipsDeadComponents) {
    auto c = makeProbe();
    int updates = 0;
    c->onUpdate.connect([&](UIComponent&) { ++updates; });
    root()->addChild(c);
    // The two requests merge into one update, and gone's request is skipped because gone is
    // destroyed before any tick.
    c->requestUpdate();
    c->requestUpdate();
    auto gone = makeProbe();
    root()->addChild(gone);
    gone->requestUpdate();
    gone->removeFromParent();
    gone.reset();
    now += 20;
    ui->validate();
    now += 20;
    ui->validate();
    // One update across two ticks shows that a request lasts only one tick.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(c->updateRequested());
}

TEST_F(HostTest, TinyRootSizeChangesAreNotReported) {
    int changes = 0;
    ui->onWindowSizeChanged.connect([&](graphics::Size) { ++changes; });
    // A width change of 1e-6 is too small to report.
    root()->setFixedSize(100.000001f, 100);
    ui->validate();
    EXPECT_EQ(changes, 0);
    root()->setFixedSize(120, 100);
    ui->validate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ui->pixelBounds(), (graphics::IRect{0, 0, 120, 100}));
}

TEST_F(HostTest, DirtyRectanglesAreRoundedOutwardAndReportedOnce) {
    ui->setUiScale(1.5f);
    ui->validate();
    std::vector<graphics::IRect> reported;
    ui->onRepaintNeeded.connect([&](const graphics::Region& r) { reported.push_back(r.bounds()); });
    int requests = 0;
    ui->onValidationRequested.connect([&] { ++requests; });
    // At scale 1.5 the rect 1.1..2.1 covers 1.65..3.15 device pixels and is rounded outward to
    // 1..4. The first invalidation also requests validation once.
    ui->invalidateRect({1.1f, 1.1f, 2.1f, 2.1f});
    EXPECT_EQ(requests, 1);
    ui->validate();
    // The second validate reports nothing further, so the rectangle is reported only once.
    ui->validate();
    EXPECT_EQ(reported, (std::vector<graphics::IRect>{{1, 1, 4, 4}}));
}

TEST_F(HostTest, DestroyedHostLeavesComponentsWorking) {
    auto c = makeProbe();
    root()->addChild(c);
    ui.reset();
    EXPECT_EQ(c->host(), nullptr);
    // After the host is gone, these calls still run and the component's scale falls back to 1.
    c->setSize(10, 10);
    c->repaint();
    c->requestUpdate();
    EXPECT_EQ(c->scale(), 1.0f);
}

TEST(UIWindowBase, DefaultsAreHarmlessAndCloseRequestDestroys) {
    struct CountingWindow : UIWindow {
        void destroy() override { ++destroyed; }
        int destroyed = 0;
    };
    auto w = std::make_shared<CountingWindow>();
    EXPECT_FALSE(w->setTitle(u"x"));
    EXPECT_TRUE(w->showOpenDialog({}).empty());
    EXPECT_EQ(w->restoredClientSize(), (graphics::Size{-1, -1}));
    // The first close request destroys the window by default, and after destroy-on-close is turned
    // off the second request does not.
    w->onCloseRequested.emit(*w);
    w->setDestroyOnClose(false);
    w->onCloseRequested.emit(*w);
    EXPECT_EQ(w->destroyed, 1);
}

}  // namespace
}  // namespace cw::ui
