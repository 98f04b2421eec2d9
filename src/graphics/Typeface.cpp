/*
 * Loads font faces with FreeType and wraps each in a Typeface that also holds a HarfBuzz face for
 * shaping and two Cairo faces, regular and synthetic bold, for drawing. fromData and fromFile open
 * the FreeType face, then makeTypeface rejects faces that are neither scalable nor colour bitmaps
 * and builds the rest. Each Cairo face takes its own FreeType reference, released through Cairo
 * user data, so the face lives on while Cairo still caches it. Fontconfig, loaded once, supplies
 * the installed font list, the default sans-serif face and per-character fallbacks, which are
 * cached by character and style. Every FreeType face creation and release here goes through one
 * mutex.
 */
#include "graphics/Typeface.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <mutex>
#include <string>

#include "graphics/FontHandles.h"

// Fontconfig keeps a few allocations of its one-time initialisation until FcFini, which a process
// that shares fontconfig with other libraries cannot safely call. This tells LeakSanitizer, when
// the program runs under it, that those are not leaks; weak, so a program may define its own list.
extern "C" __attribute__((weak, used, visibility("default"))) const char*
__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace cw::graphics {
namespace {

// FreeType's library object is not thread-safe for creating and releasing faces. Never destroyed:
// faces held by static caches are released during exit.
std::mutex& freeTypeMutex() {
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

FT_Library freeType() {
    // Initialised once, thread-safely by the static-local rule; a failed init leaves null, which
    // fromData and fromFile check before creating faces.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

void releaseFace(void* face) {
    std::lock_guard lock(freeTypeMutex());
    FT_Done_Face(static_cast<FT_Face>(face));
}

// A Cairo face that holds its own reference to the FreeType face, so Cairo's caches may keep
// it after the typeface is gone.
cairo_font_face_t* makeCairoFace(FT_Face face, bool embolden) {
    // Only its address matters: it identifies the user-data slot on every Cairo face made here.
    static cairo_user_data_key_t key;
    // Distinct load flags keep Cairo from handing back one shared face for both variants.
    const int flags =
        FT_HAS_COLOR(face) ? FT_LOAD_COLOR : (embolden ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT);
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, flags);
    if (embolden) cairo_ft_font_face_set_synthesize(cairoFace, CAIRO_FT_SYNTHESIZE_BOLD);
    {
        std::lock_guard lock(freeTypeMutex());
        // This reference belongs to the Cairo face; releaseFace drops it when Cairo destroys the
        // face.
        FT_Reference_Face(face);
    }
    // If Cairo cannot store the data, the reference is dropped at once, since nothing would
    // release it later.
    if (cairo_font_face_set_user_data(cairoFace, &key, face, releaseFace) != CAIRO_STATUS_SUCCESS)
        releaseFace(face);
    return cairoFace;
}

int weightFromFontconfig(int fcWeight) { return FcWeightToOpenType(fcWeight); }

int widthFromFontconfig(int percent) {
    // Fontconfig width percentages nearest each OpenType width class 1 to 9, with ties kept at the
    // lower class: 100 gives index 4, class 5; 81 is 6 from both 75 and 87 and gives class 3.
    static constexpr int classes[] = {50, 62, 75, 87, 100, 112, 125, 150, 200};
    int best = 0;
    for (int i = 1; i < 9; ++i)
        if (std::abs(classes[i] - percent) < std::abs(classes[best] - percent)) best = i;
    return best + 1;
}

FontSlant slantFromFontconfig(int slant) {
    if (slant == FC_SLANT_ITALIC) return FontSlant::Italic;
    if (slant == FC_SLANT_OBLIQUE) return FontSlant::Oblique;
    return FontSlant::Upright;
}

FcConfig* fontconfig() {
    // Built once on first use; null when fontconfig fails to load, which installed, systemDefault
    // and matchCharacter check.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

}  // namespace

Typeface::Typeface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Typeface::~Typeface() {
    cairo_font_face_destroy(impl_->regular);
    // For colour faces bold is the regular face itself, so it is destroyed only when distinct.
    if (impl_->bold != impl_->regular) cairo_font_face_destroy(impl_->bold);
    hb_face_destroy(impl_->shaping);
    // Drops the typeface's own FreeType reference; Cairo faces still cached keep theirs.
    releaseFace(impl_->face);
}

namespace {

// Builds the typeface around a freshly opened face, which it then owns, and the font's bytes
// for shaping (taken over too). Outline faces scale to any size; of bitmap faces only colour
// ones (emoji), which Cairo scales from their strike.
std::shared_ptr<const Typeface> makeTypeface(FT_Face face, hb_blob_t* bytes, int faceIndex) {
    // A colour face counts only when it has at least one bitmap strike to scale from.
    const bool color = FT_HAS_COLOR(face) && face->num_fixed_sizes > 0;
    if (!(face->face_flags & FT_FACE_FLAG_SCALABLE) && !color) {
        // Both inputs were handed over to this function, so on rejection both are released here.
        hb_blob_destroy(bytes);
        releaseFace(face);
        return nullptr;
    }
    auto impl = std::make_unique<Typeface::Impl>();
    impl->face = face;
    impl->shaping = hb_face_create(bytes, unsigned(faceIndex));
    // hb_face_create keeps its own reference to the blob, so this one can be dropped.
    hb_blob_destroy(bytes);
    impl->color = color;
    impl->regular = makeCairoFace(face, false);
    // Emboldening colour bitmaps would smear them.
    impl->bold = color ? impl->regular : makeCairoFace(face, true);
    return std::make_shared<const Typeface>(std::move(impl));
}

}  // namespace

std::shared_ptr<const Typeface> Typeface::fromData(std::span<const std::uint8_t> bytes,
                                                   int faceIndex) {
    if (bytes.empty() || !freeType()) return nullptr;
    FT_Face face = nullptr;
    {
        std::lock_guard lock(freeTypeMutex());
        if (FT_New_Memory_Face(freeType(), bytes.data(), FT_Long(bytes.size()), faceIndex, &face))
            return nullptr;
    }
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    return makeTypeface(face, blob, faceIndex);
}

std::shared_ptr<const Typeface> Typeface::fromFile(const std::filesystem::path& file,
                                                   int faceIndex) {
    if (!freeType()) return nullptr;
    FT_Face face = nullptr;
    {
        std::lock_guard lock(freeTypeMutex());
        if (FT_New_Face(freeType(), file.c_str(), faceIndex, &face)) return nullptr;
    }
    return makeTypeface(face, hb_blob_create_from_file(file.c_str()), faceIndex);
}

std::vector<Typeface::Installed> Typeface::installed() {
    std::vector<Installed> out;
    FcConfig* config = fontconfig();
    if (!config) return out;
    FcPattern* pattern = FcPatternCreate();
    // Only these properties are fetched for each listed font; the empty pattern matches every
    // font.
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_WIDTH, FC_SLANT, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        // Entries without a family name or file path are skipped, since neither could be reported
        // or opened.
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // Defaults are set first so each property has a value even when fontconfig reports none.
        int weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL, slant = FC_SLANT_ROMAN, index = 0;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        out.push_back({reinterpret_cast<const char*>(family),
                       {weightFromFontconfig(weight), widthFromFontconfig(width),
                        slantFromFontconfig(slant)},
                       reinterpret_cast<const char*>(file),
                       index});
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return out;
}

std::shared_ptr<const Typeface> Typeface::systemDefault() {
    // The lambda runs once, on first call; a null result is kept too, so a missing default font is
    // not searched for again.
    static const std::shared_ptr<const Typeface> typeface = []() -> std::shared_ptr<const Typeface> {
        FcConfig* config = fontconfig();
        if (!config) return nullptr;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        // Substitution applies the system configuration, resolving the generic sans-serif name to
        // real families, and fills in default style values before matching.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        std::shared_ptr<const Typeface> found;
        FcChar8* file = nullptr;
        int index = 0;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = fromFile(reinterpret_cast<const char*>(file), index);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return found;
    }();
    return typeface;
}

namespace {

// Emoji that are drawn as pictures by default; asked of the "emoji" family first.
bool prefersEmojiFace(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF);
}

// The installed face that fontconfig prefers for a family, a style and one character; null when
// the best match lacks the character.
std::shared_ptr<const Typeface> matchCharacter(const char* family, char32_t c, FontStyle style) {
    // Typefaces opened here, keyed by font file and face index, so all characters served by one
    // font share one Typeface; reached only from fallbackFor, under its mutex.
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Typeface>> byFile;
    FcConfig* config = fontconfig();
    if (!config) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, FcChar32(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcCharSetDestroy(charset);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(style.weight));
    FcPatternAddInteger(pattern, FC_SLANT,
                        style.slant == FontSlant::Upright ? FC_SLANT_ROMAN : FC_SLANT_ITALIC);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::shared_ptr<const Typeface> found;
    FcChar8* file = nullptr;
    FcCharSet* covered = nullptr;
    // The best match may lack the character, so its character set is checked before the file is
    // opened.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
        FcCharSetHasChar(covered, FcChar32(c))) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        auto& cached = byFile[{reinterpret_cast<const char*>(file), index}];
        if (!cached) cached = Typeface::fromFile(reinterpret_cast<const char*>(file), index);
        // The face must also map the character to a real glyph; a cached face that does not is
        // kept but not returned.
        if (cached && cached->glyphFor(c) != 0) found = cached;
    }
    if (match) FcPatternDestroy(match);
    return found;
}

}  // namespace

