#pragma once

#include "cli/Command.h"

namespace cw::cli {

// `info [--decode] FILE...`: one JSON object per file and line with what the file declares,
// its metadata and unrecognised chunks; with --decode also the decoded frame count and peak.
class InfoCommand : public Command {
public:
    std::string_view name() const override { return "info"; }
    std::string_view summary() const override {
        return "print what sample files declare, one JSON object per line";
    }
    std::string help() const override;
    int run(std::span<const std::string> arguments, std::ostream& out,
            std::ostream& err) const override;
};

}  // namespace cw::cli
