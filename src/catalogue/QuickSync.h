#pragma once

#include <filesystem>
#include <stop_token>

namespace cw::catalogue {

// Runs the maker's installer ("Tessarine Installer" in the data folder) in its quick-sync mode
// and waits until it has ended, whatever its exit code. A missing installer (no plug-ins
// installed) is noted as information; an installer that cannot be started is logged as a
// warning; the caller carries on in every case.
void runQuickSync();

// Where the installer lives: "Tessarine Installer" in dataFolder.
std::filesystem::path installerPath(const std::filesystem::path& dataFolder);

// The same with a given installer; a stop request ends the wait early.
void runQuickSync(const std::filesystem::path& installer, std::stop_token stop = {});

}  // namespace cw::catalogue
