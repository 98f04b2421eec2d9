#pragma once

// Internal to the graphics module: the FreeType and Cairo objects behind typefaces and fonts.

#include "graphics/Font.h"
#include "graphics/Typeface.h"

struct FT_FaceRec_;
struct _cairo;
struct _cairo_font_face;
struct hb_face_t;

namespace cw::graphics {

struct Typeface::Impl {
    FT_FaceRec_* face = nullptr;  // one reference owned
    _cairo_font_face* regular = nullptr;
    _cairo_font_face* bold = nullptr;  // synthetic emboldening; the regular face for colour faces
    bool color = false;                // colour bitmaps (emoji), drawn in their own colours
    hb_face_t* shaping = nullptr;      // the same font for HarfBuzz, read from its bytes
};

// Selects a face at a size on the context for showing glyphs. False when it cannot draw.
bool selectFont(_cairo* cr, const Typeface& typeface, float size, bool embolden, bool antiAlias);

}  // namespace cw::graphics
