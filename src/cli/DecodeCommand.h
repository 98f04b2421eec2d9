#pragma once

#include "cli/Command.h"

namespace cw::cli {

// `decode FILE OUT`: decodes a sample file and writes its samples to OUT as raw interleaved
// 32-bit float little-endian. OUT is written whole or not at all.
class DecodeCommand : public Command {
public:
    std::string_view name() const override { return "decode"; }
    std::string_view summary() const override {
        return "write a sample file's decoded samples as raw 32-bit float";
    }
    std::string help() const override;
    int run(std::span<const std::string> arguments, std::ostream& out,
            std::ostream& err) const override;
};

}  // namespace cw::cli
