#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/Geometry.h"

namespace cw::graphics {

class Typeface;

using GlyphId = std::uint16_t;

// The direction of a paragraph: from its first strong character (Auto; none at all counts as
// left to right), or as given.
enum class TextDirection : std::uint8_t { Auto, LeftToRight, RightToLeft };

// A line of text shaped into positioned glyphs (Font::layout), ready to draw. Glyphs stand in
// visual order, left to right; right-to-left runs are reordered for display. Positions are in
// units from the run's origin on the baseline; at the run's pixel scale every pen position lies
// on a whole device pixel.
//
// Offsets count UTF-16 units of the laid-out text (logical order). Caret stops are the
// boundaries of user-perceived characters; positions between them never occur.
struct GlyphRun {
    struct Glyph {
        GlyphId id = 0;
        std::uint16_t face = 0;    // index into faces
        std::uint32_t offset = 0;  // UTF-16 offset of the first character of its cluster
        float x = 0;
        float y = 0;  // below the baseline (marks placed above a base letter are negative)
    };

    // Characters shaped together: a ligature, a letter with its marks, a conjunct. Glyph
    // clusters are in logical order; `left` and `right` are visual.
    struct Cluster {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        float left = 0;
        float right = 0;
        bool rightToLeft = false;
    };

    std::vector<std::shared_ptr<const Typeface>> faces;  // the font's own first
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    std::vector<std::uint32_t> stops;  // caret stops, ascending, 0 and length included
    float size = 0;  // the font size, in units
    bool embolden = false;
    float pixelScale = 1;
    bool rightToLeft = false;  // the paragraph direction
    std::size_t length = 0;    // UTF-16 units laid out
    float advance = 0;
    Rect bounds;  // ink, relative to the origin

    // Where the caret at a UTF-16 offset is drawn: after the character before it, in that
    // character's direction (so at a direction boundary it stays with the text just typed);
    // at the start of the text, the paragraph's start edge. Offsets past the end give the
    // caret at the end.
    float xAt(std::size_t offset) const;
    // The caret stop nearest to x.
    std::size_t offsetAt(float x) const;
    // The visual extent, left to right, of the text [start, end): one interval per stretch that
    // is contiguous on screen (several where the range crosses a direction boundary).
    std::vector<std::pair<float, float>> rangeExtents(std::size_t start, std::size_t end) const;
    // The room the logical text [0, offset) takes (summed over its clusters).
    float prefixAdvance(std::size_t offset) const;
    // UTF-16 units of the leading whole characters (logical order) that take at most maxWidth.
    std::size_t fitCount(float maxWidth) const;
};

}  // namespace cw::graphics
