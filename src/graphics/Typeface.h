#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cw::graphics {

enum class FontSlant { Upright, Italic, Oblique };

struct FontStyle {
    int weight = 400;  // 100 to 900
    int width = 5;     // 1 to 9, 5 is normal
    FontSlant slant = FontSlant::Upright;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// A font face loaded with FreeType. Immutable and shared.
class Typeface {
public:
    struct Impl;

    // A font installed on the system.
    struct Installed {
        std::string family;
        FontStyle style;
        std::filesystem::path file;
        int faceIndex = 0;
    };

    // The bytes are not copied and must stay alive as long as the typeface and every font,
    // canvas or cache that uses it (embedded resources live for the whole program).
    // Returns null when FreeType cannot read the data.
    static std::shared_ptr<const Typeface> fromData(std::span<const std::uint8_t> bytes,
                                                    int faceIndex = 0);
    static std::shared_ptr<const Typeface> fromFile(const std::filesystem::path& file,
                                                    int faceIndex = 0);
    // Every installed font, in the order the system lists them.
    static std::vector<Installed> installed();
    // The system's default sans-serif face in regular style; null when no font is installed.
    static std::shared_ptr<const Typeface> systemDefault();
    // An installed face that has a glyph for the character, as close to `style` as fontconfig
    // finds (emoji prefer a colour face); null when no installed font has one. Cached.
    static std::shared_ptr<const Typeface> fallbackFor(char32_t character, FontStyle style);

    // Made by the functions above.
    explicit Typeface(std::unique_ptr<Impl> impl);
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface();

    std::string familyName() const;
    FontStyle style() const;
    int unitsPerEm() const;
    // 0 when the face has no glyph for the character.
    std::uint16_t glyphFor(char32_t character) const;
    // Colour bitmap glyphs (emoji), drawn in their own colours whatever the paint.
    bool isColor() const;

    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace cw::graphics
