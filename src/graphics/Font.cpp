#include "graphics/Font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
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

_cairo_font_face* cairoFace(const Font& font) {
    const auto& impl = font.typeface()->impl();
    return font.embolden() ? impl.bold : impl.regular;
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

}  // namespace

// Measuring state shared by copies of a font until its size or weight changes.
struct Font::Impl {
    cairo_scaled_font_t* scaled = nullptr;  // null without a usable typeface or size
    std::unordered_map<GlyphId, float> advances;

    ~Impl() {
        if (scaled) cairo_scaled_font_destroy(scaled);
    }

    float advance(GlyphId glyph) {
        if (!scaled) return 0;
        const auto found = advances.find(glyph);
        if (found != advances.end()) return found->second;
        cairo_glyph_t g{glyph, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, &g, 1, &extents);
        const float value = float(extents.x_advance);
        advances.emplace(glyph, value);
        return value;
    }
};

Font::Font() = default;

Font::Font(std::shared_ptr<const Typeface> typeface, float size)
    : typeface_(std::move(typeface)), size_(size) {}

Font::~Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;

void Font::setSize(float size) {
    if (size == size_) return;
    size_ = size;
    impl_.reset();
}

void Font::setEmbolden(bool embolden) {
    if (embolden == embolden_) return;
    embolden_ = embolden;
    impl_.reset();
}

Font::Impl& Font::impl() const {
    if (!impl_) {
        impl_ = std::make_shared<Impl>();
        if (typeface_ && usableSize(size_)) {
            cairo_matrix_t fontMatrix, identity;
            cairo_matrix_init_scale(&fontMatrix, size_, size_);
            cairo_matrix_init_identity(&identity);
            cairo_scaled_font_t* scaled =
                cairo_scaled_font_create(cairoFace(*this), &fontMatrix, &identity, fontOptions(true));
            if (cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS)
                impl_->scaled = scaled;
            else
                cairo_scaled_font_destroy(scaled);
        }
    }
    return *impl_;
}

std::vector<GlyphId> Font::glyphs(std::u16string_view text) const {
    std::vector<GlyphId> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        out.push_back(typeface_ ? typeface_->glyphFor(c) : 0);
    }
    return out;
}

std::vector<float> Font::advances(std::span<const GlyphId> glyphs) const {
    std::vector<float> out;
    out.reserve(glyphs.size());
    for (GlyphId g : glyphs) out.push_back(impl().advance(g));
    return out;
}

std::vector<float> Font::xPositions(std::span<const GlyphId> glyphs) const {
    std::vector<float> out;
    out.reserve(glyphs.size());
    float x = 0;
    for (GlyphId g : glyphs) {
        out.push_back(x);
        x += impl().advance(g);
    }
    return out;
}

TextMeasure Font::measure(std::span<const GlyphId> glyphs) const {
    TextMeasure out;
    Impl& state = impl();
    if (!state.scaled || glyphs.empty()) return out;
    std::vector<cairo_glyph_t> run;
    run.reserve(glyphs.size());
    double x = 0;
    for (GlyphId g : glyphs) {
        run.push_back({g, x, 0});
        x += state.advance(g);
    }
    out.advance = float(x);
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(state.scaled, run.data(), int(run.size()), &extents);
    if (extents.width > 0 && extents.height > 0)
        out.bounds = Rect::fromXYWH(float(extents.x_bearing), float(extents.y_bearing),
                                    float(extents.width), float(extents.height));
    return out;
}

TextMeasure Font::measureText(std::u16string_view text) const {
    const std::vector<GlyphId> run = glyphs(text);
    return measure(run);
}

FontMetrics Font::metrics() const {
    FontMetrics out;
    Impl& state = impl();
    if (!state.scaled) return out;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(state.scaled, &extents);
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

bool selectFont(_cairo* cr, const Font& font, bool antiAlias) {
    if (!font.typeface() || !usableSize(font.size())) return false;
    cairo_set_font_face(cr, cairoFace(font));
    cairo_set_font_size(cr, font.size());
    cairo_set_font_options(cr, fontOptions(antiAlias));
    return true;
}

}  // namespace cw::graphics
