/*
 * Lays out UTF-16 text into glyph runs and answers font metrics. A layout decodes the text and
 * resolves bidirectional levels with FriBidi. It then splits the characters into items of one
 * level, face and script, adding fallback faces as needed. Each item is shaped with HarfBuzz in
 * display order on an integral device-pixel pen, and the clusters are finally sorted back into
 * logical order and scaled into units. One process-wide cache holds sized faces and recent runs
 * behind a single mutex, and layout and metrics lock it for their whole work.
 */
#include "graphics/Font.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fribidi.h>
#include <hb.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "base/GraphemeBreaks.h"

#include "graphics/FontHandles.h"

namespace cw::graphics {
namespace {

// Rejects NaN, infinities, zero and negative sizes; 0.5 passes.
bool usableSize(float size) { return std::isfinite(size) && size > 0; }

// Metric hinting is off so advances are not rounded by hinting, outlines get slight hinting, and
// antialiasing is grey or off.
cairo_font_options_t* makeOptions(bool antiAlias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options,
                                     antiAlias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    return options;
}

// Both option sets are built on first use and shared; callers receive them as const and must not
// destroy them.
const cairo_font_options_t* fontOptions(bool antiAlias) {
    static cairo_font_options_t* smooth = makeOptions(true);
    static cairo_font_options_t* sharp = makeOptions(false);
    return antiAlias ? smooth : sharp;
}

// Returns the regular or the emboldened cairo face from the typeface's impl.
_cairo_font_face* cairoFace(const Typeface& typeface, bool embolden) {
    const auto& impl = typeface.impl();
    return embolden ? impl.bold : impl.regular;
}

// Decodes one character starting at `i`; unpaired surrogates become U+FFFD.
char32_t nextCharacter(std::u16string_view text, std::size_t& i) {
    const char16_t unit = text[i++];
    // A high surrogate followed by a low one combines, e.g. D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i < text.size() && text[i] >= 0xDC00 &&
        text[i] < 0xE000)
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
    // A lone low surrogate, or a high one not followed by a low one, becomes U+FFFD; only one unit
    // was consumed, so the following unit is decoded on its own.
    if (unit >= 0xD800 && unit < 0xE000) return 0xFFFD;
    return unit;
}

// Control characters (a line feed ending a line) take no room and draw nothing. Invisible format
// characters (joiners, variation selectors, marks of direction) are left to the shaper, which
// uses them and then drops them.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }


// One face at one size in device pixels, with the metrics of the glyphs measured so far.
struct SizedFace {
    struct Metrics {
        float emboldening = 0;  // device pixels synthetic bold adds to the advance
        Rect ink;               // device pixels from the origin
    };

    // The font matrix scales by pixelSize against an identity device matrix, so cairo extents come
    // out in device pixels. The HarfBuzz scale is pixelSize * 64, so shaped positions divided by
    // 64 are pixels: 16 px gives a scale of 1024.
    SizedFace(std::shared_ptr<const Typeface> face, float pixelSize, bool embolden)
        : typeface(std::move(face)), emboldened(embolden) {
        cairo_matrix_t fontMatrix, identity;
        cairo_matrix_init_scale(&fontMatrix, pixelSize, pixelSize);
        cairo_matrix_init_identity(&identity);
        scaled = cairo_scaled_font_create(cairoFace(*typeface, embolden), &fontMatrix, &identity,
                                          fontOptions(true));
        // A failed scaled font is dropped and scaled stays null; metrics() then reports no ink or
        // emboldening, and Font::metrics returns defaults.
        if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(scaled);
            scaled = nullptr;
        }
        shaper = hb_font_create(typeface->impl().shaping);
        const int scale = int(std::lround(pixelSize * 64));
        hb_font_set_scale(shaper, scale, scale);
    }
    ~SizedFace() {
        if (scaled) cairo_scaled_font_destroy(scaled);
        hb_font_destroy(shaper);
    }
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    // Each glyph is measured once. The returned reference stays valid as the map grows, because
    // unordered_map does not move its elements on rehash.
    const Metrics& metrics(GlyphId glyph) {
        const auto found = glyphs.find(glyph);
        if (found != glyphs.end()) return found->second;
        Metrics m;
        if (scaled) {
            cairo_glyph_t g{glyph, 0, 0};
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(scaled, &g, 1, &extents);
            // Emboldening is how far cairo's advance for the emboldened face exceeds HarfBuzz's
            // advance for the same glyph, e.g. 10.6 against 10.0 gives 0.6; a smaller cairo
            // advance gives 0.
            if (emboldened && std::isfinite(extents.x_advance))
                m.emboldening = std::max(
                    0.f, float(extents.x_advance) -
                             float(hb_font_get_glyph_h_advance(shaper, glyph)) / 64.f);
            // Glyphs without ink, such as spaces, keep an empty rect so they add nothing to a
            // run's bounds.
            if (extents.width > 0 && extents.height > 0)
                m.ink = Rect::fromXYWH(float(extents.x_bearing), float(extents.y_bearing),
                                       float(extents.width), float(extents.height));
        }
        return glyphs.emplace(glyph, m).first->second;
    }

