/*
 * Builds a push button from a list container holding an icon slot, which wraps a vector drawing,
 * and a label. Its colours follow the click handler's hover and press state, the keyboard
 * highlight and the toggled state. Setters go through setProperty and call refreshLayout or
 * refreshColours only when the value changed. Clicks come from the ClickHandler, attached when the
 * button first joins a host, or from clickSynthetically for Enter, Space and the accessible click
 * action; both paths emit the same onClick signal. Style changes arrive through propertiesChanged.
 */
#include "ui/widgets/TextButton.h"

#include <cmath>

#include "ui/core/Cursor.h"
#include "ui/input/KeyCodes.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/text/Label.h"
#include "ui/widgets/ListContainer.h"

namespace cw::ui {

namespace {

// Icons are drawn for a line height of 27 units.
constexpr float kIconDesignLineHeight = 27;

// True for the positions that stack the icon and text in a column.
bool iconOnAxisOfText(int32_t position) {
    return position == TextButton::IconAbove || position == TextButton::IconBelow;
}

}  // namespace

TextButton::TextButton(std::u16string text)
    : text_(std::move(text)),
      row_(std::make_shared<HListContainer>()),
      iconSlot_(std::make_shared<UIComponent>()),
      icon_(std::make_shared<VectorDrawing>()),
      label_(std::make_shared<Label>()) {}

std::shared_ptr<TextButton> TextButton::create(std::u16string text) {
    auto button = std::make_shared<TextButton>(std::move(text));
    button->build();
    return button;
}

void TextButton::build() {
    // With children ignoring the mouse, every hover and press targets the button itself, which is
    // what the click handler watches.
    setChildrenReceiveMouse(false);
    setStyle<styles::MouseCursor>(Cursor::get(Cursor::Shape::Hand));
    row_->setHorizontalAlignment(Alignment::Stretch);
    row_->setVerticalAlignment(Alignment::Stretch);
    row_->setReceivesMouse(false);
    iconSlot_->setReceivesMouse(false);
    icon_->setReceivesMouse(false);
    icon_->setHorizontalAlignment(Alignment::Center);
    icon_->setVerticalAlignment(Alignment::Center);
    iconSlot_->addChild(icon_);
    label_->setReceivesMouse(false);
    label_->setVerticalAlignment(Alignment::Center);
    // The button speaks for its label and icon.
    label_->setAccessibleRole(AccessibleRole::None);
    icon_->setAccessibleRole(AccessibleRole::None);
    setAccessibleRole(AccessibleRole::PushButton);
    // The accessible action is ignored while disabled and carries no modifiers.
    addAccessibleAction(u"click", [this] {
        if (enabled_) clickSynthetically(0);
    });
    addChild(row_);
    refreshLayout();
    refreshColours();

    connections_.emplace_back(
        onAttachedToHost.connect([this](UIComponent&, const std::shared_ptr<UI>&) {
            // Attaches only the first time; later host attachments keep the existing target.
            if (!clickHandler_.target()) clickHandler_.attach(shared_from_this());
        }));
    auto refresh = [this](UIComponent&, MouseEvent&) { refreshColours(); };
    connections_.emplace_back(clickHandler_.onHoverChanged.connect(refresh));
    connections_.emplace_back(clickHandler_.onPressedChanged.connect(refresh));
    connections_.emplace_back(
        keySignal(KeyEvent::KeyDown, kBubbling).connect([this](KeyEvent& e) { keyPressed(e); }));
    // Capturing-phase listeners see every press and release aimed at the button or its children.
    connections_.emplace_back(
        pointerSignal(MouseEvent::ButtonDown, kCapturing).connect([this](MouseEvent&) {
            pressFocus_ = true;
        }));
    connections_.emplace_back(
        pointerSignal(MouseEvent::ButtonUp, kCapturing).connect([this](MouseEvent&) {
            pressFocus_ = false;
        }));
    connections_.emplace_back(
        focusSignal(FocusEvent::Gained, kBubbling).connect([this](FocusEvent& e) {
            // Only focus that arrives outside a press, such as by keyboard, shows the highlight;
            // focus events from descendants are ignored.
            if (e.target.get() == this) setKeyboardHighlight(!pressFocus_);
        }));
    connections_.emplace_back(
        focusSignal(FocusEvent::Lost, kBubbling).connect([this](FocusEvent& e) {
            if (e.target.get() == this) setKeyboardHighlight(false);
        }));
}

TextButton::~TextButton() = default;

void TextButton::setText(std::u16string text) {
    // An unchanged text leaves the layout and accessible name alone.
    if (!setProperty(text_, std::move(text))) return;
    refreshLayout();
    notifyAccessible(AccessibleChange::Name);
}

void TextButton::setIconName(std::string name) {
    if (setProperty(iconName_, std::move(name))) refreshLayout();
}

void TextButton::setIconSize(float width, float height) {
    if (setProperty(iconSize_, graphics::Size{width, height})) refreshLayout();
}

void TextButton::setIconPosition(int32_t position) {
    if (setProperty(iconPosition_, position)) refreshLayout();
}

void TextButton::setIconTinted(bool tinted) {
    if (setProperty(iconTinted_, tinted)) refreshColours();
}

void TextButton::setToggled(bool toggled) {
    if (!setProperty(toggled_, toggled)) return;
    refreshColours();
    // The first real change of toggled switches the role to ToggleButton, and setToggled never
    // restores PushButton.
    setAccessibleRole(AccessibleRole::ToggleButton);
    setAccessibleState(kAccessibleCheckable, true);
    setAccessibleState(kAccessibleChecked, toggled_);
}

void TextButton::setIconColour(graphics::Color colour) {
    if (setProperty(colourOverride_, colour)) refreshColours();
}

void TextButton::setKeyboardHighlight(bool b) {
    if (setProperty(keyboardHighlight_, b)) refreshColours();
}

void TextButton::setEnabled(bool enabled) {
    if (!setProperty(enabled_, enabled)) return;
    setAccessibleState(kAccessibleEnabled, enabled_);
    // A disabled button stops receiving the mouse and loses focusability only while
    // focusableWhenEnabled is set.
    setReceivesMouse(enabled_);
    if (focusableWhenEnabled_) setFocusable(enabled_);
    if (enabled_)
        clearLayerPaint();
    else
        setLayerPaint(graphics::LayerPaint{1.0f, style<styles::DisabledColorMatrix>()});
}

void TextButton::setFocusableWhenEnabled(bool b) {
    if (!setProperty(focusableWhenEnabled_, b)) return;
    // Clearing the flag leaves focusability as it currently is.
    if (b) setFocusable(enabled_);
}

void TextButton::keyPressed(KeyEvent& event) {
    // Only unhandled, still-propagating key events aimed at the button itself count, not those
    // from a focused descendant.
    if (!enabled_ || event.handled || !event.propagates || event.target.get() != this) return;
    if (event.keyCode != key::kEnter && event.keyCode != key::kSpace) return;
    event.handled = true;
    clickSynthetically(event.modifiers);
}

void TextButton::clickSynthetically(int32_t modifiers) {
    MouseEvent click;
    click.type = MouseEvent::ButtonUp;
    click.button = MouseEvent::Button::Left;
    click.pointerSource = MouseEvent::PointerSource::Synthesized;
    click.target = click.current = shared_from_this();
    // Window coordinates for position, the button's own for localPosition, both at its centre.
    click.position = toWindow({width() / 2, height() / 2});
    click.localPosition = {width() / 2, height() / 2};
    click.modifiers = modifiers;
    clickHandler_.onClick.emit(*this, click);
}

void TextButton::refreshLayout() {
    const float iconScale = style<IconScale>();
    // The scale grows with the line height: line height 18 with icon scale 1 gives 18 / 27 ≈ 0.67;
    // spacing for icon scale 1.5 is ceil(4.5) = 5.
    icon_->setDrawScale(iconScale * style<styles::TextLineHeight>() / kIconDesignLineHeight);
    row_->setSpacing(std::ceil(iconScale * 3));

    label_->setText(text_);
    label_->setVisibility(text_.empty() ? Visibility::Collapsed : Visibility::Visible);

    // The drawing is reloaded only when the name differs from the last one loaded; an empty name
    // installs an empty drawing.
    if (iconName_ != loadedIcon_) {
        if (iconName_.empty())
            icon_->setDrawing(Drawing());
        else
            icon_->loadDrawing(iconName_);
        loadedIcon_ = iconName_;
    }
    // The slot is collapsed only with no icon and both axes -1, so a fixed size keeps its space
    // even without an icon.
    const bool noSlot = iconName_.empty() && iconSize_.width == -1 && iconSize_.height == -1;
    iconSlot_->setVisibility(noSlot ? Visibility::Collapsed : Visibility::Visible);
    iconSlot_->setFixedSize(iconSize_.width, iconSize_.height);

    const bool stacked = iconOnAxisOfText(iconPosition_);
    row_->setOrientation(stacked ? ListContainer::Vertical : ListContainer::Horizontal);
    iconSlot_->setHorizontalAlignment(stacked ? Alignment::Center : Alignment::Start);
    iconSlot_->setVerticalAlignment(stacked ? Alignment::Start : Alignment::Center);
    label_->setHorizontalAlignment(stacked ? Alignment::Center : Alignment::Start);

    const bool iconFirst = iconPosition_ == IconLeft || iconPosition_ == IconAbove;
    const auto& kids = row_->children();
    const Ptr first = iconFirst ? iconSlot_ : Ptr(label_);
    const Ptr second = iconFirst ? Ptr(label_) : iconSlot_;
    // Children are re-added only when their order differs, so ordinary refreshes leave the row
    // untouched.
    if (kids.size() != 2 || kids[0] != first || kids[1] != second) {
        row_->removeAllChildren();
        row_->addChild(first);
        row_->addChild(second);
    }
}

void TextButton::refreshColours() {
    const graphics::Color hoverText = style<styles::TextColorHover>();
    graphics::Color labelColour = style<styles::TextColor>();
    // Toggled wins over highlight: its background is the button's text colour and its label takes
    // the hover colour or ToggledTextColor.
    if (toggled_) {
        labelColour = highlighted() ? hoverText : style<ToggledTextColor>();
        label_->setStyle<styles::TextColor>(labelColour);
        setBackgroundColor(style<styles::TextColor>());
    } else if (highlighted()) {
        labelColour = hoverText;
        label_->setStyle<styles::TextColor>(labelColour);
        setBackgroundColor(pressed() ? style<ClickedBackgroundColor>()
                                     : style<HoveredBackgroundColor>());
    } else {
        // Dropping the label's override lets it inherit the text colour again; labelColour keeps
        // the button's TextColor for the icon.
        label_->clearStyle<styles::TextColor>();
        setBackgroundColor(style<BackgroundColor>());
    }
    icon_->setOverrideColorEnabled(iconTinted_);
    // A zero override follows the label colour chosen above.
    icon_->setOverrideColor(colourOverride_ != 0 ? colourOverride_ : labelColour);
}

void TextButton::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    for (PropertyKey key : keys) {
        if (key == typeKey<IconScale>() || key == typeKey<styles::TextLineHeight>())
            refreshLayout();
        if (key == styleCollectionKey()) refreshColours();
        // A new disabled matrix is applied at once only while disabled; setEnabled(false) picks it
        // up otherwise.
        if (key == typeKey<styles::DisabledColorMatrix>() && !enabled_)
            setLayerPaint(graphics::LayerPaint{1.0f, style<styles::DisabledColorMatrix>()});
    }
}

void TextButton::setAccentStyle(const UIComponent& palette) {
    // Hovered and clicked share the palette's handle colour, and the text does not change under
    // the pointer.
    setCornerRadius(3);
    setStyle<BackgroundColor>(palette.style<styles::ActiveColor>());
    setStyle<HoveredBackgroundColor>(palette.style<styles::HandleColor>());
    setStyle<ClickedBackgroundColor>(palette.style<styles::HandleColor>());
    setStyle<styles::TextColor>(palette.style<styles::ControlBackgroundColor>());
    setStyle<styles::TextColorHover>(palette.style<styles::ControlBackgroundColor>());
}

}  // namespace cw::ui
