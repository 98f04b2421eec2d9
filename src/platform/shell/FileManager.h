#pragma once

#include <filesystem>

namespace cw::platform {

// Shows `file` selected in the desktop's file manager through the FileManager1 D-Bus
// interface (ShowItems); where no file manager answers there, opens the file's folder with
// the default handler for folders. False (with a warning in the log) when neither worked.
bool showInFileManager(const std::filesystem::path& file);

}  // namespace cw::platform
