/*
 * Implements Canvas over a Cairo context. Each save pushes both a Cairo save and a SavedState, so
 * the two stacks stay in step and restore pops them together. Layers are Cairo groups: saveLayer
 * opens them, and restore composites them through the layer paint's colour matrix and opacity.
 * When the matrix would become singular, it is tracked apart from Cairo: Cairo keeps its last
 * invertible matrix while singularMatrix holds the real one, and the draw calls other than clear
 * check canDraw() first. Images reach Cairo through a surface that is converted once per image
 * data.
 */
#include "graphics/Canvas.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/CairoHandles.h"
#include "graphics/FontHandles.h"

namespace cw::graphics {

// Converts the RGBA bytes into a Cairo ARGB32 surface on first use. call_once makes concurrent
// first draws build it only once, and the result is stored in the shared data so copies of the
// image reuse it.
_cairo_surface* cairoSurfaceOf(const Image& image) {
    const auto& data = image.data();
    if (!data) return nullptr;
    std::call_once(data->surfaceOnce, [&data] {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data->width, data->height);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            std::uint8_t* base = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const std::uint8_t* in = data->rgba.data();
            for (int y = 0; y < data->height; ++y) {
                std::uint8_t* row = base + std::size_t(y) * stride;
                for (int x = 0; x < data->width; ++x, in += 4) {
                    // Packs A, R, G and B into one 32-bit word and copies it in native byte order,
                    // the word layout of Cairo's ARGB32; for example, R=0x10 G=0x20 B=0x30 A=0xFF
                    // becomes 0xFF102030.
                    const std::uint32_t p = (std::uint32_t(in[3]) << 24) |
                                            (std::uint32_t(in[0]) << 16) |
                                            (std::uint32_t(in[1]) << 8) | in[2];
                    std::memcpy(row + std::size_t(x) * 4, &p, 4);
                }
            }
            // Tells Cairo that its pixels were written directly.
            cairo_surface_mark_dirty(surface);
        }
        // A surface in an error state is stored too, so a failed conversion is not retried; the
        // status check below then returns null for it every time.
        data->surface.reset(surface, cairo_surface_destroy);
    });
    cairo_surface_t* surface = data->surface.get();
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? surface : nullptr;
}

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
           std::isfinite(r.bottom);
}

bool invertible(const cairo_matrix_t& m) {
    // A zero or non-finite determinant, or a non-finite translation, means points cannot be mapped
    // back; for example, scale(0, 1) gives a determinant of 0.
    const double det = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(det) && det != 0 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.scaleX, m.skewY, m.skewX, m.scaleY, m.transX, m.transY);
    return out;
}

Matrix fromCairo(const cairo_matrix_t& m) {
    return {float(m.xx), float(m.xy), float(m.x0), float(m.yx), float(m.yy), float(m.y0)};
}

void setSourceColor(cairo_t* cr, Color c) {
    // Cairo takes channels in 0..1, so each byte is divided by 255.
    cairo_set_source_rgba(cr, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0,
                          alphaOf(c) / 255.0);
}

cairo_filter_t toCairo(Sampling sampling) {
    // Linear maps to Cairo's GOOD filter.
    return sampling == Sampling::Nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD;
}

// Requires every interval to be finite and non-negative, at least one to be positive, and the
// phase to be finite; otherwise the dash is skipped and the line stays solid. An empty interval
// list fails, since no value is positive.
bool validDash(const DashEffect& dash) {
    bool anyPositive = false;
    for (float v : dash.intervals) {
        if (!std::isfinite(v) || v < 0) return false;
        anyPositive = anyPositive || v > 0;
    }
    return anyPositive && std::isfinite(dash.phase);
}

// Applies the paint's drawing state; the caller has saved the context.
void applyPaint(cairo_t* cr, const Paint& paint) {
    setSourceColor(cr, paint.color);
    cairo_set_antialias(cr, paint.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // A fill needs only colour and antialiasing; the stroke settings follow only for Stroke.
    if (paint.style != PaintStyle::Stroke) return;
    cairo_set_line_width(cr, paint.strokeWidth);
    cairo_set_miter_limit(cr, 4);
    switch (paint.cap) {
        case StrokeCap::Butt: cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT); break;
        case StrokeCap::Round: cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); break;
        case StrokeCap::Square: cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE); break;
    }
    switch (paint.join) {
        case StrokeJoin::Miter: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
        case StrokeJoin::Round: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
        case StrokeJoin::Bevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
    }
    if (paint.dash && validDash(*paint.dash)) {
        // Cairo takes doubles, so the float intervals are copied into a vector.
        std::vector<double> intervals(paint.dash->intervals.begin(), paint.dash->intervals.end());
        cairo_set_dash(cr, intervals.data(), int(intervals.size()), paint.dash->phase);
    }
}

