/*
 * Keeps a map from dialog client id to last folder, loaded once from a JSON settings file at
 * construction and written back in full by remember() whenever a stored folder changes. folder()
 * checks that the directory still exists before returning it, so a stale entry reads as empty but
 * stays stored and is written out again.
 */
#include "platform/gtk/RememberedFolders.h"

#include <cstdlib>
#include <span>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "base/ReplacementFile.h"
#include "log/Log.h"

namespace cw::platform::gtk {

namespace pt = boost::property_tree;

std::filesystem::path RememberedFolders::defaultFile() {
    std::filesystem::path config;
    // A relative XDG_CONFIG_HOME is ignored and the home folder is used instead.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        return {};
    return config / "Cratewright" / "dialogs.json";
}

RememberedFolders::RememberedFolders(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code error;
    if (file_.empty() || !std::filesystem::exists(file_, error)) return;
    try {
        pt::ptree tree;
        pt::read_json(file_.string(), tree);
        const auto list = tree.get_child_optional("lastFolders");
        if (!list) return;
        // Entries lacking an id or folder, or with an empty id, are skipped; a repeated id keeps
        // the later folder.
        for (const auto& [unused, entry] : *list) {
            const auto id = entry.get_optional<std::string>("id");
            const auto folder = entry.get_optional<std::string>("folder");
            if (id && folder && !id->empty()) folders_[*id] = *folder;
        }
    } catch (const std::exception& e) {
        log::logWarning("Unable to read the dialog settings: ", std::string_view(e.what()));
    }
}

std::filesystem::path RememberedFolders::folder(const std::string& clientId) const {
    const auto found = folders_.find(clientId);
    if (found == folders_.end()) return {};
    std::error_code error;
    // The error_code form means a missing or unreadable folder gives an empty path instead of
    // throwing.
    return std::filesystem::is_directory(found->second, error) ? found->second
                                                              : std::filesystem::path();
}

void RememberedFolders::remember(const std::string& clientId, const std::filesystem::path& folder) {
    if (clientId.empty() || folder.empty()) return;
    auto& stored = folders_[clientId];
    // An unchanged folder skips the write.
    if (stored == folder) return;
    stored = folder;
    write();
}

void RememberedFolders::write() const {
    if (file_.empty()) return;
    pt::ptree list;
    for (const auto& [id, folder] : folders_) {
        pt::ptree entry;
        entry.put("id", id);
        entry.put("folder", folder.string());
        // Entries with empty keys make the JSON writer emit an array: {"lastFolders": [{"id": ...,
        // "folder": ...}]}.
        list.push_back({"", entry});
    }
    pt::ptree tree;
    tree.add_child("lastFolders", list);
    std::ostringstream text;
    pt::write_json(text, tree);
    const std::string bytes = text.str();

    std::error_code error;
    // A failure to create the folder is not reported here; it shows up as the write failure logged
    // below.
    std::filesystem::create_directories(file_.parent_path(), error);
    base::ReplacementFile out(file_);
    if (!out.write(std::as_bytes(std::span(bytes.data(), bytes.size()))) || !out.commit())
        log::logWarning("Unable to write the dialog settings '" + file_.string() +
                        "': " + out.error().message());
}

}  // namespace cw::platform::gtk
