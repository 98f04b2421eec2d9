#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace cw::platform::gtk {

// The last folder each kind of file dialog was answered in, keyed by the dialog's client id and
// kept in a small settings file that is written whole on every change.
class RememberedFolders {
public:
    // $XDG_CONFIG_HOME/Cratewright/dialogs.json, else ~/.config/Cratewright/dialogs.json; empty
    // without a home folder.
    static std::filesystem::path defaultFile();

    // Reads the file; a missing or unreadable file gives no remembered folders.
    explicit RememberedFolders(std::filesystem::path file = defaultFile());

    // The folder remembered for the id when it still exists; empty otherwise.
    std::filesystem::path folder(const std::string& clientId) const;
    // Remembers the folder and writes the file; an empty id or folder changes nothing. A file
    // that cannot be written is logged and the folder is still remembered for this run.
    void remember(const std::string& clientId, const std::filesystem::path& folder);

private:
    void write() const;

    std::filesystem::path file_;
    std::map<std::string, std::filesystem::path> folders_;
};

}  // namespace cw::platform::gtk