// Adds the path to the context; false when it holds coordinates that cannot be drawn.
bool appendPath(cairo_t* cr, const Path& path) {
    // Every point is checked before anything is added, so a rejected path leaves no partial figure
    // in the context.
    for (const Point& p : path.points())
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const auto& points = path.points();
    std::size_t i = 0;
    // Each verb uses its own number of points (Move and Line one, Cubic three, Close none), and i
    // walks the point list in step.
    for (Path::Verb verb : path.verbs()) {
        switch (verb) {
            case Path::Verb::Move:
                cairo_move_to(cr, points[i].x, points[i].y);
                ++i;
                break;
            case Path::Verb::Line:
                cairo_line_to(cr, points[i].x, points[i].y);
                ++i;
                break;
            case Path::Verb::Cubic:
                cairo_curve_to(cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                               points[i + 2].x, points[i + 2].y);
                i += 3;
                break;
            case Path::Verb::Close: cairo_close_path(cr); break;
        }
    }
    cairo_set_fill_rule(cr, path.fillRule() == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                  : CAIRO_FILL_RULE_WINDING);
    return true;
}

void fillOrStroke(cairo_t* cr, const Paint& paint) {
    // Any style other than Stroke fills.
    if (paint.style == PaintStyle::Stroke)
        cairo_stroke(cr);
    else
        cairo_fill(cr);
}

// Runs the colour matrix over premultiplied pixels.
void applyColorMatrix(cairo_surface_t* surface, const ColorMatrix& matrix) {
    // Flushes pending drawing, then maps the surface to an image so its pixels can be edited in
    // memory; a mapping that fails or is not ARGB32 is unmapped untouched.
    cairo_surface_flush(surface);
    cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_unmap_image(surface, image);
        return;
    }
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::uint8_t* base = cairo_image_surface_get_data(image);
    const auto premultiplied = [](Color c) {
        const unsigned a = alphaOf(c);
        const auto mul = [a](unsigned v) { return (v * a + 127) / 255; };
        return (a << 24) | (mul(redOf(c)) << 16) | (mul(greenOf(c)) << 8) | mul(blueOf(c));
    };
    // Fully transparent pixels have no colour to recover, so they all get the matrix's result for
    // transparent black, computed once.
    const std::uint32_t transparentResult = premultiplied(matrix.apply(0));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = base + std::size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + std::size_t(x) * 4, 4);
            const unsigned a = p >> 24;
            std::uint32_t out = transparentResult;
            if (a != 0) {
                // Undoes premultiplication with rounding, capped at 255. For example, alpha 128
                // and a stored red of 64 give (16320 + 64) / 128 = 128; premultiplying back gives
                // (16384 + 127) / 255 = 64.
                const auto un = [a](unsigned v) { return std::min(255u, (v * 255 + a / 2) / a); };
                const Color straight = makeColor(std::uint8_t(a), std::uint8_t(un((p >> 16) & 0xFF)),
                                                 std::uint8_t(un((p >> 8) & 0xFF)),
                                                 std::uint8_t(un(p & 0xFF)));
                out = premultiplied(matrix.apply(straight));
            }
            std::memcpy(row + std::size_t(x) * 4, &out, 4);
        }
    }
    // Marks the pixels as written, then unmaps, which copies them back to the group surface.
    cairo_surface_mark_dirty(image);
    cairo_surface_unmap_image(surface, image);
}

// Records what a save needs beyond Cairo's own state: whether a group was pushed, the paint to
// composite it with, and the singular matrix in force, which cairo_restore does not know about.
struct SavedState {
    bool layer = false;
    LayerPaint paint;
    std::optional<Matrix> singularMatrix;
};

}  // namespace

