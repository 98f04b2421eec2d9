#pragma once

#include "cli/OperandCommand.h"

namespace cw::cli {

// `list BANK`: the entries of a bank file, one JSON object per entry and line.
class ListCommand : public OperandCommand {
public:
    std::string_view name() const override { return "list"; }
    std::string_view summary() const override {
        return "print the entries of a bank file, one JSON object per line";
    }
    std::string help() const override;

protected:
    std::vector<std::string_view> operandNames() const override { return {"BANK"}; }
    int runWith(const std::vector<std::string>& operands, std::ostream& out) const override;
};

}  // namespace cw::cli
