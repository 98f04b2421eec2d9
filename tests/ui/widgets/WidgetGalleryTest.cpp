// Buttons in each state and icon position, a scroller with its scrollbar and a popup over
// dimmed content, painted in the headless window. Checks what the eye would check and writes
// the picture to widget_gallery.png in the test's working folder.
#include <gtest/gtest.h>

#include <string>

#include "../input/InputFixture.h"
#include "platform/PixelAssertions.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/PopupHost.h"
#include "ui/widgets/SnapinScroller.h"
#include "ui/widgets/TextButton.h"

namespace cw::ui {
namespace {

using platform::testing::near;
using testing::InputFixture;

// The colours are far apart, so a pixel sample can tell which state a button was drawn in. The
// backdrop is black with alpha 0x99.
constexpr graphics::Color kButton = 0xFF2F2E2D, kHovered = 0xFF71AAFF, kClicked = 0xFFFFFFFF;
constexpr graphics::Color kBackdrop = 0x99000000;

class WidgetGalleryTest : public ::testing::Test, public InputFixture {
protected:
    WidgetGalleryTest() {
        root()->setFixedSize(600, 360);
        root()->setBackgroundColor(root()->style<styles::MainBackgroundColor>());
        root()->setStyle<TextButton::BackgroundColor>(kButton);
        root()->setStyle<TextButton::HoveredBackgroundColor>(kHovered);
        root()->setStyle<TextButton::ClickedBackgroundColor>(kClicked);
        // The toggled text uses the normal button colour, so a toggled button looks like a normal
        // one with its colours swapped.
        root()->setStyle<TextButton::ToggledTextColor>(kButton);
        root()->setStyle<styles::TextColorHover>(0xFF1C2026);

        auto column = std::make_shared<VListContainer>();
        column->setSpacing(14);
        column->setPadding(16);
        root()->addChild(column);
        column->addChild(caption(u"States"));
        // Each assignment inside the list keeps the new button in a fixture member while the row
        // is built.
        column->addChild(row({normal = button(u"Normal"), hovered = button(u"Hovered"),
                              pressed = button(u"Pressed"), toggled = button(u"Toggled"),
                              disabled = button(u"Disabled")}));
        // These states are set after the buttons are in the row; each one is verified after the
        // settle below.
        toggled->setToggled(true);
        disabled->setEnabled(false);
        column->addChild(caption(u"Icon left, right, above, below"));
        std::vector<std::shared_ptr<UIComponent>> icons;
        const char16_t* names[] = {u"Left", u"Right", u"Above", u"Below"};
        // The loop index is passed as the icon position, so the names array must follow the order
        // of those position values.
        for (int32_t position = 0; position < 4; ++position) {
            auto b = button(names[position]);
            b->setIconName("icons/download.vec");
            b->setIconPosition(position);
            icons.push_back(b);
        }
        column->addChild(row(icons));

        // The scroller is anchored 16 units from the right and bottom edges. Its content is
        // stretched to the scroller's width so the rows span it.
        scroller->setFixedSize(180, 180);
        scroller->anchorRightBottom(16, 16);
        scroller->setBackgroundColor(root()->style<styles::PanelBackgroundColor>());
        scroller->content()->anchorLeftRight(0, 0);
        auto rows = std::make_shared<VListContainer>();
        rows->setHorizontalAlignment(Alignment::Stretch);
        // Thirty padded rows are far taller than the 180-unit viewport, so the scrollbar thumb has
        // room to move. Odd rows get a faint stripe.
        for (int i = 1; i <= 30; ++i) {
            auto label = std::make_shared<Label>(u"Row " + toU16(i));
            label->setPadding(3, 8, 3, 8);
            label->setAlignment(Label::TextAlignment::Start);
            if (i % 2) label->setBackgroundColor(0x18FFFFFF);
            label->setHorizontalAlignment(Alignment::Stretch);
            rows->addChild(label);
        }
        scroller->content()->addChild(rows);
        root()->addChild(scroller);
        settle();
    }