struct Canvas::Impl {
    cairo_t* cr = nullptr;
    std::vector<SavedState> stack;
    // Set while the matrix cannot be inverted: nothing is drawn until it is restored.
    std::optional<Matrix> singularMatrix;

    bool canDraw() const { return !singularMatrix; }

    // Applies m before the current matrix, unless the result would be singular.
    void concat(const cairo_matrix_t& m) {
        // A product with a singular matrix stays singular, so only the recorded matrix changes.
        if (singularMatrix) {
            singularMatrix = *singularMatrix * fromCairo(m);
            return;
        }
        cairo_matrix_t current, result;
        cairo_get_matrix(cr, &current);
        // The multiply order makes m act first and the current matrix after, so m works on local
        // coordinates.
        cairo_matrix_multiply(&result, &m, &current);
        // On a singular result, Cairo keeps its last invertible matrix and the result is only
        // recorded; drawing stops until a restore or setMatrix brings back an invertible one.
        if (invertible(result))
            cairo_set_matrix(cr, &result);
        else
            singularMatrix = fromCairo(result);
    }
};

Canvas::Canvas(Surface& surface) : impl_(std::make_unique<Impl>()) {
    impl_->cr = cairo_create(surface.impl().surface);
}

Canvas::~Canvas() {
    // Pops every open save, so unfinished layers are still composited before the surface is
    // flushed.
    restoreToCount(1);
    cairo_surface_flush(cairo_get_target(impl_->cr));
    cairo_destroy(impl_->cr);
}

int Canvas::save() {
    const int count = saveCount();
    cairo_save(impl_->cr);
    // Each entry pairs with the cairo_save above, and restore pops both.
    impl_->stack.push_back({false, {}, impl_->singularMatrix});
    return count;
}

int Canvas::saveLayer(const std::optional<Rect>& bounds, const LayerPaint& paint) {
    const int count = saveCount();
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    impl_->stack.push_back({true, paint, impl_->singularMatrix});
    // The clip is set inside the new save, so restore removes it; under a singular matrix the
    // bounds are skipped.
    if (bounds && impl_->canDraw()) {
        cairo_new_path(cr);
        cairo_rectangle(cr, bounds->left, bounds->top, bounds->width(), bounds->height());
        cairo_clip(cr);
    }
    // The group opens after the clip, so the clip bounds everything drawn into it and also its
    // later composite.
    cairo_push_group(cr);
    return count;
}

void Canvas::restore() {
    if (impl_->stack.empty()) return;
    // A copy is taken before the pop because its fields are still needed below.
    const SavedState state = std::move(impl_->stack.back());
    impl_->stack.pop_back();
    cairo_t* cr = impl_->cr;
    if (state.layer) {
        cairo_pattern_t* group = cairo_pop_group(cr);
        cairo_surface_t* surface = nullptr;
        // The colour matrix edits the group's pixels in place before they are painted; opacity is
        // clamped to 0..1, so 1.5 paints fully.
        if (state.paint.colorMatrix &&
            cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS)
            applyColorMatrix(surface, *state.paint.colorMatrix);
        cairo_set_source(cr, group);
        cairo_paint_with_alpha(cr, std::clamp(double(state.paint.opacity), 0.0, 1.0));
        cairo_pattern_destroy(group);
    }
    // cairo_restore comes after the group is painted, so the layer's clip still limits the
    // composite; then the save's singular matrix, if any, returns.
    cairo_restore(cr);
    impl_->singularMatrix = state.singularMatrix;
}

// Never goes below the base level 1, so a count of 0 or less restores everything.
void Canvas::restoreToCount(int count) {
    while (saveCount() > std::max(count, 1)) restore();
}

// The base level with nothing saved counts as 1, matching the value save() returns.
int Canvas::saveCount() const { return int(impl_->stack.size()) + 1; }

void Canvas::translate(float dx, float dy) { concat(Matrix::translate(dx, dy)); }

void Canvas::scale(float sx, float sy) { concat(Matrix::scale(sx, sy)); }

void Canvas::rotate(float degrees) { concat(Matrix::rotate(degrees)); }

void Canvas::concat(const Matrix& m) { impl_->concat(toCairo(m)); }

void Canvas::setMatrix(const Matrix& m) {
    const cairo_matrix_t matrix = toCairo(m);
    // An invertible matrix replaces Cairo's and ends any singular state; otherwise Cairo's matrix
    // stays and m is only recorded.
    if (invertible(matrix)) {
        cairo_set_matrix(impl_->cr, &matrix);
        impl_->singularMatrix.reset();
    } else {
        impl_->singularMatrix = m;
    }
}

