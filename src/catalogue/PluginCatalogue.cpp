/*
 * Reads the installed-plug-in list from a JSON file with Boost.PropertyTree and publishes it under
 * a mutex. reload parses into a local vector without holding the lock and swaps it in, so readers
 * wait only for the swap; plugins hands each caller its own copy.
 */
#include "catalogue/PluginCatalogue.h"

#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS  // the JSON parser still includes boost/bind.hpp
#endif
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "base/TextConversion.h"

namespace cw::catalogue {

namespace {

using boost::property_tree::ptree;

bool listsSnapinFormat(const ptree& element) {
    const auto formats = element.get_child_optional("formats");
    if (!formats) return false;
    // A JSON array becomes children with empty keys, so only each child's value is compared.
    for (const auto& [key, format] : *formats)
        if (format.data() == "snapin") return true;
    return false;
}

// Throws the tree's "No such node" error when a required key is missing.
PluginInfo readPlugin(const ptree& element) {
    PluginInfo info;
    // A missing key makes get throw ptree_bad_path, a std::runtime_error, which reload's inner
    // catch turns into leaving this element out.
    info.id = base::toUtf16(element.get<std::string>("id"));
    info.fileName = base::toUtf16(element.get<std::string>("fileName"));
    info.displayName = base::toUtf16(element.get<std::string>("displayName"));
    if (auto extension = element.get_optional<std::string>("presetExtension"))
        info.presetExtension = base::toUtf16(*extension);
    if (auto color = element.get_optional<std::string>("color"))
        info.color = PluginCatalogue::parseColor(*color);
    info.isSnapin = listsSnapinFormat(element);
    return info;
}

}  // namespace

PluginCatalogue::PluginCatalogue(const std::filesystem::path& dataFolder)
    : path_(dataFolder / kFileName) {}

int32_t PluginCatalogue::parseColor(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    int32_t value = 0;
    // The classic locale rules out digit grouping; >> skips leading space and fails on overflow or
    // when there are no digits. " 42 " gives 42, while "0x10" stops after the 0 and the leftover
    // text fails the eof check, giving 0.
    if (!(in >> value)) return 0;
    in >> std::ws;
    return in.eof() ? value : 0;
}

void PluginCatalogue::reload() {
    std::vector<PluginInfo> plugins;
    try {
        ptree root;
        boost::property_tree::read_json(path_.string(), root);
        if (auto list = root.get_child_optional("plugins")) {
            for (const auto& [key, element] : *list) {
                try {
                    plugins.push_back(readPlugin(element));
                } catch (const std::runtime_error&) {
                    // An incomplete element is left out; the others still count.
                }
            }
        }
    } catch (const std::exception&) {
        // An unreadable or malformed catalogue counts as empty.
    }
    // The lock is declared after `plugins`, so it is released before the old list, swapped into
    // `plugins`, is freed.
    std::lock_guard lock(mutex_);
    plugins_.swap(plugins);
}

std::vector<PluginInfo> PluginCatalogue::plugins() const {
    std::lock_guard lock(mutex_);
    return plugins_;
}

}  // namespace cw::catalogue