    std::shared_ptr<const Typeface> typeface;  // keeps the key's pointer valid
    bool emboldened = false;
    cairo_scaled_font_t* scaled = nullptr;
    hb_font_t* shaper = nullptr;
    std::unordered_map<GlyphId, Metrics> glyphs;
};

// Sized faces of every font in use, and the runs shaped lately, shared by all fonts and threads.
class ShapingCache {
public:
    // Guards every member below. Callers lock it themselves for a whole layout or metrics call,
    // since face() and findRun() hand out references into the cache.
    std::mutex mutex;

    // Sizes in use are few; animating a font size would add a face per frame, so the faces start
    // over when they grow many. Called before a layout takes faces, never during one.
    void trimFaces() {
        // Clearing destroys every SizedFace, so no SizedFace reference may be held across this
        // call.
        if (faces_.size() >= kMaxFaces) faces_.clear();
    }

    // Looked up by typeface address, exact size and embolden flag; 12.0 and 12.0001 therefore make
    // two faces.
    SizedFace& face(const std::shared_ptr<const Typeface>& typeface, float pixelSize,
                    bool embolden) {
        const FaceKey key{typeface.get(), pixelSize, embolden};
        if (const auto found = faces_.find(key); found != faces_.end()) return *found->second;
        auto face = std::make_unique<SizedFace>(typeface, pixelSize, embolden);
        return *faces_.emplace(key, std::move(face)).first->second;
    }

    // Key of a shaped run: all inputs of layout, with the text copied so the key owns it.
    struct RunKey {
        const Typeface* typeface;
        float size;
        float pixelScale;
        bool embolden;
        TextDirection direction;
        std::u16string text;
        friend bool operator==(const RunKey&, const RunKey&) = default;
    };

    // Two generations: a run used again while the older one is still kept moves to the newer.
    const GlyphRun* findRun(const RunKey& key) {
        // A hit in the newer generation is returned where it is.
        if (const auto hit = recent_.find(key); hit != recent_.end()) return &hit->second;
        const auto old = older_.find(key);
        if (old == older_.end()) return nullptr;
        // The older run is moved into storeRun's by-value parameter before storeRun can replace
        // older_, so a generation shift does not lose it. The emptied entry left in older_ is
        // shadowed by the one in recent_, which is searched first.
        return &storeRun(key, std::move(old->second));
    }

    // One shaping buffer for every layout (they run one at a time, under the mutex).
    hb_buffer_t* buffer() {
        // Created on first use and kept for the cache's lifetime.
        if (!buffer_) buffer_ = hb_buffer_create();
        return buffer_;
    }