Matrix Canvas::totalMatrix() const {
    // While the matrix is singular, the recorded matrix is the real one and Cairo's is stale.
    if (impl_->singularMatrix) return *impl_->singularMatrix;
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    return fromCairo(m);
}

void Canvas::clipRect(const Rect& rect, bool antiAlias) {
    Path path;
    // A non-finite rect leaves the path empty, so the clip becomes empty.
    if (finite(rect)) path.addRect(rect);
    clipPath(path, antiAlias);
}

void Canvas::clipPath(const Path& path, bool antiAlias) {
    cairo_t* cr = impl_->cr;
    cairo_new_path(cr);
    // A singular matrix squeezes everything to nothing, so the clip becomes empty.
    if (impl_->canDraw() && !appendPath(cr, path)) cairo_new_path(cr);
    // The antialias choice applies only to this clip, and the earlier value is put back for later
    // drawing.
    const cairo_antialias_t previous = cairo_get_antialias(cr);
    cairo_set_antialias(cr, antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // With an empty path (non-finite points or a singular matrix), the intersection leaves nothing
    // visible.
    cairo_clip(cr);
    cairo_set_antialias(cr, previous);
}

void Canvas::clipRegion(const Region& region) {
    cairo_t* cr = impl_->cr;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // The identity matrix makes the rectangles device pixels; the saved matrix is put back
    // afterwards. An empty region clips everything away.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (const IRect& r : region.rects()) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    cairo_set_matrix(cr, &saved);
}

IRect Canvas::deviceClipBounds() const {
    cairo_t* cr = impl_->cr;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // Cairo reports clip extents in user space, so the matrix is reset to identity to read them in
    // device pixels.
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &saved);
    const IRect out = Rect{float(x1), float(y1), float(x2), float(y2)}.roundOut();
    // Any empty result is normalised to the default IRect.
    return out.isEmpty() ? IRect{} : out;
}

bool Canvas::isClipEmpty() const { return deviceClipBounds().isEmpty(); }

void Canvas::clear(Color color) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    // SOURCE replaces pixels, alpha included, instead of blending. It needs no coordinates, so it
    // runs even under a singular matrix.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSourceColor(cr, color);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::drawPaint(const Paint& paint) {
    if (!impl_->canDraw()) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    // Only the paint's colour is used, and the whole clip is covered with normal blending.
    setSourceColor(cr, paint.color);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::drawRect(const Rect& rect, const Paint& paint) {
    Path path;
    path.addRect(rect);
    drawPath(path, paint);
}

void Canvas::drawRoundRect(const Rect& rect, const CornerRadii& radii, const Paint& paint) {
    Path path;
    path.addRoundRect(rect, radii);
    drawPath(path, paint);
}

void Canvas::drawPath(const Path& path, const Paint& paint) {
    if (!impl_->canDraw() || path.isEmpty()) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    // A path with non-finite points draws nothing.
    if (appendPath(cr, path)) {
        applyPaint(cr, paint);
        fillOrStroke(cr, paint);
    }
    // Clears the path so nothing is left over for a later fill or clip.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void Canvas::drawLine(Point from, Point to, const Paint& paint) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    Paint stroke = paint;
    // A line has no area, so the style is forced to Stroke.
    stroke.style = PaintStyle::Stroke;
    drawPath(path, stroke);
}

namespace {

// Maps the source's w × h pixels onto dest by translating and scaling; for example, a 100 × 50
// image into a 200 × 100 dest scales by 2 each way. The clip to the source rectangle stops
// extended edge pixels from spreading past dest.
void paintSurface(cairo_t* cr, cairo_surface_t* source, double w, double h, const Rect& dest,
                  Sampling sampling, float opacity, cairo_extend_t extend) {
    if (!finite(dest) || dest.isEmpty() || w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, dest.left, dest.top);
    cairo_scale(cr, dest.width() / w, dest.height() / h);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, toCairo(sampling));
    cairo_pattern_set_extend(pattern, extend);
    cairo_paint_with_alpha(cr, std::clamp(double(opacity), 0.0, 1.0));
    cairo_restore(cr);
}

}  // namespace

