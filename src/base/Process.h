#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cw::base {

enum class ProcessStatus { failedToStart = 0, running = 1, ended = 2 };

// A child process started by launchProcess.
class Process {
public:
    virtual ~Process() = default;
    // Ended means the process has exited, whatever its exit code.
    virtual ProcessStatus status() = 0;
    // The system's text for the error when the process could not be started; empty otherwise.
    virtual std::u16string errorText() const = 0;
};

// Starts `program` directly (no shell) with `arguments` after the program itself in its argument
// vector. Logs "Launching process: " with the command line at information level. Never throws:
// a program that cannot be started gives a Process whose status is failedToStart.
std::shared_ptr<Process> launchProcess(const std::filesystem::path& program,
                                       const std::vector<std::u16string>& arguments);

// Quotes one argument the way command lines are split by the C runtime conventions: a non-empty
// text without blanks or double quotes stays as it is; anything else is put in double quotes with
// inner quotes escaped and the backslashes before a quote (or the closing quote) doubled.
std::u16string quoteArgument(std::u16string_view argument);

// The quoted program followed by each quoted argument, separated by spaces.
std::u16string commandLineText(const std::filesystem::path& program,
                               const std::vector<std::u16string>& arguments);

}  // namespace cw::base
