// cratewright-cli: the engine's command-line face for scripts. Each subcommand is a Command
// of its own; add new ones to the list below.
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/AllocatorTuning.h"
#include "cli/DecodeCommand.h"
#include "cli/ExtractCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ListCommand.h"
#include "cli/LogEcho.h"
#include "cli/PackCommand.h"
#include "cli/ProgramController.h"
#include "cli/ScanCommand.h"

namespace {

using cw::cli::Command;

// The order here is the order of the usage listing and of the name lookup in main.
std::vector<std::unique_ptr<Command>> makeCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<cw::cli::InfoCommand>());
    commands.push_back(std::make_unique<cw::cli::DecodeCommand>());
    commands.push_back(std::make_unique<cw::cli::ListCommand>());
    commands.push_back(std::make_unique<cw::cli::ExtractCommand>());
    commands.push_back(std::make_unique<cw::cli::ScanCommand>());
    commands.push_back(std::make_unique<cw::cli::PackCommand>());
    return commands;
}

void printUsage(std::ostream& out, const std::vector<std::unique_ptr<Command>>& commands) {
    out << "Usage: cratewright-cli COMMAND [OPTIONS] [ARGUMENTS]\n\nCommands:\n";
    for (const auto& command : commands) {
        // std::left stays set on the stream, and setw pads each name to ten columns so the
        // summaries line up.
        out << "  " << std::left << std::setw(10) << command->name() << command->summary() << "\n";
    }
    out << "\nOption of every command:\n"
           "  --verbose  show the program's information lines on standard error too\n"
           "\nOn a terminal, standard error shows the warnings you can act on, each once;\n"
           "the program's log file (Cratewright.log in the shared data folder) has every line.\n"
           "\nRun 'cratewright-cli COMMAND --help' for the options of a command, and\n"
           "'cratewright-cli --version' for the version.\n";
}

// Takes --verbose out of the command's arguments (options end at "--"); true when it was there.
bool takeVerbose(std::vector<std::string>& arguments) {
    bool verbose = false;
    // Scanning stops at "--", so a "--verbose" after it reaches the command as an operand. erase
    // returns the next element, so the iterator moves on only when nothing was removed.
    for (auto at = arguments.begin(); at != arguments.end() && *at != "--";) {
        if (*at == "--verbose") {
            verbose = true;
            at = arguments.erase(at);
        } else {
            ++at;
        }
    }
    return verbose;
}

}  // namespace

int main(int argc, char** argv) {
    cw::base::keepFreedMemoryForReuse();
    // Every command logs where the program does: "Cratewright.log" in the shared data folder.
    cw::cli::configureProgramLog();
    // argv[0], the program's own path, is left out.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Verbose is taken out before the command name is read, so it may come before or after the
    // name. echo lives until main returns, which covers the whole command run.
    const cw::cli::LogEcho echo(std::cerr,
                                cw::cli::LogEcho::forStandardError(takeVerbose(arguments)));
    const auto commands = makeCommands();
    // This is also reached when --verbose was the only argument.
    if (arguments.empty()) {
        printUsage(std::cerr, commands);
        return Command::kUsageError;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout, commands);
        return Command::kSuccess;
    }
    if (name == "--version") {
        std::cout << "cratewright-cli " CRATEWRIGHT_VERSION "\n";
        return Command::kSuccess;
    }
    for (const auto& command : commands) {
        if (command->name() == name) {
            // The command sees only the arguments after its own name.
            return command->run(std::span(arguments).subspan(1), std::cout, std::cerr);
        }
    }
    // Any other first argument, including an unknown option, lands here.
    std::cerr << "cratewright-cli: unknown command '" << name << "'\n\n";
    printUsage(std::cerr, commands);
    return Command::kUsageError;
}
