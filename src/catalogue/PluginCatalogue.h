#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/PluginInfo.h"

namespace cw::catalogue {

// The installer's catalogue of installed plug-ins ("index.json" in the data folder), read only.
// Any thread may reload or read it.
class PluginCatalogue {
public:
    static constexpr const char* kFileName = "index.json";

    explicit PluginCatalogue(const std::filesystem::path& dataFolder);

    // Replaces the list with what the file holds now. Never throws: a missing or malformed file
    // gives an empty list, and an element without a required key is left out.
    void reload();
    std::vector<PluginInfo> plugins() const;
    const std::filesystem::path& path() const { return path_; }

    // A decimal integer with optional white space around it; anything else is 0.
    static int32_t parseColor(const std::string& text);

private:
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::vector<PluginInfo> plugins_;
};

}  // namespace cw::catalogue
