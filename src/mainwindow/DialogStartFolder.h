#pragma once

#include <filesystem>

namespace cw::mainwindow {

// What a file dialog is for, as far as the folder it first opens in goes.
enum class DialogPlace { Projects, Content, Pictures };

// The folders a dialog can start in; each is empty when it is not there.
struct UserPlaces {
    std::filesystem::path projectFolder;  // the folder of the open project
    std::filesystem::path documents;
    std::filesystem::path music;
    std::filesystem::path pictures;
    std::filesystem::path home;

    // The user's folders of the environment that exist, and the folder of the project file.
    static UserPlaces find(const std::filesystem::path& projectPath);
};

// Where a dialog starts when it remembers no folder of its own: projects and banks in the open
// project's folder, else in the documents; added content in the music folder; pictures in the
// pictures folder; each else in the home folder. Never the program's own folder.
std::filesystem::path dialogStartFolder(DialogPlace place, const UserPlaces& places);

}  // namespace cw::mainwindow
