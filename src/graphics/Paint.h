#pragma once

#include <optional>
#include <vector>

#include "graphics/Color.h"
#include "graphics/ColorMatrix.h"

namespace cw::graphics {

// Dashes for strokes: alternating on and off lengths, starting `phase` units into the pattern.
struct DashEffect {
    std::vector<float> intervals;
    float phase = 0;

    friend bool operator==(const DashEffect&, const DashEffect&) = default;
};

enum class PaintStyle { Fill, Stroke };
enum class StrokeCap { Butt, Round, Square };
enum class StrokeJoin { Miter, Round, Bevel };

// How a shape, an image or a glyph run is drawn.
struct Paint {
    Color color = colors::black;
    PaintStyle style = PaintStyle::Fill;
    float strokeWidth = 1;
    StrokeCap cap = StrokeCap::Butt;
    StrokeJoin join = StrokeJoin::Miter;
    bool antiAlias = true;
    std::optional<DashEffect> dash;

    static Paint fill(Color c, bool antiAlias = true) {
        Paint p;
        p.color = c;
        p.antiAlias = antiAlias;
        return p;
    }
    static Paint stroke(Color c, float width, bool antiAlias = true) {
        Paint p;
        p.color = c;
        p.style = PaintStyle::Stroke;
        p.strokeWidth = width;
        p.antiAlias = antiAlias;
        return p;
    }
};

// How a layer is composited back when it is restored: its colours go through the colour
// matrix (when set), then it is blended with the given opacity.
struct LayerPaint {
    float opacity = 1;
    std::optional<ColorMatrix> colorMatrix;

    friend bool operator==(const LayerPaint&, const LayerPaint&) = default;
};

}  // namespace cw::graphics
