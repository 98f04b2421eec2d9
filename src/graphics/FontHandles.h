#pragma once

// Internal to the graphics module: the FreeType and Cairo objects behind typefaces and fonts.

#include "graphics/Font.h"
#include "graphics/Typeface.h"

struct FT_FaceRec_;
struct _cairo;
struct _cairo_font_face;

namespace cw::graphics {

struct Typeface::Impl {
    FT_FaceRec_* face = nullptr;  // one reference owned
    _cairo_font_face* regular = nullptr;
    _cairo_font_face* bold = nullptr;  // synthetic emboldening
};

// Selects the font on the context for showing glyphs. False when the font cannot draw.
bool selectFont(_cairo* cr, const Font& font, bool antiAlias);

}  // namespace cw::graphics
