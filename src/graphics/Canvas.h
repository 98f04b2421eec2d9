#pragma once

#include <memory>
#include <optional>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Geometry.h"
#include "graphics/Image.h"
#include "graphics/Matrix.h"
#include "graphics/Paint.h"
#include "graphics/Path.h"
#include "graphics/Region.h"

namespace cw::graphics {

class Surface;

enum class Sampling { Nearest, Linear };

// Draws onto a Surface, which must outlive the canvas. Keeps a stack of saved states (matrix,
// clip, open layers); whatever is left open is restored when the canvas is destroyed.
class Canvas {
public:
    explicit Canvas(Surface& surface);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    // Saves matrix and clip; returns the save count before the call.
    int save();
    // Like save(), and draws everything until the matching restore() into an offscreen layer
    // that is then composited through `paint`. `bounds` (local coordinates) limits the layer.
    int saveLayer(const std::optional<Rect>& bounds, const LayerPaint& paint);
    // Undoes the latest save or saveLayer; does nothing when nothing is saved.
    void restore();
    void restoreToCount(int count);
    int saveCount() const;

    void translate(float dx, float dy);
    void scale(float sx, float sy);
    void rotate(float degrees);
    // Applies m before the current matrix (m acts on local coordinates).
    void concat(const Matrix& m);
    void setMatrix(const Matrix& m);
    Matrix totalMatrix() const;

    // Clips are intersections with the current clip.
    void clipRect(const Rect& rect, bool antiAlias = true);
    void clipPath(const Path& path, bool antiAlias = true);
    // The region is in device pixels, whatever the matrix.
    void clipRegion(const Region& region);
    // The clip's bounds in device pixels.
    IRect deviceClipBounds() const;
    bool isClipEmpty() const;

    // Replaces every pixel inside the clip with the colour (no blending).
    void clear(Color color);
    void drawPaint(const Paint& paint);
    void drawRect(const Rect& rect, const Paint& paint);
    void drawRoundRect(const Rect& rect, const CornerRadii& radii, const Paint& paint);
    void drawPath(const Path& path, const Paint& paint);
    void drawLine(Point from, Point to, const Paint& paint);

    // Images are drawn with their top-left corner at (x, y), blended with `opacity`.
    void drawImage(const Image& image, float x, float y, Sampling sampling = Sampling::Linear,
                   float opacity = 1);
    // Scales the whole image into `dest`.
    void drawImageRect(const Image& image, const Rect& dest, Sampling sampling = Sampling::Linear,
                       float opacity = 1);
    void drawSurface(const Surface& surface, float x, float y,
                     Sampling sampling = Sampling::Nearest, float opacity = 1);

    // Glyphs of the font's own face, each with its origin on the baseline; filled with the
    // paint's colour.
    void drawGlyphs(const Font& font, std::span<const GlyphId> glyphs,
                    std::span<const Point> positions, const Paint& paint);
    // A laid-out run with its origin on the baseline (colour glyphs keep their own colours).
    void drawGlyphRun(const GlyphRun& run, Point origin, const Paint& paint);
    // The text laid out for this canvas's pixel scale, from `origin` on the baseline.
    void drawText(std::u16string_view text, Point origin, const Font& font, const Paint& paint);
    // Device pixels per unit of the current matrix (for rotations and uneven scales, the
    // square root of the area factor).
    float pixelScale() const;

    struct Impl;

private:
    // Cairo's state stays behind the canvas's own operations.
    std::unique_ptr<Impl> impl_;
};

}  // namespace cw::graphics