    const GlyphRun& storeRun(const RunKey& key, GlyphRun run) {
        // When the newer generation reaches 4096 runs it becomes the older one and the previous
        // older one is dropped, so at most 8192 runs are held.
        if (recent_.size() >= kRunsPerGeneration) {
            older_ = std::move(recent_);
            recent_ = {};
        }
        // insert_or_assign replaces a run already stored under the same key.
        return recent_.insert_or_assign(key, std::move(run)).first->second;
    }

private:
    struct RunKeyHash {
        // Starts from the hash of the text and mixes in each other field with a shift-and-add
        // step; embolden and direction go in as one value, embolden * 4 + direction.
        std::size_t operator()(const RunKey& k) const {
            std::size_t h = std::hash<std::u16string>()(k.text);
            auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
            mix(std::hash<const void*>()(k.typeface));
            mix(std::hash<float>()(k.size));
            mix(std::hash<float>()(k.pixelScale));
            mix(std::size_t(k.embolden) * 4 + std::size_t(k.direction));
            return h;
        }
    };
    // Limits at which all sized faces are cleared and at which run generations shift.
    static constexpr std::size_t kMaxFaces = 256;
    static constexpr std::size_t kRunsPerGeneration = 4096;
    using FaceKey = std::tuple<const Typeface*, float, bool>;
    // An ordered map on the tuple, so the face key needs no hash of its own.
    std::map<FaceKey, std::unique_ptr<SizedFace>> faces_;
    std::unordered_map<RunKey, GlyphRun, RunKeyHash> recent_, older_;
    hb_buffer_t* buffer_ = nullptr;
};

ShapingCache& shapingCache() {
    // Allocated with new and held by a static reference, so no destructor runs at exit; the
    // static's initialisation is thread-safe.
    static ShapingCache& cache = *new ShapingCache;  // outlives static typefaces at exit
    return cache;
}

// ---------------------------------------------------------------------------------------------
// Itemising: bidirectional levels, faces and scripts

// Characters that only Hebrew, Arabic and the other right-to-left scripts use, and the marks
// that make text right to left; text without any needs no bidirectional algorithm.
bool mayBeRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x202B || c == 0x202E ||
           c == 0x2067 || c == 0x061C;
}

// Parallel vectors: values[k] is the k-th code point and offsets[k] is where it starts in UTF-16.
// A surrogate pair is one character, so offsets can step by 2.
struct Characters {
    std::vector<char32_t> values;
    std::vector<std::uint32_t> offsets;  // UTF-16 offset of each character
};

Characters decode(std::u16string_view text) {
    Characters out;
    // Each character takes at least one UTF-16 unit, so text.size() is an upper bound for both
    // vectors.
    out.values.reserve(text.size());
    out.offsets.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        out.offsets.push_back(std::uint32_t(i));
        out.values.push_back(nextCharacter(text, i));
    }
    return out;
}

// Embedding levels of the characters (even: left to right); sets rightToLeft to the resolved
// paragraph direction.
std::vector<std::uint8_t> bidiLevels(const std::vector<char32_t>& chars, TextDirection direction,
                                     bool& rightToLeft) {
    const std::size_t n = chars.size();
    // FriBidi runs only when the direction is forced right to left or some character may be right
    // to left; otherwise every level is 0.
    const bool needed = direction == TextDirection::RightToLeft ||
                        std::any_of(chars.begin(), chars.end(), mayBeRightToLeft);
    if (!needed || n == 0) {
        // Also reached for empty text, where a forced RightToLeft still sets rightToLeft.
        rightToLeft = direction == TextDirection::RightToLeft;
        return std::vector<std::uint8_t>(n, rightToLeft ? 1 : 0);
    }
    std::vector<FriBidiChar> input(chars.begin(), chars.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(input.data(), FriBidiStrIndex(n), types.data());
    // Bracket types let FriBidi resolve paired brackets to the direction of their content.
    fribidi_get_bracket_types(input.data(), FriBidiStrIndex(n), types.data(), brackets.data());
    // Auto direction becomes FRIBIDI_PAR_ON; FriBidi then picks the paragraph direction from the
    // text and writes it back into base.
    FriBidiParType base = direction == TextDirection::LeftToRight  ? FRIBIDI_PAR_LTR
                          : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_ON;
    // A zero return means FriBidi failed; the text is then laid out wholly left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n),
                                            &base, levels.data()) == 0) {
        rightToLeft = false;
        return std::vector<std::uint8_t>(n, 0);
    }
    rightToLeft = base == FRIBIDI_PAR_RTL;
    return {levels.begin(), levels.end()};
}

