#pragma once

#include "cli/OperandCommand.h"

namespace cw::cli {

// `decode FILE OUT`: decodes a sample file and writes its samples to OUT as raw interleaved
// 32-bit float little-endian. OUT is written whole or not at all.
class DecodeCommand : public OperandCommand {
public:
    std::string_view name() const override { return "decode"; }
    std::string_view summary() const override {
        return "write a sample file's decoded samples as raw 32-bit float";
    }
    std::string help() const override;

protected:
    std::vector<std::string_view> operandNames() const override { return {"FILE", "OUT"}; }
    std::string operandProblem(const std::vector<std::string>& operands) const override;
    int runWith(const std::vector<std::string>& operands, std::ostream& out) const override;
};

}  // namespace cw::cli
