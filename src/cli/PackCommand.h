#pragma once

#include "cli/Command.h"

namespace cw::cli {

// `pack -o OUT.bank [--project FILE] [--name TEXT] [--author TEXT] [--description TEXT]
// [--image FILE] [--save-project FILE] [PATH...]`: builds a bank from a new or saved project
// and the files and folders given, as the program's commands do.
class PackCommand : public Command {
public:
    std::string_view name() const override { return "pack"; }
    std::string_view summary() const override {
        return "write a bank file from a project and files and folders";
    }
    std::string help() const override;
    int run(std::span<const std::string> arguments, std::ostream& out,
            std::ostream& err) const override;
};

}  // namespace cw::cli
