#pragma once
// Runs the built cratewright-cli (CRATEWRIGHT_CLI) and captures its output and exit status.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "audio/support/TestFolder.h"

namespace cw::cli::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string textOf(const std::filesystem::path& file) {
    const auto bytes = audio::testing::readFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Runs the program with `arguments` after the shell words `prefix` (a change of folder,
// variables); what it prints goes through the files "stdout" and "stderr" in `folder`. HOME
// and the XDG folders are the test program's own (see HomeGuard.cpp) unless `prefix` sets them.
inline CliResult runCli(const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, const std::string& prefix = {}) {
    std::string line = prefix + audio::testing::quoted(CRATEWRIGHT_CLI);
    for (const std::string& argument : arguments) line += " " + audio::testing::quoted(argument);
    line += " >" + audio::testing::quoted(folder / "stdout") + " 2>" +
            audio::testing::quoted(folder / "stderr");
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, textOf(folder / "stdout"),
            textOf(folder / "stderr")};
}

// One JSON value per line of `text`.
inline std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) values.push_back(nlohmann::json::parse(line));
    return values;
}

}  // namespace cw::cli::testing
