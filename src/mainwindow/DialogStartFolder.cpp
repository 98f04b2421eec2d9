/*
 * Works out which of the user's folders exist and picks the one a file dialog first opens in.
 * find() checks each candidate once and leaves empty any that is not a directory.
 * dialogStartFolder() then falls back through those results to the home folder.
 */
#include "mainwindow/DialogStartFolder.h"

#include <optional>
#include <system_error>

#include "base/UserFolders.h"

namespace cw::mainwindow {
namespace fs = std::filesystem;

namespace {

// The error_code form of is_directory does not throw, so a missing or unreadable path simply
// counts as absent and gives an empty path.
fs::path existingFolder(const std::optional<fs::path>& folder) {
    std::error_code error;
    return folder && fs::is_directory(*folder, error) ? *folder : fs::path();
}

}  // namespace

UserPlaces UserPlaces::find(const fs::path& projectPath) {
    UserPlaces places;
    if (!projectPath.empty()) places.projectFolder = existingFolder(projectPath.parent_path());
    places.documents = existingFolder(base::xdgUserFolder("XDG_DOCUMENTS_DIR"));
    places.music = existingFolder(base::xdgUserFolder("XDG_MUSIC_DIR"));
    places.pictures = existingFolder(base::xdgUserFolder("XDG_PICTURES_DIR"));
    places.home = existingFolder(base::homeFolder());
    return places;
}

fs::path dialogStartFolder(DialogPlace place, const UserPlaces& places) {
    // For example, Projects with no open project and a documents folder gives the documents
    // folder; with both empty it gives home, which may itself be empty.
    const auto first = [&](const fs::path& preferred, const fs::path& next = {}) {
        if (!preferred.empty()) return preferred;
        return next.empty() ? places.home : next;
    };
    switch (place) {
        case DialogPlace::Projects:
            return first(places.projectFolder, places.documents);
        case DialogPlace::Content:
            return first(places.music);
        case DialogPlace::Pictures:
            return first(places.pictures);
    }
    return places.home;
}

}  // namespace cw::mainwindow
