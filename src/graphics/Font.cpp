#include "graphics/Font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "graphics/FontHandles.h"

namespace cw::graphics {
namespace {

bool usableSize(float size) { return std::isfinite(size) && size > 0; }

cairo_font_options_t* makeOptions(bool antiAlias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options,
                                     antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    return options;
}

const cairo_font_options_t* fontOptions(bool antiAlias) {
    static cairo_font_options_t* smooth = makeOptions(true);
    static cairo_font_options_t* sharp = makeOptions(false);
    return antiAlias ? smooth : sharp;
}

_cairo_font_face* cairoFace(const Typeface& typeface, bool embolden) {
    const auto& impl = typeface.impl();
    return embolden ? impl.bold : impl.regular;
}

// Decodes one character starting at `i`; unpaired surrogates become U+FFFD.
char32_t nextCharacter(std::u16string_view text, std::size_t& i) {
    const char16_t unit = text[i++];
    if (unit >= 0xD800 && unit < 0xDC00 && i < text.size() && text[i] >= 0xDC00 &&
        text[i] < 0xE000)
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
    if (unit >= 0xD800 && unit < 0xE000) return 0xFFFD;
    return unit;
}

// Control characters (a line feed ending a line) and invisible format characters (joiners,
// variation selectors, byte order mark) take no room and draw nothing.
bool drawsNothing(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           (c >= 0xE0000 && c <= 0xE01EF);
}

// One face at one size in device pixels, with the metrics of the glyphs measured so far.
struct SizedFace {
    struct Metrics {
        long advance = 0;  // whole device pixels
        Rect ink;          // device pixels from the origin
    };

    SizedFace(std::shared_ptr<const Typeface> face, float pixelSize, bool embolden)
        : typeface(std::move(face)) {
        cairo_matrix_t fontMatrix, identity;
        cairo_matrix_init_scale(&fontMatrix, pixelSize, pixelSize);
        cairo_matrix_init_identity(&identity);
        scaled = cairo_scaled_font_create(cairoFace(*typeface, embolden), &fontMatrix, &identity,
                                          fontOptions(true));
        if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(scaled);
            scaled = nullptr;
        }
    }
    ~SizedFace() {
        if (scaled) cairo_scaled_font_destroy(scaled);
    }
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    const Metrics& metrics(GlyphId glyph) {
        const auto found = glyphs.find(glyph);
        if (found != glyphs.end()) return found->second;
        Metrics m;
        if (scaled) {
            cairo_glyph_t g{glyph, 0, 0};
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(scaled, &g, 1, &extents);
            if (std::isfinite(extents.x_advance)) m.advance = std::lround(extents.x_advance);
            if (extents.width > 0 && extents.height > 0)
                m.ink = Rect::fromXYWH(float(extents.x_bearing), float(extents.y_bearing),
                                       float(extents.width), float(extents.height));
        }
        return glyphs.emplace(glyph, m).first->second;
    }

    std::shared_ptr<const Typeface> typeface;  // keeps the key's pointer valid
    cairo_scaled_font_t* scaled = nullptr;
    std::unordered_map<GlyphId, Metrics> glyphs;
};

// Sized faces of every font in use, shared by all fonts and threads.
class SizedFaceCache {
public:
    std::mutex mutex;

    SizedFace& get(const std::shared_ptr<const Typeface>& typeface, float pixelSize,
                   bool embolden) {
        const Key key{typeface.get(), pixelSize, embolden};
        if (const auto found = faces_.find(key); found != faces_.end()) return *found->second;
        // Sizes in use are few; animating a font size would add a face per frame, so the cache
        // starts over when it grows large (runs hold typefaces, never sized faces).
        if (faces_.size() >= kMaxFaces) faces_.clear();
        auto face = std::make_unique<SizedFace>(typeface, pixelSize, embolden);
        return *faces_.emplace(key, std::move(face)).first->second;
    }

private:
    static constexpr std::size_t kMaxFaces = 256;
    using Key = std::tuple<const Typeface*, float, bool>;
    std::map<Key, std::unique_ptr<SizedFace>> faces_;
};

SizedFaceCache& sizedFaces() {
    static SizedFaceCache& cache = *new SizedFaceCache;  // outlives static typefaces at exit
    return cache;
}

}  // namespace

Font::Font() = default;

Font::Font(std::shared_ptr<const Typeface> typeface, float size)
    : typeface_(std::move(typeface)), size_(size) {}

Font::~Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;

bool Font::isUsable() const { return typeface_ && usableSize(size_); }

