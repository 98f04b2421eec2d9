#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Command.h"

namespace cw::cli {

// A command whose only option is -h/--help and which takes a fixed list of operands. It
// answers --help, refuses other options, a wrong operand count and operands with a
// problem, and reports an exception
// from runWith as "cratewright-cli NAME: message" with exit status 1.
class OperandCommand : public Command {
public:
    int run(std::span<const std::string> arguments, std::ostream& out,
            std::ostream& err) const final;

protected:
    // The operands' names as the usage shows them, such as "BANK" and "DIR".
    virtual std::vector<std::string_view> operandNames() const = 0;
    // A problem with the operands beyond their count, reported as a wrong command line; empty
    // when there is none.
    virtual std::string operandProblem(const std::vector<std::string>&) const { return {}; }
    virtual int runWith(const std::vector<std::string>& operands, std::ostream& out) const = 0;

    // The end of a help text: the options and the given exit status description.
    static std::string optionsAndExitStatus(std::string_view exitStatus);
};

}  // namespace cw::cli
