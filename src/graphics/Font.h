#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/Geometry.h"
#include "graphics/Typeface.h"

namespace cw::graphics {

using GlyphId = std::uint16_t;

// Vertical metrics in font-size units, y growing downwards from the baseline.
struct FontMetrics {
    float ascent = 0;   // negative: above the baseline
    float descent = 0;  // positive: below it
    float leading = 0;
    float capHeight = 0;
    std::optional<float> underlineThickness;
    std::optional<float> underlinePosition;  // positive: below the baseline
};

struct TextMeasure {
    float advance = 0;
    Rect bounds;  // ink bounds relative to the origin on the baseline
};

// A typeface at a size, optionally with synthetic emboldening. Glyphs are positioned with
// fractional advances (no metric hinting). Copies are cheap.
class Font {
public:
    Font();
    Font(std::shared_ptr<const Typeface> typeface, float size);
    ~Font();
    Font(const Font&);
    Font& operator=(const Font&);

    const std::shared_ptr<const Typeface>& typeface() const { return typeface_; }
    float size() const { return size_; }
    void setSize(float size);
    bool embolden() const { return embolden_; }
    void setEmbolden(bool embolden);

    // One glyph per character; a surrogate pair is one character.
    std::vector<GlyphId> glyphs(std::u16string_view text) const;
    std::vector<float> advances(std::span<const GlyphId> glyphs) const;
    // The x position of each glyph when the run starts at x = 0.
    std::vector<float> xPositions(std::span<const GlyphId> glyphs) const;
    TextMeasure measure(std::span<const GlyphId> glyphs) const;
    TextMeasure measureText(std::u16string_view text) const;
    FontMetrics metrics() const;

    struct Impl;
    // The shared measuring state, made on first use.
    Impl& impl() const;

private:
    std::shared_ptr<const Typeface> typeface_;
    float size_ = 12;
    bool embolden_ = false;
    mutable std::shared_ptr<Impl> impl_;
};

}  // namespace cw::graphics