std::vector<GlyphId> Font::glyphs(std::u16string_view text) const {
    std::vector<GlyphId> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        out.push_back(typeface_ ? typeface_->glyphFor(c) : 0);
    }
    return out;
}

GlyphRun Font::layout(std::u16string_view text, float pixelScale) const {
    GlyphRun run;
    run.size = size_;
    run.embolden = embolden_;
    run.pixelScale = pixelScale;
    run.length = text.size();
    if (!isUsable() || !usableSize(pixelScale) || !usableSize(size_ * pixelScale)) return run;
    run.faces.push_back(typeface_);
    run.glyphs.reserve(text.size());

    SizedFaceCache& cache = sizedFaces();
    std::lock_guard lock(cache.mutex);
    const float pixelSize = size_ * pixelScale;
    std::vector<SizedFace*> sized{&cache.get(typeface_, pixelSize, embolden_)};
    std::optional<FontStyle> style;  // of the font's own face, for fallbacks; read when needed

    long x = 0;
    Rect ink;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t offset = i;
        const char32_t c = nextCharacter(text, i);
        if (drawsNothing(c)) continue;
        GlyphId glyph = typeface_->glyphFor(c);
        std::uint16_t face = 0;
        if (glyph == 0) {
            if (!style) style = typeface_->style();
            if (auto fallback = Typeface::fallbackFor(c, *style)) {
                std::size_t index = 0;
                while (index < run.faces.size() && run.faces[index] != fallback) ++index;
                if (index == run.faces.size()) {
                    run.faces.push_back(fallback);
                    sized.push_back(&cache.get(fallback, pixelSize, embolden_));
                }
                face = std::uint16_t(index);
                glyph = fallback->glyphFor(c);
            }
        }
        const SizedFace::Metrics& m = sized[face]->metrics(glyph);
        run.glyphs.push_back({glyph, face, std::uint32_t(offset), float(x) / pixelScale});
        if (!m.ink.isEmpty()) ink = ink.isEmpty() ? m.ink.offsetBy(float(x), 0)
                                                  : ink.united(m.ink.offsetBy(float(x), 0));
        x += m.advance;
    }
    run.advance = float(x) / pixelScale;
    if (!ink.isEmpty())
        run.bounds = {ink.left / pixelScale, ink.top / pixelScale, ink.right / pixelScale,
                      ink.bottom / pixelScale};
    return run;
}

TextMeasure Font::measureText(std::u16string_view text, float pixelScale) const {
    const GlyphRun run = layout(text, pixelScale);
    return {run.advance, run.bounds};
}

std::size_t Font::fitCount(std::u16string_view text, float maxWidth, float pixelScale) const {
    return layout(text, pixelScale).fitCount(maxWidth);
}

FontMetrics Font::metrics() const {
    FontMetrics out;
    if (!isUsable()) return out;
    SizedFaceCache& cache = sizedFaces();
    std::lock_guard lock(cache.mutex);
    SizedFace& sized = cache.get(typeface_, size_, embolden_);
    if (!sized.scaled) return out;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(sized.scaled, &extents);
    out.ascent = -float(extents.ascent);
    out.descent = float(extents.descent);
    out.leading = std::max(0.f, float(extents.height - extents.ascent - extents.descent));
    FT_Face face = typeface_->impl().face;
    const float unit = size_ / float(face->units_per_EM);
    if (face->underline_thickness > 0) out.underlineThickness = face->underline_thickness * unit;
    if (face->underline_thickness > 0) out.underlinePosition = -face->underline_position * unit;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version >= 2 && os2->version != 0xFFFF)
        out.capHeight = os2->sCapHeight * unit;
    return out;
}

float GlyphRun::xAt(std::size_t offset) const {
    for (const Glyph& g : glyphs)
        if (g.offset >= offset) return g.x;
    return advance;
}

std::size_t GlyphRun::fitCount(float maxWidth) const {
    // A little slack, so a width measured from this run fits it despite rounding.
    const float limit = maxWidth + 1e-3f;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const float end = i + 1 < glyphs.size() ? glyphs[i + 1].x : advance;
        if (end > limit) return glyphs[i].offset;
    }
    return length;
}

bool selectFont(_cairo* cr, const Typeface& typeface, float size, bool embolden, bool antiAlias) {
    if (!usableSize(size)) return false;
    cairo_set_font_face(cr, cairoFace(typeface, embolden));
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, fontOptions(antiAlias));
    return true;
}

}  // namespace cw::graphics
