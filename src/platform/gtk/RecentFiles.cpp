/*
 * Wraps the desktop's shared recent-files list: paths become file URIs for adding and removing,
 * and listing turns the stored URIs back into local paths, keeps those of one MIME type and orders
 * them by modification time.
 */
#include "platform/gtk/RecentFiles.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <ctime>
#include <utility>

namespace cw::platform::gtk {
namespace {

// Converts a path to an absolute file URI; when the absolute path cannot be formed the path is
// used as given, and a failed conversion gives an empty string.
std::string uriOf(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    gchar* uri = g_filename_to_uri((error ? file : absolute).c_str(), nullptr, nullptr);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

}  // namespace

std::vector<std::filesystem::path> listRecentFiles(const std::string& mimeType, size_t limit) {
    std::vector<std::pair<time_t, std::filesystem::path>> found;
    GList* items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
    for (GList* entry = items; entry; entry = entry->next) {
        auto* info = static_cast<GtkRecentInfo*>(entry->data);
        const char* type = gtk_recent_info_get_mime_type(info);
        if (type && mimeType == type && gtk_recent_info_is_local(info)) {
            if (gchar* file = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr)) {
                found.emplace_back(gtk_recent_info_get_modified(info), file);
                g_free(file);
            }
        }
        // Every item the manager returned is released here, whether it matched or not, and the
        // list itself after the loop.
        gtk_recent_info_unref(info);
    }
    g_list_free(items);
    // Newest first; the stable sort keeps the manager's order among items with equal times.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> files;
    for (auto& [unused, file] : found) {
        // A limit of 0 breaks at once and gives an empty list.
        if (files.size() == limit) break;
        files.push_back(std::move(file));
    }
    return files;
}

void addRecentFile(const std::filesystem::path& file, const std::string& mimeType) {
    const std::string uri = uriOf(file);
    if (uri.empty()) return;
    GtkRecentData data{};
    data.mime_type = const_cast<gchar*>(mimeType.c_str());
    data.app_name = const_cast<gchar*>("Cratewright");
    data.app_exec = const_cast<gchar*>("cratewright %f");
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri.c_str(), &data);
}

void removeRecentFile(const std::filesystem::path& file) {
    const std::string uri = uriOf(file);
    if (!uri.empty())
        gtk_recent_manager_remove_item(gtk_recent_manager_get_default(), uri.c_str(), nullptr);
}

}  // namespace cw::platform::gtk
