#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/PluginInfo.h"
#include "controller/ContentType.h"

namespace cw::controller {

// The kinds of content a bank can hold, in a fixed order: Sample, Wavetable, LFO, Curve and
// Remap, then one preset type per plug-in of the installed catalogue.
class ContentTypeTable {
public:
    // The five fixed types.
    ContentTypeTable();

    // The fixed types and the presets of the catalogue in `dataFolder`. When the catalogue
    // yields no preset extension, `quickSync` runs once (to let the installer refresh the
    // catalogue) and the catalogue is read again.
    static ContentTypeTable fromCatalogue(const std::filesystem::path& dataFolder,
                                          const std::function<void()>& quickSync);

    // Adds a preset type for each plug-in with a preset extension; returns how many it added.
    size_t addPresetTypes(const std::vector<catalogue::PluginInfo>& plugins);

    const std::vector<ContentType>& types() const { return types_; }
    const ContentType& sample() const { return types_[kSampleRow]; }
    const ContentType& wavetable() const { return types_[kWavetableRow]; }
    // The audio extensions, then each preset extension: what the Add file dialog offers.
    const std::vector<std::u16string>& allExtensions() const { return allExtensions_; }

    static bool isAudioExtension(std::u16string_view extension);
    // The first type that lists the extension (lower case, without the dot), or null.
    const ContentType* typeForExtension(std::u16string_view extension) const;
    // The type whose category is exactly `category`. Throws std::runtime_error
    // "Unable to find category for '<category>'" when there is none.
    const ContentType& categoryFor(std::u16string_view category) const;

private:
    static constexpr size_t kSampleRow = 0;
    static constexpr size_t kWavetableRow = 1;

    std::vector<ContentType> types_;
    std::vector<std::u16string> allExtensions_;
};

}  // namespace cw::controller
