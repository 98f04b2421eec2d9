#include "cli/Command.h"

namespace cw::cli {

Command::Arguments Command::splitArguments(std::span<const std::string> arguments) {
    Arguments split;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            split.operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            split.help = true;
        } else {
            split.options.push_back(argument);
        }
    }
    return split;
}

int Command::usageError(std::ostream& err, std::string_view problem) const {
    err << "cratewright-cli " << name() << ": " << problem << "\n"
        << "Run 'cratewright-cli " << name() << " --help' for usage.\n";
    return kUsageError;
}

}  // namespace cw::cli
