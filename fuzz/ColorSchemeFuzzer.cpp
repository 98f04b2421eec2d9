// Reads arbitrary bytes as the colour scheme "colors.conf", and as a single colour value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzScratch.h"
#include "ui/style/ColorScheme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cw::fuzz::FuzzScratch::write("colors.conf", data, size);
    cw::ui::ColorScheme scheme;
    scheme.load(cw::fuzz::FuzzScratch::folder());
    volatile std::uint32_t mix = 0;
    for (std::size_t i = 0; i < cw::ui::ColorScheme::Count; ++i)
        mix = mix ^ std::uint32_t(scheme.color(cw::ui::ColorScheme::Name(i)));
    (void)cw::ui::parseSchemeColor(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
