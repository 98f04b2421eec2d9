#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Color.h"
#include "ui/core/Cursor.h"
#include "ui/style/ColorScheme.h"

namespace cw::ui {
class UIComponent;
}

// Style tags: empty types whose identity keys a style; each has one value type and a default.
namespace cw::ui::styles {

template <typename T>
struct Tag {
    using ValueType = T;
};

template <ColorScheme::Name name>
struct SchemeColorTag : Tag<graphics::Color> {
    static graphics::Color defaultValue() { return ColorScheme::instance().color(name); }
};

template <graphics::Color value>
struct FixedColorTag : Tag<graphics::Color> {
    static graphics::Color defaultValue() { return value; }
};

// Float defaults in hundredths, since floats cannot be template arguments portably.
template <int hundredths>
struct FixedFloatTag : Tag<float> {
    static float defaultValue() { return float(hundredths) / 100.0f; }
};

enum class TextWeightValue : int32_t { Light = 0, Regular = 1, Bold = 2 };

struct TextColor : FixedColorTag<0xFFFFFFFF> {};
struct TextColorHover : SchemeColorTag<ColorScheme::Handle> {};
struct TextColorLink : FixedColorTag<0> {};
struct TextSize : FixedFloatTag<1000> {};
struct TextWeight : Tag<TextWeightValue> {
    static TextWeightValue defaultValue() { return TextWeightValue::Regular; }
};
struct TextItalic : Tag<bool> {
    static bool defaultValue() { return false; }
};
struct TextTypeFace : Tag<std::string> {
    static std::string defaultValue() { return {}; }
};
struct TextLineHeight : FixedFloatTag<1300> {};
struct TextBaseLine : FixedFloatTag<1000> {};
struct TextCapLine : FixedFloatTag<300> {};
struct TextLeading : FixedFloatTag<0> {};
// A label's text as written, or turned to upper or lower case.
enum TextCaseValue : int32_t { kTextAsWritten = 0, kTextUpperCase = 1, kTextLowerCase = 2 };
struct TextCase : Tag<int32_t> {
    static int32_t defaultValue() { return kTextAsWritten; }
};
struct TextUnderline : Tag<bool> {
    static bool defaultValue() { return false; }
};
struct TextLinkUnderline : Tag<int32_t> {
    static int32_t defaultValue() { return 0; }
};

struct WindowBackgroundColor : SchemeColorTag<ColorScheme::WindowBackground> {};
struct MainBackgroundColor : SchemeColorTag<ColorScheme::MainBackground> {};
struct PanelBackgroundColor : SchemeColorTag<ColorScheme::PanelBackground> {};
struct ControlBackgroundColor : SchemeColorTag<ColorScheme::ControlBackground> {};
struct ForegroundColor : SchemeColorTag<ColorScheme::Foreground> {};
struct ActiveColor : SchemeColorTag<ColorScheme::Active> {};
struct PassiveColor : SchemeColorTag<ColorScheme::Passive> {};
struct EncoderColor : SchemeColorTag<ColorScheme::Encoder> {};
struct HandleColor : SchemeColorTag<ColorScheme::Handle> {};
struct AlertColor : SchemeColorTag<ColorScheme::Alert> {};
struct SelectionBackgroundColor : SchemeColorTag<ColorScheme::SelectionBackground> {};
struct SelectionForegroundColor : SchemeColorTag<ColorScheme::SelectionForeground> {};

struct DisabledColorMatrix : Tag<ColorMatrix> {
    static ColorMatrix defaultValue() { return ColorScheme::instance().disabledColorMatrix(); }
};

struct MouseCursor : Tag<std::shared_ptr<const Cursor>> {
    static std::shared_ptr<const Cursor> defaultValue() { return Cursor::arrow(); }
};
struct MetaModeMouseCursor : Tag<std::shared_ptr<const Cursor>> {
    static std::shared_ptr<const Cursor> defaultValue() { return Cursor::arrow(); }
};

// The component itself takes part in a meta mode of payload class P (read as a local value).
template <typename P>
struct MetaModeFilter : Tag<bool> {
    static bool defaultValue() { return false; }
};
// The component and its descendants take part in a meta mode of payload class P.
template <typename P>
struct InheritedMetaModeFilter : Tag<bool> {
    static bool defaultValue() { return false; }
};

struct PopupRoot : Tag<std::weak_ptr<UIComponent>> {
    static std::weak_ptr<UIComponent> defaultValue() { return {}; }
};
struct OwningPopupHost : Tag<std::weak_ptr<UIComponent>> {
    static std::weak_ptr<UIComponent> defaultValue() { return {}; }
};

}  // namespace cw::ui::styles
