#pragma once

#include <string>
#include <vector>

namespace cw::controller {

// One kind of content the bank can hold: how files of this kind are recognised, where they go
// in the bank and what the user may edit about them.
struct ContentType {
    // Lower-case file extensions without the dot.
    std::vector<std::u16string> extensions;
    // Key of the type: the folder name inside the bank, stored in project files.
    std::u16string category;
    // Name shown in the grid's Content Type column.
    std::u16string displayName;
    bool descriptionEditable = false;
    bool authorEditable = false;
    // A preset type made from the plug-in catalogue.
    bool isPreset = false;
    // Read with the sample reader and stored in the bank as FLAC.
    bool isAudio = false;
};

}  // namespace cw::controller
