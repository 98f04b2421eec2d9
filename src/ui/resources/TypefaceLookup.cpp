/*
 * Resolves a font name and packed style to a typeface and caches the result under a key built from
 * both. Lookup first tries an embedded font resource, then the nearest style in an installed
 * family with exactly that name, then the system default. The cache keeps whatever was found, null
 * included, so each key is resolved once.
 */
#include "ui/resources/TypefaceLookup.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "ui/resources/Resource.h"

namespace cw::ui {
namespace {

using graphics::FontSlant;
using graphics::FontStyle;
using graphics::Typeface;

// The slant becomes one letter of the cache key.
char slantLetter(FontSlant slant) {
    switch (slant) {
        case FontSlant::Italic: return 'i';
        case FontSlant::Oblique: return 'o';
        default: return 'n';
    }
}

std::shared_ptr<const Typeface> fromInstalledFamily(std::string_view family, FontStyle wanted) {
    // The installed-font list is read once, on first use; fonts installed later are not seen.
    static const std::vector<Typeface::Installed> installed = Typeface::installed();
    const Typeface::Installed* best = nullptr;
    long bestDistance = std::numeric_limits<long>::max();
    for (const auto& font : installed) {
        if (font.family != family) continue;
        // For a wanted weight 700, width 5, upright: a 600/5 upright face scores 100 and a 700/5
        // italic face scores 10000. With weights of 100 to 900, a face with the matching slant
        // always wins.
        const long distance = std::labs(long(font.style.weight) - wanted.weight) +
                              std::labs(long(font.style.width) - wanted.width) +
                              (font.style.slant != wanted.slant ? 10000 : 0);
        if (distance < bestDistance) {  // ties keep the earlier style
            best = &font;
            bestDistance = distance;
        }
    }
    return best ? Typeface::fromFile(best->file, best->faceIndex) : nullptr;
}

std::shared_ptr<const Typeface> findTypeface(std::string_view name, std::uint32_t style) {
    if (const auto resourceName = embeddedFontResource(name, style)) {
        // Empty data means the resource is not embedded; if fromData fails, lookup also falls
        // through to the installed fonts.
        const auto bytes = Resource::get(*resourceName).data();
        if (!bytes.empty())
            if (auto face = Typeface::fromData(bytes)) return face;
    }
    if (auto face = fromInstalledFamily(name, unpackFontStyle(style))) return face;
    return Typeface::systemDefault();
}

}  // namespace

FontStyle unpackFontStyle(std::uint32_t style) {
    // packFontStyle(700, 5, Italic) unpacks to weight 700, width 5, Italic; any slant value other
    // than 1 or 2 becomes Upright.
    const std::uint32_t slant = style >> 24;
    return {int(style & 0xFFFF), int((style >> 16) & 0xFF),
            slant == 1   ? FontSlant::Italic
            : slant == 2 ? FontSlant::Oblique
                         : FontSlant::Upright};
}

std::string typefaceCacheKey(std::string_view name, std::uint32_t style) {
    const FontStyle s = unpackFontStyle(style);
    // Weight 700, width 5, italic "Sans" gives "Sans_i_5_700".
    return std::string(name) + "_" + slantLetter(s.slant) + "_" + std::to_string(s.width) + "_" +
           std::to_string(s.weight);
}

std::optional<std::string> embeddedFontResource(std::string_view name, std::uint32_t style) {
    if (name == "Sans") {
        const FontStyle s = unpackFontStyle(style);
        const bool slanted = s.slant != FontSlant::Upright;
        // Weights up to 400 pick the regular files and heavier ones the bold files; oblique also
        // maps to the italic files.
        const char* file = s.weight <= 400 ? (slanted ? "Roboto-Italic" : "Roboto-Regular")
                                           : (slanted ? "Roboto-BoldItalic" : "Roboto-Bold");
        return std::string("fonts/") + file + ".ttf";
    }
    // The suffix check is case-sensitive, and the name is used unchanged as the resource name.
    if (name.ends_with(".ttf")) return std::string(name);
    return std::nullopt;
}

std::shared_ptr<const Typeface> typeface(std::string_view name, std::uint32_t style) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Typeface>> cache;
    // The lock is held during the lookup itself, so concurrent callers for a new key wait instead
    // of resolving it twice.
    std::lock_guard lock(mutex);
    const std::string key = typefaceCacheKey(name, style);
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    auto face = findTypeface(name, style);
    cache.emplace(key, face);
    return face;
}

}  // namespace cw::ui
