/*
 * Splits a subcommand's arguments into a help flag, plain options, option values and operands, and
 * prints usage errors in one format.
 */
#include "cli/Command.h"

#include <algorithm>

namespace cw::cli {

Command::Arguments Command::splitArguments(std::span<const std::string> arguments,
                                           std::span<const std::string_view> valueOptions) {
    Arguments split;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an operand, and after "--" every word is one, even when it starts with
        // "-".
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            split.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            split.help = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string option = argument.substr(0, equals);
        // Only the part before '=' is matched, and an option not listed keeps its whole text, '='
        // part included.
        if (std::find(valueOptions.begin(), valueOptions.end(), option) == valueOptions.end()) {
            split.options.push_back(argument);
        } else if (equals != std::string::npos) {
            split.values.emplace_back(option, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // The next word is taken as the value even when it starts with "-": --out -v gives the
            // value "-v".
            split.values.emplace_back(option, arguments[++i]);
        } else if (split.problem.empty()) {
            // Only the first missing value is reported.
            split.problem = "option '" + option + "' needs a value";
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
