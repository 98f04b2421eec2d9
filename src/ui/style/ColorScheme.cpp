/*
 * Holds the program's named colours: built-in defaults from kEntries, optionally replaced by
 * values from a colors.conf JSON file, plus a colour matrix for disabled controls and a lazily
 * built style collection. load resets to the defaults, applies the file's keys, recomputes the
 * matrix and drops the cached styles, so startupStyles rebuilds them from the new colours. Colour
 * text is either hex or "hsl h s l", the latter converted by a model that keeps the requested
 * luma.
 */
#include "ui/style/ColorScheme.h"

#include <algorithm>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/style/Styles.h"

namespace cw::ui {

namespace {

struct SchemeEntry {
    std::string_view key;
    graphics::Color color;
};

// Indexed by ColorScheme::Name, so the order must follow that enumeration; the key is also the
// JSON key in colors.conf.
constexpr std::array<SchemeEntry, ColorScheme::Count> kEntries{{
    {"window_background", 0xFF1C2026},
    {"main_background", 0xFF4E4C4A},
    {"panel_background", 0xFF2F2E2D},
    {"control_background", 0xFF232323},
    {"foreground", 0xFF8E8A87},
    {"group_foreground", 0xFF53514F},
    {"group_background", 0xFF434240},
    {"text", 0xFFBDBDBD},
    {"knob", 0xFF323131},
    {"unimportant_text", 0xFF898786},
    {"passive", 0xFF696969},
    {"active", 0xFF71AAFF},
    {"modulation", 0xFFF78D57},
    {"audio_rate_modulation", 0xFF7EC161},
    {"aux_modulation", 0xFFDFCB55},
    {"modulation_background", 0xFF262626},
    {"alert", 0xFFBF312E},
    {"encoder", 0xFF64615F},
    {"handle", 0xFFCACACA},
    {"mute", 0xFFFF8584},
    {"solo", 0xFF61BD54},
    {"left", 0xFF61B264},
    {"right", 0xFFB460AE},
    {"mid", 0xFF437DDD},
    {"side", 0xFFD79E4F},
    {"selection_background", 0xFF314D75},
    {"selection_foreground", 0xFFEEEEEE},
    {"grid_minor", 0xFF2B2B2B},
    {"grid_major", 0xFF414141},
    {"disabled_tint", 0xFF888888},
}};

constexpr std::string_view kWhitespace = " \t\r\n\f\v";

// A string of only whitespace gives an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kWhitespace) - first + 1);
}

// The leading decimal number of a part, like strtof but independent of the C locale.
std::optional<float> leadingFloat(std::string_view part) {
    // from_chars rejects a leading '+', so it is removed first: "+0.5" gives 0.5. Trailing text is
    // ignored, so "0.5x" also gives 0.5.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc{} || end == part.data()) return std::nullopt;
    return value;
}

std::optional<graphics::Color> parseHsl(std::string_view rest) {
    std::vector<std::string_view> parts;
    // Splits on single spaces and drops empty parts, so "0.6  0.5 0.4" still yields exactly the
    // three parts required.
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        auto part = trim(rest.substr(0, space));
        if (!part.empty()) parts.push_back(part);
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    if (parts.size() != 3) return std::nullopt;
    std::array<float, 3> numbers{};
    for (size_t i = 0; i < 3; ++i) {
        auto number = leadingFloat(parts[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return lumaPreservingHsl(numbers[0], numbers[1], numbers[2]);
}

std::optional<graphics::Color> parseHex(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // strtol accepts leading whitespace and an optional "0x" and stops at the first non-hex
    // character. "FF8800" gives 0xFF8800, returned as 0xFFFF8800.
    const long value = std::strtol(begin, &end, 16);
    // Values outside the int32 range are refused, so "FFFFFFFF" is rejected while "7F123456" gives
    // 0xFF123456.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return graphics::Color(uint32_t(int32_t(value)) | 0xFF000000u);
}

// Rec. 709 luma weights on linear channels.
float luma(const std::array<float, 3>& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

uint32_t encodeChannel(float c) {
    // Gamma-encodes with an exponent of about 1/2.2 and rounds: 0.5 becomes 0.7297 × 255 + 0.5 =
    // 186.57, which truncates to 186.
    const float encoded = std::pow(std::max(c, 0.0f), 0.45454544f) * 255.0f + 0.5f;
    return uint32_t(std::clamp(encoded, 0.0f, 255.0f));
}

}  // namespace

std::string_view ColorScheme::key(Name name) { return kEntries[name].key; }
graphics::Color ColorScheme::builtInColor(Name name) { return kEntries[name].color; }

ColorScheme& ColorScheme::instance() {
    // A function-local static, constructed once on first use; that initialisation is thread-safe.
    static ColorScheme scheme;
    return scheme;
}

ColorScheme::ColorScheme() {
    for (size_t i = 0; i < Count; ++i) colors_[i] = kEntries[i].color;
    // The matrix depends on two scheme colours, so load recomputes it after changing them.
    disabledMatrix_ = ui::disabledColorMatrix(colors_[DisabledTint], colors_[MainBackground]);
}

void ColorScheme::load(const std::filesystem::path& dataFolder) {
    // Resetting first makes keys missing from this file fall back to the defaults rather than to
    // values from an earlier load.
    for (size_t i = 0; i < Count; ++i) colors_[i] = kEntries[i].color;
    boost::property_tree::ptree tree;
    std::ifstream in(dataFolder / "colors.conf", std::ios::binary);
    // A missing file or invalid JSON leaves every colour at its default.
    bool readable = bool(in);
    if (readable) {
        try {
            boost::property_tree::read_json(in, tree);
        } catch (const boost::property_tree::ptree_error&) {
            readable = false;
        }
    }
    if (readable) {
        for (size_t i = 0; i < Count; ++i) {
            auto node = tree.get_child_optional(
                boost::property_tree::ptree::path_type(std::string(kEntries[i].key), '\0'));
            // Empty values are skipped, and values that fail to parse leave the default in place.
            if (!node || node->data().empty()) continue;
            if (auto color = parseSchemeColor(node->data())) colors_[i] = *color;
        }
    }
    disabledMatrix_ = ui::disabledColorMatrix(colors_[DisabledTint], colors_[MainBackground]);
    // The cached styles captured the old colours, so they are dropped and rebuilt on the next
    // startupStyles call.
    startupStyles_.reset();
}

const StyleCollection& ColorScheme::startupStyles() const {
    // Built on the first call after construction or load, then reused.
    if (startupStyles_) return *startupStyles_;
    using namespace styles;
    startupStyles_ = StyleCollection()
                         .with<TextTypeFace>("Sans")
                         .with<TextSize>(12.0f)
                         .with<TextBaseLine>(12.0f)
                         .with<TextCapLine>(4.0f)
                         .with<TextLineHeight>(15.0f)
                         .with<ForegroundColor>(colors_[Foreground])
                         .with<TextColor>(colors_[Text])
                         .with<WindowBackgroundColor>(colors_[WindowBackground])
                         .with<MainBackgroundColor>(colors_[MainBackground])
                         .with<PanelBackgroundColor>(colors_[PanelBackground])
                         .with<ControlBackgroundColor>(colors_[ControlBackground])
                         .with<ActiveColor>(colors_[Active])
                         .with<PassiveColor>(colors_[Passive])
                         .with<EncoderColor>(colors_[Encoder])
                         .with<HandleColor>(colors_[Handle])
                         .with<AlertColor>(colors_[Alert])
                         .with<DisabledColorMatrix>(disabledMatrix_);
    return *startupStyles_;
}

void loadColorScheme(const std::filesystem::path& dataFolder) {
    ColorScheme::instance().load(dataFolder);
}

std::optional<graphics::Color> parseSchemeColor(std::string_view text) {
    constexpr std::string_view hslPrefix = "hsl ";
    // The prefix is case-sensitive and needs exactly one space after "hsl".
    if (text.starts_with(hslPrefix)) return parseHsl(text.substr(hslPrefix.size()));
    return parseHex(std::string(text));
}

// Hue is in turns: red, green and blue are offset by 0, 2/3 and 1/3, and each gets a triangle wave
// that is 1 near its centre and 0 beyond 1/3 away. Saturation blends toward white. The channels
// are then scaled to the requested luma; if one exceeds 1, all are normalised and blended toward
// white to recover the remaining luma. Hue 0, saturation 1, luminance 0.5: (1,0,0) scales to
// (2.35,0,0), normalises to (1,0,0), then blends to (1,0.365,0.365), which encodes as 0xFFFFA1A1.
graphics::Color lumaPreservingHsl(float hue, float saturation, float luminance) {
    constexpr std::array<float, 3> offsets{0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    std::array<float, 3> c{};
    for (size_t i = 0; i < 3; ++i) {
        const float h = hue + offsets[i];
        const float d = h - std::floor(h + 0.5f);
        c[i] = std::clamp(2.0f - std::fabs(6.0f * d), 0.0f, 1.0f);
        c[i] = (c[i] - 1.0f) * saturation + 1.0f;
    }
    const float y = luma(c);
    // The zero-luma guard avoids a division by zero.
    for (auto& v : c) v = y > 0.0f ? v * luminance / y : 0.0f;
    const float m = std::max({c[0], c[1], c[2]});
    if (m > 1.0f) {
        for (auto& v : c) v /= m;
        const float y2 = luma(c);
        if (y2 < 1.0f)
            for (auto& v : c) v += (1.0f - v) * (luminance - y2) / (1.0f - y2);
    }
    return 0xFF000000u | encodeChannel(c[0]) << 16 | encodeChannel(c[1]) << 8 | encodeChannel(c[2]);
}

ColorMatrix disabledColorMatrix(graphics::Color tint, graphics::Color background) {
    ColorMatrix m;
    const std::array<float, 3> tints{float(graphics::redOf(tint)), float(graphics::greenOf(tint)),
                                     float(graphics::blueOf(tint))};
    const std::array<float, 3> backs{float(graphics::redOf(background)),
                                     float(graphics::greenOf(background)),
                                     float(graphics::blueOf(background))};
    // Rows 0 to 2 turn the input into its luma times the tint's channel over 256, plus the
    // background channel over 512 times column 3 of the input. A grey tint of 136 gives about 0.53
    // × luma per channel.
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) = tints[size_t(row)] * 0.2126f / 256.0f;
        m.at(row, 1) = tints[size_t(row)] * 0.7152f / 256.0f;
        m.at(row, 2) = tints[size_t(row)] * 0.0722f / 256.0f;
        m.at(row, 3) = backs[size_t(row)] / 512.0f;
        m.at(row, 4) = 0.0f;
    }
    m.values[15] = m.values[16] = m.values[17] = m.values[19] = 0.0f;
    // The rest of the alpha row is cleared above; this entry keeps alpha unchanged.
    m.at(3, 3) = 1.0f;
    return m;
}

}  // namespace cw::ui
