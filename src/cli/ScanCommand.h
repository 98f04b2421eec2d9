#pragma once

#include "cli/Command.h"

namespace cw::cli {

// `scan PATH...`: the items that adding the files and folders to a bank would make, as one
// JSON array.
class ScanCommand : public Command {
public:
    std::string_view name() const override { return "scan"; }
    std::string_view summary() const override {
        return "print the items that adding files and folders would make, as a JSON array";
    }
    std::string help() const override;
    int run(std::span<const std::string> arguments, std::ostream& out,
            std::ostream& err) const override;
};

}  // namespace cw::cli
