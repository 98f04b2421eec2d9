// Reads arbitrary bytes as the installer's plug-in catalogue "index.json".
#include <cstddef>
#include <cstdint>

#include "FuzzScratch.h"
#include "catalogue/PluginCatalogue.h"

// Writes the bytes as the catalogue file, reloads it, and adds every UTF-16 unit of each plug-in's
// four texts into a volatile sum, so every parsed string is really read and a bad buffer in one
// shows up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cw::fuzz::FuzzScratch::write(cw::catalogue::PluginCatalogue::kFileName, data, size);
    cw::catalogue::PluginCatalogue catalogue(cw::fuzz::FuzzScratch::folder());
    catalogue.reload();
    volatile std::size_t length = 0;
    for (const auto& plugin : catalogue.plugins())
        for (const auto* text : {&plugin.id, &plugin.fileName, &plugin.displayName,
                                 &plugin.presetExtension})
            for (char16_t c : *text) length = length + c;
    return 0;
}
