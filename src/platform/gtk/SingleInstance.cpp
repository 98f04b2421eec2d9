/*
 * Builds on a GApplication registered under the given id: registration decides whether this
 * process is the primary. Later starts forward their file through open, or their plain start
 * through activate, which GIO delivers to the primary's opened() and activated() callbacks on its
 * main loop.
 */
#include "platform/gtk/SingleInstance.h"

#include <string>

#include "log/Log.h"

namespace cw::platform::gtk {

SingleInstance::SingleInstance(const char* applicationId)
    : application_(g_application_new(applicationId, G_APPLICATION_HANDLES_OPEN)) {
    g_signal_connect(application_, "open", G_CALLBACK(opened), this);
    g_signal_connect(application_, "activate", G_CALLBACK(activated), this);
}

SingleInstance::~SingleInstance() {
    // The handlers carry this pointer, so they are disconnected before the reference is dropped.
    g_signal_handlers_disconnect_by_data(application_, this);
    g_object_unref(application_);
}

bool SingleInstance::startOrHandOver(const std::filesystem::path& file) {
    GError* error = nullptr;
    if (!g_application_register(application_, nullptr, &error)) {
        log::logWarning("Running without a session bus: ",
                        std::string_view(error ? error->message : "unknown error"));
        g_clear_error(&error);
        return true;
    }
    if (!g_application_get_is_remote(application_)) return true;
    if (file.empty()) {
        g_application_activate(application_);
    } else {
        // The path is made absolute because the first instance would resolve a relative one
        // against its own working folder.
        GFile* handed = g_file_new_for_path(std::filesystem::absolute(file).c_str());
        g_application_open(application_, &handed, 1, "");
        g_object_unref(handed);
    }
    // The calls above are only queued; they must reach the first instance before this ends.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    return false;
}

void SingleInstance::opened(GApplication*, GFile** files, int count, const char*, gpointer self) {
    auto* instance = static_cast<SingleInstance*>(self);
    for (int i = 0; i < count && instance->handler_; ++i) {
        char* path = g_file_get_path(files[i]);
        // Files with no local path are skipped; the handler is checked on each round, so an empty
        // one receives nothing.
        if (path) instance->handler_(path);
        g_free(path);
    }
}

void SingleInstance::activated(GApplication*, gpointer self) {
    auto* instance = static_cast<SingleInstance*>(self);
    if (instance->handler_) instance->handler_({});
}

}  // namespace cw::platform::gtk
