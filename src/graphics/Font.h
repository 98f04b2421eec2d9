#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/Geometry.h"
#include "graphics/GlyphRun.h"
#include "graphics/Typeface.h"

namespace cw::graphics {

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

    friend bool operator==(const TextMeasure&, const TextMeasure&) = default;
};

// A typeface at a size, optionally with synthetic emboldening. Copies are cheap.
//
// Text is shaped (HarfBuzz) and put in display order (the Unicode bidirectional algorithm,
// FriBidi): it is cut into runs of one direction, one script and one face, characters the
// typeface lacks coming from an installed fallback face, and each run is shaped with its
// face's ligatures, kerning, joining forms and mark positions. Text is laid out for a pixel
// scale (device pixels per unit): every glyph advance is rounded to whole device pixels, so
// glyphs land on the pixel grid the way they are drawn, repeated letters look alike, and what
// is measured is exactly what is drawn. Shaped runs are cached per text, font and scale.
class Font {
public:
    Font();
    Font(std::shared_ptr<const Typeface> typeface, float size);
    ~Font();
    Font(const Font&);
    Font& operator=(const Font&);

    const std::shared_ptr<const Typeface>& typeface() const { return typeface_; }
    float size() const { return size_; }
    void setSize(float size) { size_ = size; }
    bool embolden() const { return embolden_; }
    void setEmbolden(bool embolden) { embolden_ = embolden; }
    // False without a typeface or with a size that cannot be drawn.
    bool isUsable() const;

    // The typeface's own glyphs, one per character (0 where it has none).
    std::vector<GlyphId> glyphs(std::u16string_view text) const;

    // Glyphs and their positions for drawing at `pixelScale` device pixels per unit, in a
    // paragraph of the given direction.
    GlyphRun layout(std::u16string_view text, float pixelScale = 1,
                    TextDirection direction = TextDirection::Auto) const;
    TextMeasure measureText(std::u16string_view text, float pixelScale = 1) const;
    // How many UTF-16 units of the text fit, whole characters, within maxWidth.
    std::size_t fitCount(std::u16string_view text, float maxWidth, float pixelScale = 1) const;

    FontMetrics metrics() const;

    // The direction of a paragraph from its first strong character: right to left for Hebrew,
    // Arabic and the like, left to right for other letters and for text without any.
    static TextDirection paragraphDirection(std::u16string_view text);

private:
    std::shared_ptr<const Typeface> typeface_;
    float size_ = 12;
    bool embolden_ = false;
};

}  // namespace cw::graphics
