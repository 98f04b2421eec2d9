#pragma once

#include <cstdint>
#include <string>

namespace cw::catalogue {

// One installed plug-in as the installer's catalogue lists it.
struct PluginInfo {
    std::u16string id;
    std::u16string fileName;
    std::u16string displayName;
    // Without the dot; empty when the catalogue gives none.
    std::u16string presetExtension;
    int32_t color = 0;
    bool isSnapin = false;

    bool operator==(const PluginInfo&) const = default;
};

}  // namespace cw::catalogue
