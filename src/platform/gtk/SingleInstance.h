#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>

namespace cw::platform::gtk {

// One running program per user session: the first start registers the program's id on the
// session bus and receives the files of later starts; a later start hands its file (or just
// the wish to see the window) to the first and ends. Without a session bus every start runs on
// its own.
class SingleInstance {
public:
    // Called in the first instance for each later start: the file it was given (empty for
    // none), on the main loop.
    using Handler = std::function<void(const std::filesystem::path& file)>;

    explicit SingleInstance(const char* applicationId);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the one to run (the first, or no bus); false once the file was
    // handed to the instance that runs already.
    bool startOrHandOver(const std::filesystem::path& file);
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    static void opened(GApplication*, GFile** files, int count, const char*, gpointer self);
    static void activated(GApplication*, gpointer self);

    GApplication* application_;
    Handler handler_;
};

}  // namespace cw::platform::gtk
