/*
 * Asks the session's file manager over D-Bus to show a file selected and, failing that, opens its
 * folder with the default handler. GLib errors and strings are held in unique_ptr wrappers, so
 * they are freed on each return.
 */
#include "platform/shell/FileManager.h"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "log/Log.h"

namespace cw::platform {

namespace {

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct CharFree {
    void operator()(char* text) const { g_free(text); }
};
using TextPtr = std::unique_ptr<char, CharFree>;

std::string uriOf(const std::filesystem::path& path, ErrorPtr& error) {
    GError* raw = nullptr;
    // The conversion error replaces whatever the holder had, and the holder is null after a
    // success.
    TextPtr uri(g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, &raw));
    error.reset(raw);
    return uri ? std::string(uri.get()) : std::string();
}

bool showItems(const std::string& uri) {
    GError* raw = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    ErrorPtr error(raw);
    if (!bus) {
        log::logInfo(std::string("No session bus for the file manager: ") + (error ? error->message : ""));
        return false;
    }
    const char* uris[] = {uri.c_str(), nullptr};
    raw = nullptr;
    // Synchronous, waiting up to 5000 ms; the arguments are the URI array and an empty startup id.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw);
    error.reset(raw);
    g_object_unref(bus);
    // A missing service and a refused call both land here, logged only at info level because the
    // caller falls back to opening the folder.
    if (!reply) {
        log::logInfo(std::string("No file manager answered ShowItems: ") + (error ? error->message : ""));
        return false;
    }
    g_variant_unref(reply);
    return true;
}

}  // namespace

bool showInFileManager(const std::filesystem::path& file) {
    ErrorPtr error;
    const std::string fileUri = uriOf(file, error);
    if (!fileUri.empty() && showItems(fileUri)) return true;
    // A bare file name has an empty parent, so the current folder is opened instead.
    const std::string folderUri = uriOf(file.parent_path().empty() ? "." : file.parent_path(), error);
    if (folderUri.empty()) {
        log::logWarning("Cannot show " + file.string() + ": " + (error ? error->message : ""));
        return false;
    }
    GError* raw = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(folderUri.c_str(), nullptr, &raw);
    // The message logged below belongs to the launch; any earlier URI error has already been
    // replaced.
    error.reset(raw);
    if (!opened)
        log::logWarning("Cannot open the folder of " + file.string() + ": " +
                        (error ? error->message : ""));
    return opened;
}

}  // namespace cw::platform
