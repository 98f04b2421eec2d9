#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw::cli {

// One subcommand of cratewright-cli. main() lists the commands and hands each its arguments
// (those after the command's name).
class Command {
public:
    // What a command returns: 0 when everything succeeded, 1 when some work failed, 2 when
    // the command line itself was wrong.
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;
    static constexpr int kUsageError = 2;

    virtual ~Command() = default;

    virtual std::string_view name() const = 0;
    // One line for the list of commands.
    virtual std::string_view summary() const = 0;
    // The full help text, shown by --help.
    virtual std::string help() const = 0;
    virtual int run(std::span<const std::string> arguments, std::ostream& out,
                    std::ostream& err) const = 0;

    // A command line split into options (words starting with "-" before a "--") and operands.
    // The options named in `valueOptions` take a value, as "--name VALUE" or "--name=VALUE".
    struct Arguments {
        bool help = false;  // -h or --help was given
        std::vector<std::string> options;  // the other options, as given
        std::vector<std::pair<std::string, std::string>> values;  // in command-line order
        std::vector<std::string> operands;
        std::string problem;  // what is wrong with the line, when something is
    };
    static Arguments splitArguments(std::span<const std::string> arguments,
                                    std::span<const std::string_view> valueOptions = {});

protected:
    // Reports a wrong command line on `err` and returns kUsageError.
    int usageError(std::ostream& err, std::string_view problem) const;
};

}  // namespace cw::cli