// Characters that belong to the one before them whatever face covers them: marks, joiners,
// variation selectors, emoji modifiers and tags.
bool attachesToPrevious(char32_t c, hb_unicode_funcs_t* unicode) {
    // These code points are matched by value because not all of them are marks by general
    // category; the check below catches the remaining marks.
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 ||
        (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
        (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Common, Inherited and Unknown characters fit any neighbouring script, so they never split items
// and never set a buffer's script.
bool isRealScript(hb_script_t script) {
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
           script != HB_SCRIPT_UNKNOWN;
}

// A stretch of characters [begin, end) shaped together: one level, one face, one script.
struct Item {
    // Indices into Characters, not UTF-16 offsets.
    std::size_t begin = 0, end = 0;
    std::uint8_t level = 0;
    // Index into the run's faces; 0 is the font's own typeface.
    std::uint16_t face = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    bool hidden = false;  // control characters: no glyphs, no room
};

// Walks the characters once, assigning each a face and starting a new item wherever its level,
// face, visibility or real script changes. Fallback typefaces are appended to the run's faces as
// they are found.
class Itemiser {
public:
    Itemiser(GlyphRun& run, const Typeface& own) : run_(run), own_(own) {}

    std::vector<Item> items(const std::vector<char32_t>& chars,
                            const std::vector<std::uint8_t>& levels) {
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        std::vector<Item> out;
        // Hidden characters and attaching characters inherit this face.
        std::uint16_t previousFace = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const char32_t c = chars[i];
            const bool hidden = isControl(c);
            const hb_script_t script = hb_unicode_script(unicode, c);
            std::uint16_t face = previousFace;
            // A mark, joiner or selector inherits its base character's face, so base and marks are
            // shaped together even when only another face has the mark's glyph.
            if (!hidden && (i == 0 || !attachesToPrevious(c, unicode))) {
                // Spaces, digits and punctuation stay in the face of the text around them,
                // though not in an emoji face, whose spaces are as wide as its pictures.
                const Typeface& previous = *run_.faces[previousFace];
                // For example, a space after Greek set in a fallback face stays in that face if
                // the face has a space glyph. The face does not hold when the character is the
                // first one, has a real script, the previous face is a colour face, or that face
                // lacks the glyph.
                const bool keepsFace = i > 0 && !isRealScript(script) && !previous.isColor() &&
                                       previous.glyphFor(c) != 0;
                if (!keepsFace) face = faceFor(c);
            }
            Item* last = out.empty() ? nullptr : &out.back();
            // Two differing real scripts split an item even within one face, while Common
            // characters join either neighbour.
            const bool scriptClash = last && isRealScript(script) &&
                                     isRealScript(last->script) && script != last->script;
            if (!last || last->hidden != hidden || last->level != levels[i] ||
                last->face != face || scriptClash) {
                out.push_back({i, i + 1, levels[i], face, script, hidden});
            } else {
                last->end = i + 1;
                // An item that began with punctuation takes the script of its first real-script
                // character, e.g. "(" followed by Greek gives a Greek item.
                if (!isRealScript(last->script) && isRealScript(script)) last->script = script;
            }
            // Hidden characters leave previousFace unchanged, so the character after a line feed
            // is judged against the face before it.
            if (!hidden) previousFace = face;
        }
        return out;
    }

private:
    // The own face is tried first. Otherwise a fallback in the own face's style is looked up,
    // reused if the run already has it or appended. Without a fallback the own face is used.
    std::uint16_t faceFor(char32_t c) {
        if (own_.glyphFor(c) != 0) return 0;
        // The style is read at most once per layout, and only when a character is missing from the
        // own face.
        if (!style_) style_ = own_.style();
        const auto fallback = Typeface::fallbackFor(c, *style_);
        if (!fallback) return 0;
        for (std::size_t k = 0; k < run_.faces.size(); ++k)
            if (run_.faces[k] == fallback) return std::uint16_t(k);
        run_.faces.push_back(fallback);
        return std::uint16_t(run_.faces.size() - 1);
    }

    GlyphRun& run_;
    const Typeface& own_;
    std::optional<FontStyle> style_;  // of the font's own face, read when a fallback is needed
};

// The items in display order (rule L2 of the bidirectional algorithm, applied to whole items).
std::vector<std::size_t> visualOrder(const std::vector<Item>& items) {
    // From the highest level down to the lowest odd level, each maximal stretch of items at that
    // level or above is reversed. Levels 0,1,2,1 give [0,1,2,3]; at level 2 item 2 stands alone,
    // and at level 1 items 1 to 3 reverse, giving 0,3,2,1.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::uint8_t highest = 0, lowestOdd = 255;
    for (const Item& item : items) {
        highest = std::max(highest, item.level);
        if (item.level % 2) lowestOdd = std::min(lowestOdd, item.level);
    }
    // With no odd level, lowestOdd stays 255 and nothing is reversed; level > 0 keeps level-0
    // items in place.
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (std::size_t i = 0; i < order.size();) {
            if (items[order[i]].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && items[order[j]].level >= level) ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
            i = j;
        }
    return order;
}

// ---------------------------------------------------------------------------------------------
// Shaping

class Shaper {
public:
    // The text is the whole string, and items are given as UTF-16 ranges into it, so HarfBuzz sees
    // the characters around each item as context.
    Shaper(GlyphRun& run, std::u16string_view text, float pixelSize, hb_buffer_t* buffer)
        : run_(run), text_(text), pixelSize_(pixelSize), buffer_(buffer) {}

    // Shapes the items in display order, left to right, from pen position 0.
    void place(const std::vector<Item>& items, const Characters& chars, ShapingCache& cache) {
        // Each face of the run is sized once before shaping, at the device pixel size (font size
        // times pixelScale).
        std::vector<SizedFace*> sized;
        for (const auto& face : run_.faces)
            sized.push_back(&cache.face(face, pixelSize_, run_.embolden));
        for (const std::size_t index : visualOrder(items)) {
            const Item& item = items[index];
            const std::uint32_t begin = chars.offsets[item.begin];
            // The last item ends at the end of the text, since offsets has no entry past the last
            // character.
            const std::uint32_t end =
                item.end < chars.offsets.size() ? chars.offsets[item.end] : std::uint32_t(text_.size());
            // A hidden item gets one zero-width cluster at the pen and no glyphs.
            if (item.hidden)
                run_.clusters.push_back({begin, end - begin, float(pen_), float(pen_), false});
            else
                shape(item, begin, end, *sized[item.face]);
        }
    }

    long pen() const { return pen_; }
    const Rect& ink() const { return ink_; }

private:
    void shape(const Item& item, std::uint32_t begin, std::uint32_t end, SizedFace& face) {
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf16(buffer_, reinterpret_cast<const std::uint16_t*>(text_.data()),
                            int(text_.size()), begin, int(end - begin));
        const bool rightToLeft = item.level % 2 != 0;
        hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (isRealScript(item.script)) hb_buffer_set_script(buffer_, item.script);
        hb_buffer_set_flags(buffer_, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        // Grapheme-level monotone clusters keep a grapheme's glyphs in one cluster with adjacent
        // glyphs, which addToCluster relies on.
        hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
        // Fills in the language, and the script if it was not set above, from the buffer's text.
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(face.shaper, buffer_, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
        const std::size_t firstCluster = run_.clusters.size();
        for (unsigned g = 0; g < count; ++g) {
            const GlyphId id = GlyphId(infos[g].codepoint);
            const SizedFace::Metrics& m = face.metrics(id);
            const float dx = float(positions[g].x_offset) / 64.f;
            // HarfBuzz offsets grow upward and device y grows downward, so the offset is negated.
            const float dy = -float(positions[g].y_offset) / 64.f;
            // The advance is rounded after emboldening is added, so the pen stays a whole number:
            // 10.4 px plus 0.3 gives 11.
            const long advance = std::lround(float(positions[g].x_advance) / 64.f + m.emboldening);
            const float x = float(pen_) + dx;
            // Stored positions are in units: at pixelScale 2, x = 20 px becomes 10.
            run_.glyphs.push_back({id, std::uint16_t(item.face), infos[g].cluster,
                                   x / run_.pixelScale, dy / run_.pixelScale});
            if (!m.ink.isEmpty()) {
                const Rect placed = m.ink.offsetBy(x, dy);
                // Ink accumulates in device pixels from pen position 0.
                ink_ = ink_.isEmpty() ? placed : ink_.united(placed);
            }
            // The cluster spans from the pen to pen plus the rounded advance.
            addToCluster(firstCluster, infos[g].cluster, float(pen_), float(pen_ + advance),
                         rightToLeft);
            pen_ += advance;
        }
        // An item whose glyphs were all removed still gets one empty cluster at its start, so its
        // characters belong to some cluster.
        if (run_.clusters.size() == firstCluster)  // everything was invisible
            run_.clusters.push_back({begin, 0, float(pen_), float(pen_), rightToLeft});
    }

    // Glyphs of one cluster come one after another.
    void addToCluster(std::size_t first, std::uint32_t offset, float left, float right,
                      bool rightToLeft) {
        // Merges only with the last cluster pushed for this item, and only on the same offset;
        // left and right widen to cover all of its glyphs.
        if (run_.clusters.size() > first && run_.clusters.back().offset == offset) {
            GlyphRun::Cluster& cluster = run_.clusters.back();
            cluster.left = std::min(cluster.left, left);
            cluster.right = std::max(cluster.right, right);
            return;
        }
        run_.clusters.push_back({offset, 0, left, right, rightToLeft});
    }

    GlyphRun& run_;
    std::u16string_view text_;
    float pixelSize_;
    hb_buffer_t* buffer_;
    long pen_ = 0;  // whole device pixels
    Rect ink_;      // device pixels
};

// Clusters in logical order, each reaching to the next; positions into units.
void finishClusters(GlyphRun& run) {
    // Sorted by UTF-16 offset, since shaping pushed the clusters in display order.
    auto& clusters = run.clusters;
    std::sort(clusters.begin(), clusters.end(),
              [](const auto& a, const auto& b) { return a.offset < b.offset; });
    // The first cluster is moved to offset 0, so leading characters that produced no cluster of
    // their own belong to it.
    if (!clusters.empty()) clusters.front().offset = 0;
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        // Each cluster reaches the next one's offset, or run.length for the last: offsets 0, 2 and
        // 5 in a 7-unit text give lengths 2, 3 and 2.
        const std::size_t next = c + 1 < clusters.size() ? clusters[c + 1].offset : run.length;
        clusters[c].length = std::uint32_t(next - clusters[c].offset);
        // Left and right go from device pixels to units.
        clusters[c].left /= run.pixelScale;
        clusters[c].right /= run.pixelScale;
    }
}

}  // namespace

Font::Font() = default;

Font::Font(std::shared_ptr<const Typeface> typeface, float size)
    : typeface_(std::move(typeface)), size_(size) {}

Font::~Font() = default;
Font::Font(const Font&) = default;
Font& Font::operator=(const Font&) = default;

bool Font::isUsable() const { return typeface_ && usableSize(size_); }

// Maps each character to a glyph of the own typeface only, with no fallback or shaping, and gives
// 0 for a missing glyph or typeface. A surrogate pair yields one entry, so the result can be
// shorter than the text.
std::vector<GlyphId> Font::glyphs(std::u16string_view text) const {
    std::vector<GlyphId> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        out.push_back(typeface_ ? typeface_->glyphFor(c) : 0);
    }
    return out;
}

GlyphRun Font::layout(std::u16string_view text, float pixelScale, TextDirection direction) const {
    GlyphRun run;
    run.size = size_;
    run.embolden = embolden_;
    run.pixelScale = pixelScale;
    // The length is in UTF-16 units.
    run.length = text.size();
    // An unusable font, scale or product of the two returns the run with only size, embolden,
    // scale and length set: no faces, glyphs, clusters or stops.
    if (!isUsable() || !usableSize(pixelScale) || !usableSize(size_ * pixelScale)) return run;

    ShapingCache& cache = shapingCache();
    // The lock is held for the whole layout, because faces, the shaping buffer and stored runs are
    // all shared.
    std::lock_guard lock(cache.mutex);
    const ShapingCache::RunKey key{typeface_.get(), size_,     pixelScale,
                                   embolden_,       direction, std::u16string(text)};
    if (const GlyphRun* cached = cache.findRun(key)) return *cached;
    // Faces are trimmed before any are taken, since place() keeps pointers to them until it
    // returns.
    cache.trimFaces();

    // Face 0 is the font's own typeface; the Itemiser appends any fallbacks after it.
    run.faces.push_back(typeface_);
    const Characters chars = decode(text);
    const std::vector<std::uint8_t> levels = bidiLevels(chars.values, direction, run.rightToLeft);
    const std::vector<Item> items = Itemiser(run, *typeface_).items(chars.values, levels);
    Shaper shaper(run, text, size_ * pixelScale, cache.buffer());
    shaper.place(items, chars, cache);

    // The advance comes from the integral pen: 23 px at pixelScale 2 gives 11.5 units.
    run.advance = float(shaper.pen()) / pixelScale;
    const Rect& ink = shaper.ink();
    if (!ink.isEmpty())
        run.bounds = {ink.left / pixelScale, ink.top / pixelScale, ink.right / pixelScale,
                      ink.bottom / pixelScale};
    finishClusters(run);
    // Stops are the grapheme boundaries of the text, as UTF-16 offsets from
    // base::graphemeBoundaries.
    const std::vector<std::size_t> stops = base::graphemeBoundaries(text);
    run.stops.assign(stops.begin(), stops.end());
    // The stored run is returned by reference and copied into the result before the lock is
    // released.
    return cache.storeRun(key, std::move(run));
}

// Runs a full layout, cached like any other, and keeps only its advance and ink bounds.
TextMeasure Font::measureText(std::u16string_view text, float pixelScale) const {
    const GlyphRun run = layout(text, pixelScale);
    return {run.advance, run.bounds};
}

std::size_t Font::fitCount(std::u16string_view text, float maxWidth, float pixelScale) const {
    return layout(text, pixelScale).fitCount(maxWidth);
}

// The first strong letter decides, whether left to right or right to left; text with no letter
// counts as left to right.
TextDirection Font::paragraphDirection(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        const FriBidiCharType type = fribidi_get_bidi_type(FriBidiChar(c));
        if (FRIBIDI_IS_LETTER(type))
            return FRIBIDI_IS_RTL(type) ? TextDirection::RightToLeft : TextDirection::LeftToRight;
    }
    return TextDirection::LeftToRight;
}

