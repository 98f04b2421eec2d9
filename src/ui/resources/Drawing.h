#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "graphics/Path.h"

namespace cw::ui {

// A parsed ".vec" vector drawing: paths with their fill and stroke, in drawing units, y down.
struct Drawing {
    struct Entry {
        graphics::Path path;
        bool hasFill = false;
        graphics::Color fillColor = 0;
        bool hasStroke = false;
        float strokeWidth = 1;
        graphics::Color strokeColor = 0;
    };

    std::vector<Entry> entries;
    graphics::Size size;

    bool isEmpty() const { return entries.empty(); }
    // Room around the drawing that strokes and anti-aliasing may paint into: the largest
    // ceil(stroke width + 2) of the stroked entries, 2 for the others, 0 without entries.
    int extraOutset() const;
};

// How a drawing is painted: optional single colour and stroke width for every entry.
struct DrawingPaintOptions {
    float scale = 1;
    bool antiAlias = true;
    std::optional<graphics::Color> overrideColor;
    std::optional<float> overrideStrokeWidth;
};

// Reads ".vec" bytes: a 17-byte header (version, two reserved floats, width, height) followed by
// one-letter commands. Reading stops, keeping what was read, where a command's operands would
// run past the end or hold a number that is not finite or out of range (a coordinate beyond
// ±1e6, a stroke width outside 0 to 1000); unknown command bytes are skipped.
Drawing parseVectorDrawing(std::span<const std::uint8_t> bytes);

// Paints the entries from last to first, so the file's first entry ends on top.
void paintDrawing(graphics::Canvas& canvas, const Drawing& drawing,
                  const DrawingPaintOptions& options = {});

}  // namespace cw::ui
