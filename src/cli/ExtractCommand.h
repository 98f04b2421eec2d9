#pragma once

#include "cli/OperandCommand.h"

namespace cw::cli {

// `extract BANK DIR`: writes every entry of a bank file under a folder.
class ExtractCommand : public OperandCommand {
public:
    std::string_view name() const override { return "extract"; }
    std::string_view summary() const override {
        return "write the entries of a bank file under a folder";
    }
    std::string help() const override;

protected:
    std::vector<std::string_view> operandNames() const override { return {"BANK", "DIR"}; }
    int runWith(const std::vector<std::string>& operands, std::ostream& out) const override;
};

}  // namespace cw::cli
