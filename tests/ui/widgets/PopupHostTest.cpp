#include <gtest/gtest.h>

#include "ui/core/FindHovered.h"
#include "ui/core/UiTestSupport.h"
#include "ui/style/Styles.h"
#include "ui/widgets/PopupHost.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

// A window of 300 x 200 with a focusable field under where the popup appears.
class PopupHostTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        root()->setFixedSize(300, 200);
        field->setFocusable(true);
        root()->addChild(field);
        content->setHorizontalAlignment(Alignment::Center);
        content->setVerticalAlignment(Alignment::Center);
        ui->validate();
        ui->setFocus(field);
    }
    std::shared_ptr<PopupHost> show(int32_t flags) {
        auto popup = showPopup(field, content, flags, 0x80000000);
        ui->validate();
        return popup;
    }
    std::shared_ptr<UIComponent> hitAt(graphics::Point p) const {
        return FindHovered(p, true).run(root());
    }
    void advance(uint32_t ms) {
        for (uint32_t end = now + ms; now < end;) {
            now = std::min(end, now + UI::kTickInterval + 1);
            ui->validate();
        }
    }

    std::shared_ptr<UIComponent> field = makeProbe(300, 200);
    std::shared_ptr<UIComponent> content = makeProbe(100, 50);
};

TEST_F(PopupHostTest, CoversTheWindowAndBlocksWhatIsUnderneath) {
    auto popup = show(0);
    EXPECT_EQ(popup->parent(), root());
    EXPECT_EQ(popup->size(), (graphics::Size{300, 200}));
    EXPECT_EQ(popup->backgroundColor(), 0x80000000u);
    EXPECT_EQ(content->position(), (graphics::Point{100, 75}));
    EXPECT_EQ(hitAt({10, 10}), popup);
    EXPECT_EQ(hitAt({150, 100}), content);
}

TEST_F(PopupHostTest, ClickThroughLeavesTheWindowUnderneathReachable) {
    show(PopupHost::ClickThrough);
    EXPECT_EQ(hitAt({10, 10}), field);
}

TEST_F(PopupHostTest, IsItsOwnFocusScopeAndGivesTheFocusBack) {
    auto popup = show(0);
    EXPECT_TRUE(popup->tabScope());
    EXPECT_EQ(ui->focused(), popup);
    popup->closePopup();
    EXPECT_EQ(ui->focused(), field);
}

TEST_F(PopupHostTest, ContentRemovingItselfClosesThePopup) {
    auto popup = show(0);
    int closed = 0;
    popup->onClosed.connect([&](PopupHost&) { ++closed; });
    content->removeFromParent();
    EXPECT_TRUE(popup->closing());
    EXPECT_FALSE(popup->receivesMouse());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hitAt({10, 10}), field);
    advance(100);
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(PopupHostTest, FadesInAndOutOver50Milliseconds) {
    auto popup = show(0);
    EXPECT_EQ(popup->layerPaint().opacity, 0);
    const float half = std::floor(0.5f * 255) / 255;
    now += 25;
    ui->validate();
    EXPECT_FLOAT_EQ(popup->layerPaint().opacity, half);
    now += 25;
    ui->validate();
    EXPECT_FALSE(popup->hasLayerPaint());
    popup->closePopup();
    now += 25;
    ui->validate();
    EXPECT_EQ(popup->parent(), root());
    EXPECT_FLOAT_EQ(popup->layerPaint().opacity, half);
    now += 25;
    ui->validate();
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(PopupHostTest, NoFadeFlagsShowAndRemoveAtOnce) {
    auto popup = show(PopupHost::NoFadeIn | PopupHost::NoFadeOut);
    EXPECT_FALSE(popup->hasLayerPaint());
    popup->closePopup();
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(content->parent(), nullptr);
}

TEST_F(PopupHostTest, ClosesOnWindowFocusLossOnlyWhenAsked) {
    auto staying = show(0);
    ui->onWindowFocusLost.emit();
    EXPECT_FALSE(staying->closing());
    staying->closePopup();
    auto leaving = show(PopupHost::CloseOnWindowFocusLost);
    ui->onWindowFocusLost.emit();
    EXPECT_TRUE(leaving->closing());
}

TEST_F(PopupHostTest, PopupRootStyleChoosesTheLayer) {
    auto layer = makeProbe(150, 100);
    root()->addChild(layer);
    root()->setStyle<styles::PopupRoot>(layer);
    ui->validate();
    auto popup = show(0);
    EXPECT_EQ(popup->parent(), layer);
    EXPECT_EQ(popup->size(), (graphics::Size{150, 100}));
}

TEST_F(PopupHostTest, AnchorOutsideAnyWindowShowsNothing) {
    EXPECT_EQ(showPopup(makeProbe(), content, 0, 0), nullptr);
}

}  // namespace
}  // namespace cw::ui
