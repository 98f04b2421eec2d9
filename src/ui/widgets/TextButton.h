#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/core/UIComponent.h"
#include "ui/input/ClickHandler.h"
#include "ui/style/Styles.h"

namespace cw::ui {

class Label;
class ListContainer;
class VectorDrawing;

// A push button with a text, an optional vector icon beside, above or below it, and colours
// for its normal, hovered, pressed and toggled states. A disabled button ignores the mouse and
// is drawn through the disabled colour matrix. Enter or Space on a focused button clicks it.
class TextButton : public UIComponent {
public:
    struct BackgroundColor : styles::FixedColorTag<0> {};
    struct HoveredBackgroundColor : styles::FixedColorTag<0> {};
    struct ClickedBackgroundColor : styles::FixedColorTag<0> {};
    struct ToggledTextColor : styles::FixedColorTag<0> {};
    struct IconScale : styles::FixedFloatTag<175> {};

    enum IconPosition : int32_t { IconLeft = 0, IconRight = 1, IconAbove = 2, IconBelow = 3 };

    static std::shared_ptr<TextButton> create(std::u16string text = {});
    explicit TextButton(std::u16string text = {});
    ~TextButton() override;

    const std::u16string& text() const { return text_; }
    void setText(std::u16string text);
    // The embedded drawing's name, e.g. "icons/drag.vec"; empty for none.
    const std::string& iconName() const { return iconName_; }
    void setIconName(std::string name);
    // The icon slot's fixed size; -1 leaves an axis to the drawing.
    graphics::Size iconSize() const { return iconSize_; }
    void setIconSize(float width, float height);
    int32_t iconPosition() const { return iconPosition_; }
    void setIconPosition(int32_t position);
    bool iconTinted() const { return iconTinted_; }
    void setIconTinted(bool tinted);
    bool toggled() const { return toggled_; }
    void setToggled(bool toggled);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // With it set, the button is focusable exactly while it is enabled.
    bool focusableWhenEnabled() const { return focusableWhenEnabled_; }
    void setFocusableWhenEnabled(bool b);
    // The icon's colour; 0 takes the label's text colour.
    graphics::Color iconColour() const { return colourOverride_; }
    void setIconColour(graphics::Color colour);
    bool keyboardHighlight() const { return keyboardHighlight_; }
    void setKeyboardHighlight(bool b);
    // The look of a panel's main action: rounded, filled with the active colour of `palette`
    // (the handle colour under the pointer and while pressed), text in its control background.
    void setAccentStyle(const UIComponent& palette);

    bool hovered() const { return clickHandler_.hovered(); }
    bool pressed() const { return clickHandler_.pressed(); }
    bool highlighted() const { return hovered() || keyboardHighlight_; }

    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<ListContainer>& innerRow() const { return row_; }
    const Ptr& iconSlot() const { return iconSlot_; }
    const std::shared_ptr<VectorDrawing>& iconDrawing() const { return icon_; }

    // Carries the button and the (possibly synthetic) releasing event.
    ClickHandler::Signal& clicked() { return clickHandler_.onClick; }

    void propertiesChanged(const Keys& keys) override;

protected:
    std::u16string accessibleDefaultName() const override { return text_; }

private:
    void build();
    void refreshLayout();
    void refreshColours();
    void keyPressed(KeyEvent& event);
    // A click as Enter or Space gives it, from the middle of the button.
    void clickSynthetically(int32_t modifiers);

    bool enabled_ = true;
    bool focusableWhenEnabled_ = false;
    std::u16string text_;
    std::string iconName_;
    graphics::Size iconSize_{-1, -1};
    int32_t iconPosition_ = IconLeft;
    bool iconTinted_ = true;
    bool toggled_ = false;
    graphics::Color colourOverride_ = 0;
    bool keyboardHighlight_ = false;
    std::shared_ptr<ListContainer> row_;
    Ptr iconSlot_;
    std::shared_ptr<VectorDrawing> icon_;
    std::shared_ptr<Label> label_;
    std::string loadedIcon_;
    // Set from a press until its release, so focus taken by a click is not keyboard focus.
    bool pressFocus_ = false;
    ClickHandler clickHandler_;
    std::vector<base::ScopedConnection> connections_;
};

}  // namespace cw::ui