    static std::u16string toU16(int n) {
        const std::string s = std::to_string(n);
        // The digits are ASCII, so widening each char to char16_t gives the same text.
        return std::u16string(s.begin(), s.end());
    }
    static std::shared_ptr<Label> caption(std::u16string text) {
        auto label = std::make_shared<Label>(std::move(text));
        return label;
    }
    static std::shared_ptr<TextButton> button(std::u16string text) {
        auto b = TextButton::create(std::move(text));
        b->setPadding(6, 10, 6, 10);
        b->setCornerRadius(3);
        return b;
    }
    static std::shared_ptr<HListContainer> row(
        const std::vector<std::shared_ptr<UIComponent>>& items) {
        auto r = std::make_shared<HListContainer>();
        r->setSpacing(8);
        for (const auto& item : items) r->addChild(item);
        return r;
    }
    graphics::Point centreOf(const UIComponent& c) const {
        const graphics::Rect r = c.windowBounds();
        // The centre of the window bounds is where the pointer presses a button.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A pixel of the button's background, clear of its text.
    graphics::Color backgroundPixel(const UIComponent& c) const {
        const graphics::Rect r = c.windowBounds();
        // A point 3 units in from the corner lies inside the 3-unit corner rounding and inside the
        // 6-unit top padding, so no text is sampled.
        return window->pixelAt(int(r.left) + 3, int(r.top) + 3);
    }

    std::shared_ptr<TextButton> normal, hovered, pressed, toggled, disabled;
    std::shared_ptr<SnapinScroller> scroller = SnapinScroller::create(Scroller::Vertical);
};

TEST_F(WidgetGalleryTest, ButtonsScrollerAndPopupAsTheyAreDrawn) {
    // Hovering is shown by the keyboard highlight, which looks the same; the pointer presses
    // the pressed button and stays on it.
    hovered->setKeyboardHighlight(true);
    const graphics::Point p = centreOf(*pressed);
    moveTo(p.x, p.y);
    // The pointer stays down on the pressed button for the whole test, so its clicked colour stays
    // on screen.
    press();
    // Scrolling to -120 moves the thumb away from the scroller's top, which the check on the thumb
    // below relies on.
    scroller->scrollTo(-120, false);
    settle();
    // Invalidating everything and settling again repaints the whole window, so every sampled pixel
    // shows the final state.
    window->invalidateAll();
    settle();

    EXPECT_TRUE(near(backgroundPixel(*normal), kButton));
    EXPECT_TRUE(near(backgroundPixel(*hovered), kHovered));
    EXPECT_TRUE(near(backgroundPixel(*pressed), kClicked));
    EXPECT_TRUE(near(backgroundPixel(*toggled), root()->style<styles::TextColor>()));
    // The disabled button is drawn through the disabled colour matrix, so its background differs
    // from the normal colour by more than a tolerance of 4.
    EXPECT_FALSE(near(backgroundPixel(*disabled), kButton, 4));
    const graphics::Rect thumb = scroller->scrollbar()->thumbVisual()->windowBounds();
    EXPECT_GT(thumb.top, scroller->windowBounds().top);
    // A thumb pixel is sampled before the popup opens, to compare with the dimmed pixel
    // afterwards.
    const graphics::Color underPopup = window->pixelAt(int(thumb.left) + 2, int(thumb.top) + 4);

    auto panel = std::make_shared<VListContainer>();
    panel->anchorLeftBottom(40, 24);
    panel->setPadding(20);
    panel->setSpacing(16);
    panel->setShadowSize(5);
    panel->setBackgroundColor(root()->style<styles::MainBackgroundColor>());
    panel->addChild(std::make_shared<Label>(u"Change author of 3 items"));
    panel->addChild(row({button(u"OK"), button(u"Cancel")}));
    // Click-through, so the pointer that holds the pressed button keeps hovering it.
    auto popup = showPopup(normal, panel, PopupHost::NoFadeIn | PopupHost::ClickThrough, kBackdrop);
    settle();

    // The backdrop dims everything under the popup; the popup itself is drawn undimmed.
    const graphics::Color dimmed = window->pixelAt(int(thumb.left) + 2, int(thumb.top) + 4);
    // Shifts 16, 8 and 0 pick red, green and blue. Each channel must be darker under the backdrop.
    for (int shift : {16, 8, 0})
        EXPECT_LT(int((dimmed >> shift) & 0xFF), int((underPopup >> shift) & 0xFF)) << shift;
    const graphics::Rect panelRect = panel->windowBounds();
    // A pixel inside the panel must match the main background, which shows the popup itself is not
    // dimmed.
    EXPECT_TRUE(near(window->pixelAt(int(panelRect.left) + 4, int(panelRect.top) + 4),
                     root()->style<styles::MainBackgroundColor>()));
    // Because the popup is click-through, the button held by the pointer is still pressed.
    EXPECT_TRUE(pressed->pressed());
    EXPECT_TRUE(window->writePng("widget_gallery.png"));
    // The button is released so the test does not end with the pointer held down.
    release();
}

}  // namespace
}  // namespace cw::ui