void Canvas::drawImage(const Image& image, float x, float y, Sampling sampling, float opacity) {
    // Uses the image's own size as the destination, so the image is drawn unscaled under the
    // current matrix.
    drawImageRect(image, Rect::fromXYWH(x, y, float(image.width()), float(image.height())),
                  sampling, opacity);
}

void Canvas::drawImageRect(const Image& image, const Rect& dest, Sampling sampling,
                           float opacity) {
    cairo_surface_t* source = cairoSurfaceOf(image);
    if (!source || !impl_->canDraw()) return;
    // PAD repeats the edge pixels outside the image, so filtering at the border does not blend in
    // transparency.
    paintSurface(impl_->cr, source, image.width(), image.height(), dest, sampling, opacity,
                 CAIRO_EXTEND_PAD);
}

void Canvas::drawSurface(const Surface& surface, float x, float y, Sampling sampling,
                         float opacity) {
    if (!surface.isValid() || !impl_->canDraw()) return;
    cairo_surface_t* source = surface.impl().surface;
    // Flushes drawing pending on the source before it is read.
    cairo_surface_flush(source);
    const float w = float(surface.width()), h = float(surface.height());
    // NONE leaves everything outside the surface transparent.
    paintSurface(impl_->cr, source, w, h, Rect::fromXYWH(x, y, w, h), sampling, opacity,
                 CAIRO_EXTEND_NONE);
}

void Canvas::drawGlyphs(const Font& font, std::span<const GlyphId> glyphs,
                        std::span<const Point> positions, const Paint& paint) {
    // Glyphs or positions beyond the shorter span are ignored.
    const std::size_t count = std::min(glyphs.size(), positions.size());
    if (!impl_->canDraw() || count == 0 || !font.isUsable()) return;
    cairo_t* cr = impl_->cr;
    std::vector<cairo_glyph_t> run;
    run.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // One non-finite position cancels the whole call before anything is drawn.
        if (!std::isfinite(positions[i].x) || !std::isfinite(positions[i].y)) return;
        run.push_back({glyphs[i], positions[i].x, positions[i].y});
    }
    cairo_save(cr);
    if (selectFont(cr, *font.typeface(), font.size(), font.embolden(), paint.antiAlias)) {
        setSourceColor(cr, paint.color);
        cairo_show_glyphs(cr, run.data(), int(run.size()));
    }
    cairo_restore(cr);
}

void Canvas::drawGlyphRun(const GlyphRun& run, Point origin, const Paint& paint) {
    if (!impl_->canDraw() || run.glyphs.empty()) return;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    setSourceColor(cr, paint.color);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(run.glyphs.size());
    // One call per stretch of glyphs from the same face.
    for (std::size_t i = 0; i < run.glyphs.size();) {
        // Gathers consecutive glyphs with equal face indices; for example, faces 0, 0, 1, 0 make
        // three calls.
        const std::uint16_t face = run.glyphs[i].face;
        glyphs.clear();
        for (; i < run.glyphs.size() && run.glyphs[i].face == face; ++i)
            glyphs.push_back(
                {run.glyphs[i].id, origin.x + run.glyphs[i].x, origin.y + run.glyphs[i].y});
        // A face index outside faces, a null face, or one that selectFont refuses skips only that
        // stretch, and the rest is still drawn.
        if (face < run.faces.size() && run.faces[face] &&
            selectFont(cr, *run.faces[face], run.size, run.embolden, paint.antiAlias))
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    }
    cairo_restore(cr);
}

float Canvas::pixelScale() const {
    const Matrix m = totalMatrix();
    // The absolute determinant is the area factor: scale(2, 3) gives the square root of 6, about
    // 2.45, and a rotation alone gives 1. A singular or non-finite matrix falls back to 1.
    const float determinant = std::fabs(m.scaleX * m.scaleY - m.skewX * m.skewY);
    return std::isfinite(determinant) && determinant > 0 ? std::sqrt(determinant) : 1.0f;
}

void Canvas::drawText(std::u16string_view text, Point origin, const Font& font,
                      const Paint& paint) {
    // The text is laid out with the current pixel scale, then drawn like any glyph run, one call
    // per face.
    drawGlyphRun(font.layout(text, pixelScale()), origin, paint);
}

}  // namespace cw::graphics
