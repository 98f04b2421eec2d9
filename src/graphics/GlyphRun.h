#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Geometry.h"

namespace cw::graphics {

class Typeface;

using GlyphId = std::uint16_t;

// A line of text turned into positioned glyphs (Font::layout), ready to draw. Positions are in
// units from the run's origin on the baseline; at the run's pixel scale each lies on a whole
// device pixel.
struct GlyphRun {
    struct Glyph {
        GlyphId id = 0;
        std::uint16_t face = 0;    // index into faces
        std::uint32_t offset = 0;  // UTF-16 offset of its character in the text
        float x = 0;
    };

    std::vector<std::shared_ptr<const Typeface>> faces;  // the font's own first
    std::vector<Glyph> glyphs;
    float size = 0;  // the font size, in units
    bool embolden = false;
    float pixelScale = 1;
    std::size_t length = 0;  // UTF-16 units laid out
    float advance = 0;
    Rect bounds;  // ink, relative to the origin

    // Where the character at a UTF-16 offset begins; the advance at or past the end.
    float xAt(std::size_t offset) const;
    // UTF-16 units of the leading whole characters that end at or before maxWidth.
    std::size_t fitCount(float maxWidth) const;
};

}  // namespace cw::graphics
