#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "graphics/Color.h"
#include "graphics/ColorMatrix.h"
#include "ui/style/StyleCollection.h"

namespace cw::ui {

using graphics::ColorMatrix;

// The program-wide named colours, read once at start-up from "colors.conf".
class ColorScheme {
public:
    enum Name {
        WindowBackground,
        MainBackground,
        PanelBackground,
        ControlBackground,
        Foreground,
        GroupForeground,
        GroupBackground,
        Text,
        Knob,
        UnimportantText,
        Passive,
        Active,
        Modulation,
        AudioRateModulation,
        AuxModulation,
        ModulationBackground,
        Alert,
        Encoder,
        Handle,
        Mute,
        Solo,
        Left,
        Right,
        Mid,
        Side,
        SelectionBackground,
        SelectionForeground,
        GridMinor,
        GridMajor,
        DisabledTint,
        Count
    };

    // The file's key of each colour, in reading order.
    static std::string_view key(Name name);
    static graphics::Color builtInColor(Name name);

    // The scheme every widget reads; built-in defaults until load() is called.
    static ColorScheme& instance();

    ColorScheme();

    // Reads "colors.conf" from dataFolder. A missing file or a JSON syntax error leaves every
    // colour at its default; a malformed value leaves just that colour at its default.
    void load(const std::filesystem::path& dataFolder);

    graphics::Color color(Name name) const { return colors_[name]; }
    const ColorMatrix& disabledColorMatrix() const { return disabledMatrix_; }
    // The styles put on every window root.
    const StyleCollection& startupStyles() const;

private:
    std::array<graphics::Color, Count> colors_{};
    ColorMatrix disabledMatrix_{};
    // Built on first use: its values start from the tag defaults, which read the scheme.
    mutable std::optional<StyleCollection> startupStyles_;
};

// Loads the program's colour scheme from dataFolder/"colors.conf" (once, at start-up).
void loadColorScheme(const std::filesystem::path& dataFolder);

// One value of "colors.conf": "hsl h s l" or a hexadecimal number; nothing when malformed.
std::optional<graphics::Color> parseSchemeColor(std::string_view text);

// Hue (turns), saturation and linear luminance to an opaque colour of that luminance.
graphics::Color lumaPreservingHsl(float hue, float saturation, float luminance);

// Draws a colour as its luminance tinted by `tint`, plus half of `background` weighted by alpha.
ColorMatrix disabledColorMatrix(graphics::Color tint, graphics::Color background);

}  // namespace cw::ui
