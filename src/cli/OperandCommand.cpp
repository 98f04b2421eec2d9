/*
 * Runs the shared handling for fixed-operand commands in this order: help, options, operand count,
 * the subclass's operand check, then runWith, with any exception turned into an error line.
 */
#include "cli/OperandCommand.h"

#include <exception>

namespace cw::cli {

int OperandCommand::run(std::span<const std::string> arguments, std::ostream& out,
                        std::ostream& err) const {
    const Arguments split = splitArguments(arguments);
    if (split.help) {
        out << help();
        return kSuccess;
    }
    if (!split.options.empty()) {
        return usageError(err, "unknown option '" + split.options.front() + "'");
    }
    const std::vector<std::string_view> names = operandNames();
    if (split.operands.size() != names.size()) {
        std::string expected = "expected";
        for (std::size_t i = 0; i < names.size(); ++i) {
            // With the names BANK and DIR the message reads "expected BANK and DIR"; each further
            // name is also joined with " and ".
            expected += (i == 0 ? " " : " and ") + std::string(names[i]);
        }
        return usageError(err, expected);
    }
    if (const std::string problem = operandProblem(split.operands); !problem.empty()) {
        return usageError(err, problem);
    }
    try {
        return runWith(split.operands, out);
    } catch (const std::exception& e) {
        // Flushing out first keeps lines already printed ahead of the error line when both streams
        // go to one place.
        out.flush();
        err << "cratewright-cli " << name() << ": " << e.what() << "\n";
        return kFailure;
    }
}

std::string OperandCommand::optionsAndExitStatus(std::string_view exitStatus) {
    return "Options:\n"
           "  -h, --help  show this help\n"
           "\n"
           "Exit status: " +
           std::string(exitStatus);
}

}  // namespace cw::cli