std::shared_ptr<const Typeface> Typeface::fallbackFor(char32_t character, FontStyle style) {
    static std::mutex mutex;
    static std::map<std::pair<char32_t, int>, std::shared_ptr<const Typeface>> cache;
    // Width is left out of the key because matchCharacter does not use it; slant is below 4, so
    // keys do not collide: weight 700 italic gives 2801.
    const int styleKey = style.weight * 4 + int(style.slant);
    // One lock guards this cache and, through matchCharacter, the byFile cache too.
    std::lock_guard lock(mutex);
    const auto key = std::make_pair(character, styleKey);
    if (const auto hit = cache.find(key); hit != cache.end()) return hit->second;
    std::shared_ptr<const Typeface> found;
    // Emoji try the emoji family first; sans-serif is their fallback and the only family tried for
    // other characters.
    if (prefersEmojiFace(character)) found = matchCharacter("emoji", character, style);
    if (!found) found = matchCharacter("sans-serif", character, style);
    // Misses are cached as null too, so a character no font covers is looked up once per style.
    cache.emplace(key, found);
    return found;
}

bool Typeface::isColor() const { return impl_->color; }

std::string Typeface::familyName() const {
    return impl_->face->family_name ? impl_->face->family_name : "";
}

FontStyle Typeface::style() const {
    FontStyle style;
    FT_Face face = impl_->face;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) style.weight = os2->usWeightClass;
        if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) style.width = os2->usWidthClass;
    } else if (face->style_flags & FT_STYLE_FLAG_BOLD) {
        style.weight = 700;
    }
    // Italic is read from the style flag whichever branch ran; oblique is never reported here.
    if (face->style_flags & FT_STYLE_FLAG_ITALIC) style.slant = FontSlant::Italic;
    return style;
}

int Typeface::unitsPerEm() const { return impl_->face->units_per_EM; }

std::uint16_t Typeface::glyphFor(char32_t character) const {
    return std::uint16_t(FT_Get_Char_Index(impl_->face, FT_ULong(character)));
}

}  // namespace cw::graphics