FontMetrics Font::metrics() const {
    FontMetrics out;
    if (!isUsable()) return out;
    ShapingCache& cache = shapingCache();
    std::lock_guard lock(cache.mutex);
    // Faces are trimmed first, as in layout, before a face reference is taken.
    cache.trimFaces();
    // The face is sized at size_ itself, not times a pixel scale, so these metrics are in units.
    SizedFace& sized = cache.face(typeface_, size_, embolden_);
    if (!sized.scaled) return out;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(sized.scaled, &extents);
    // Ascent is negated so it lies above the baseline, where y is negative; descent stays
    // positive.
    out.ascent = -float(extents.ascent);
    out.descent = float(extents.descent);
    // Leading is whatever the line height has beyond ascent and descent, and never negative.
    out.leading = std::max(0.f, float(extents.height - extents.ascent - extents.descent));
    FT_Face face = typeface_->impl().face;
    // Converts font units to units at size_: 2048 units per em at size 16 gives 1/128.
    const float unit = size_ / float(face->units_per_EM);
    if (face->underline_thickness > 0) out.underlineThickness = face->underline_thickness * unit;
    // FreeType gives the underline position as negative below the baseline, so negating it makes a
    // positive downward offset.
    if (face->underline_thickness > 0) out.underlinePosition = -face->underline_position * unit;
    // sCapHeight exists from OS/2 version 2 on; FreeType marks a missing OS/2 table with version
    // 0xFFFF.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version >= 2 && os2->version != 0xFFFF)
        out.capHeight = os2->sCapHeight * unit;
    return out;
}

// Sets the face, size and options on a cairo context for drawing; with an unusable size it returns
// false and leaves the context unchanged.
bool selectFont(_cairo* cr, const Typeface& typeface, float size, bool embolden, bool antiAlias) {
    if (!usableSize(size)) return false;
    cairo_set_font_face(cr, cairoFace(typeface, embolden));
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, fontOptions(antiAlias));
    return true;
}

}  // namespace cw::graphics
