/*
 * Builds the content types a bank can hold and looks them up. The constructor fixes five rows: two
 * audio types that share the six audio extensions, then three curve types with one extension each.
 * addPresetTypes appends one preset type per catalogue plug-in that has a preset extension, also
 * extending allExtensions_. fromCatalogue combines these and, when no preset type results, runs
 * quickSync and reads the catalogue a second time. Lookups scan types_ in row order:
 * typeForExtension returns the first type listing the extension, and categoryFor throws when no
 * category matches.
 */
#include "controller/ContentTypeTable.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <system_error>

#include "base/TextConversion.h"
#include "catalogue/PluginCatalogue.h"
#include "log/Log.h"

namespace cw::controller {
namespace {

// Both audio types list all six, so typeForExtension alone always answers Sample for them; the
// controller tells wavetables apart by their header.
constexpr std::array<std::u16string_view, 6> kAudioExtensions{u"wav", u"wave", u"flac",
                                                              u"aif", u"aiff", u"aifc"};

// The plug-ins whose presets carry an author and description block.
constexpr std::array<std::u16string_view, 5> kPresetsWithMetaData{u"glintfield", u"tributary",
                                                                  u"pinstack", u"wtnb", u"wdrm"};

// Linear, exact and case-sensitive search, so callers pass lower-case text without the dot.
template <size_t N>
bool contains(const std::array<std::u16string_view, N>& list, std::u16string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Audio rows allow author edits but no description edits.
ContentType audioType(std::u16string displayName, std::u16string category) {
    return {.extensions = {kAudioExtensions.begin(), kAudioExtensions.end()},
            .category = std::move(category),
            .displayName = std::move(displayName),
            .descriptionEditable = false,
            .authorEditable = true,
            .isPreset = false,
            .isAudio = true};
}

// The remaining flags keep their defaults, all false: nothing editable, no preset, no audio.
ContentType curveType(std::u16string displayName, std::u16string category,
                      std::u16string extension) {
    return {.extensions = {std::move(extension)},
            .category = std::move(category),
            .displayName = std::move(displayName)};
}

// The preset extension doubles as the category. Two plug-ins with the same extension give two
// rows, and categoryFor then finds only the first.
ContentType presetType(const catalogue::PluginInfo& plugin) {
    const bool carriesMetaData = contains(kPresetsWithMetaData, plugin.presetExtension);
    return {.extensions = {plugin.presetExtension},
            .category = plugin.presetExtension,
            .displayName = plugin.displayName + u" Preset",
            .descriptionEditable = carriesMetaData,
            .authorEditable = carriesMetaData,
            .isPreset = true,
            .isAudio = false};
}

}  // namespace

// The row order matters: sample() and wavetable() read rows 0 and 1. allExtensions_ starts with
// the audio extensions only; the curve extensions are not added to it.
ContentTypeTable::ContentTypeTable()
    : types_{audioType(u"Sample", u"samples"), audioType(u"Wavetable", u"wavetables"),
             curveType(u"LFO", u"lfo_curves", u"lfo"),
             curveType(u"Curve", u"curve_curves", u"curve"),
             curveType(u"Remap", u"remap_curves", u"remap")},
      allExtensions_(kAudioExtensions.begin(), kAudioExtensions.end()) {}

ContentTypeTable ContentTypeTable::fromCatalogue(const std::filesystem::path& dataFolder,
                                                 const std::function<void()>& quickSync) {
    ContentTypeTable table;
    catalogue::PluginCatalogue catalogue(dataFolder);
    catalogue.reload();
    // Zero also covers a catalogue whose plug-ins all lack a preset extension. The count of the
    // second attempt is not checked, so the table may keep only the five fixed rows.
    if (table.addPresetTypes(catalogue.plugins()) == 0) {
        std::error_code error;
        // The error_code overload makes a failed check count as a missing file instead of
        // throwing.
        if (std::filesystem::exists(catalogue.path(), error))
            log::logInfo("Preset extensions missing in index.json");
        else
            log::logInfo("Plug-in catalogue missing: " + catalogue.path().string() +
                         " (no Tessarine plug-ins installed yet)");
        // quickSync runs to its end before the reload.
        quickSync();
        catalogue.reload();
        table.addPresetTypes(catalogue.plugins());
    }
    return table;
}

size_t ContentTypeTable::addPresetTypes(const std::vector<catalogue::PluginInfo>& plugins) {
    size_t added = 0;
    for (const catalogue::PluginInfo& plugin : plugins) {
        // Plug-ins without a preset extension get no row and are not counted.
        if (plugin.presetExtension.empty()) continue;
        types_.push_back(presetType(plugin));
        allExtensions_.push_back(plugin.presetExtension);
        ++added;
    }
    return added;
}

bool ContentTypeTable::isAudioExtension(std::u16string_view extension) {
    return contains(kAudioExtensions, extension);
}

// Row order decides between types that share an extension.
const ContentType* ContentTypeTable::typeForExtension(std::u16string_view extension) const {
    for (const ContentType& type : types_) {
        if (std::find(type.extensions.begin(), type.extensions.end(), extension) !=
            type.extensions.end())
            return &type;
    }
    return nullptr;
}

const ContentType& ContentTypeTable::categoryFor(std::u16string_view category) const {
    for (const ContentType& type : types_) {
        if (type.category == category) return type;
    }
    // The lookup failed, so the category text is converted to UTF-8 for the exception message.
    throw std::runtime_error("Unable to find category for '" + base::toUtf8(category) + "'");
}

}  // namespace cw::controller
