/*
 * Implements the pack command. It splits the arguments with the value-taking options listed here
 * and validates them into PackOptions. It then drives a program controller through opening a
 * project, setting texts and the header image, adding paths, saving the project and generating the
 * bank. Each step's failure is rewrapped with a caption, cancellation passes through unchanged,
 * and run maps the outcome to exit status 0, 1 or 130.
 */
#include "cli/PackCommand.h"

#include <unistd.h>

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

#include "base/TextConversion.h"
#include "cli/ContentPaths.h"
#include "cli/InterruptWatch.h"
#include "cli/PackProgressBar.h"
#include "cli/ProgramController.h"
#include "controller/BankGenerationCancelled.h"
#include "controller/CratewrightController.h"

namespace cw::cli {
namespace fs = std::filesystem;

namespace {

// The options that take a value, as given on the command line.
struct PackOptions {
    // Keyed by option name, with --output already folded into -o; only the last occurrence of an
    // option survives.
    std::map<std::string, std::string> values;
    std::vector<std::string> paths;
    unsigned jobs = 0;  // 0: one per core
    bool quiet = false;

    std::optional<std::string> value(const std::string& option) const {
        const auto found = values.find(option);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
};

// The options splitArguments is told take a value; -q and --quiet are flags and are checked in
// parse.
constexpr std::string_view kValueOptions[] = {"-o",      "--output",       "--project",
                                              "--name",  "--author",       "--description",
                                              "--image", "--save-project", "--jobs"};

// The exit status of a program ended by Ctrl+C, as shells report it.
constexpr int kInterrupted = 128 + 2;

// Reads the options and operands; the problem text on failure.
std::optional<std::string> parse(const Command::Arguments& split, PackOptions& options) {
    // A problem found while splitting the arguments is reported before anything else.
    if (!split.problem.empty()) return split.problem;
    for (const std::string& option : split.options) {
        if (option == "-q" || option == "--quiet") {
            options.quiet = true;
            continue;
        }
        // Only the part before any '=' is named, so "--foo=bar" is reported as "--foo".
        return "unknown option '" + option.substr(0, option.find('=')) + "'";
    }
    // A later value replaces an earlier one; --output is -o.
    for (const auto& [option, value] : split.values)
        options.values[option == "--output" ? "-o" : option] = value;
    options.paths = split.operands;
    if (const auto jobs = options.value("--jobs")) {
        const std::string& text = *jobs;
        // The digit-only, at-most-four-digit check keeps stoi from throwing or overflowing; "0"
        // and "0000" fail the zero test, and "12" gives 12 threads.
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) == 0)
            return "--jobs expects a number of worker threads from 1 to 9999";
        options.jobs = unsigned(std::stoi(text));
    }
    // -o is required except when help is asked for, so "pack --help" works without it.
    if (!split.help && !options.value("-o")) return "expected -o OUT.bank";
    return std::nullopt;
}

// A failure of one step, reported with the caption of the program's message box.
struct StepFailure : std::runtime_error {
    // The caption is prefixed once; runStep rethrows an existing StepFailure unchanged, so nested
    // steps do not stack captions.
    StepFailure(const std::string& caption, const std::string& message)
        : std::runtime_error(caption + ": " + message) {}
};

// Runs one step and wraps any standard exception in a StepFailure with the caption; cancellation
// and already-captioned failures are rethrown unchanged, so run can still tell an interrupt from a
// failure.
template <typename Step>
void runStep(const char* caption, Step step) {
    try {
        step();
    } catch (const StepFailure&) {
        throw;
    } catch (const controller::BankGenerationCancelled&) {
        throw;
    } catch (const std::exception& error) {
        throw StepFailure(caption, error.what());
    }
}

void setText(model::ModelString& text, const std::optional<std::string>& value) {
    // A missing option leaves the model's current text, such as one from an opened project,
    // untouched.
    if (value) text.setValue(base::toUtf16(*value));
}

void checkExists(const fs::path& path, const std::string& argument) {
    if (!contentExists(path)) throw std::runtime_error("No such file or folder: " + argument);
}

// A progress bar only where a person watches: standard error on a terminal.
bool showsProgress(const PackOptions& options, const std::ostream& err) {
    // Comparing addresses with std::cerr means a substituted stream never gets the bar, even on a
    // terminal.
    return !options.quiet && &err == &std::cerr && isatty(STDERR_FILENO) == 1;
}

size_t pack(const PackOptions& options, std::ostream& err, std::stop_token stop) {
    const auto programController = makeProgramController();
    controller::CratewrightController& controller = *programController;
    model::CratewrightModel& model = controller.model();

    if (const auto project = options.value("--project")) {
        runStep("Error when opening bank project", [&] {
            // Checked first so that a missing file is reported as "No such file or folder" with
            // the name as typed.
            checkExists(*project, *project);
            controller.openProject(contentPath(*project));
        });
    }
    setText(model.name(), options.value("--name"));
    setText(model.author(), options.value("--author"));
    setText(model.description(), options.value("--description"));
    if (const auto image = options.value("--image")) {
        runStep("Error when opening header image", [&] {
            model.setBackgroundPath(contentPath(*image));
            // An empty header image after setting the path is taken to mean the file was not a
            // readable PNG or JPEG.
            if (model.headerImage().empty())
                throw std::runtime_error("Not a PNG or JPEG image: " + *image);
        });
    }
    runStep("Error when adding files", [&] {
        // Every path is checked before any is added, so one missing operand fails the step with
        // nothing added.
        for (const std::string& argument : options.paths)
            checkExists(contentPath(argument), argument);
        std::vector<controller::SkippedFile> skipped;
        for (const std::string& argument : options.paths)
            controller.addPath(contentPath(argument), &skipped);
        reportSkipped(err, "pack", skipped);
    });
    if (const auto project = options.value("--save-project")) {
        // Saved after adding, so the project holds the added files, and before generation, so it
        // is saved even if generating fails.
        runStep("Error when saving bank project", [&] { controller.saveProject(*project); });
    }
    controller::BankGenerationOptions generation;
    generation.workers = options.jobs;
    // The interrupt watch requests stop on this token when Ctrl+C arrives.
    generation.stop = stop;
    std::optional<PackProgressBar> bar;
    if (showsProgress(options, err)) {
        bar.emplace(err);
        // The callback holds the bar by reference; both live in this function, so the bar outlives
        // generation.
        generation.progress = [&](const controller::BankProgress& progress) {
            bar->show(progress);
        };
    }
    try {
        runStep("Error when creating bank",
                [&] { controller.generateBank(*options.value("-o"), generation); });
    } catch (...) {
        if (bar) bar->clear();
        throw;
    }
    if (bar) bar->clear();
    return model.items().size();
}

}  // namespace

std::string PackCommand::help() const {
    return "Usage: cratewright-cli pack -o OUT.bank [--project FILE] [--name TEXT]\n"
           "         [--author TEXT] [--description TEXT] [--image FILE]\n"
           "         [--save-project FILE] [PATH...]\n"
           "\n"
           "Starts from a new project, or from the project FILE, sets the bank's name, author\n"
           "and description (the bank id follows author and name while the project's auto id\n"
           "is on), sets the header image (PNG or JPEG), adds each PATH as the program's Add\n"
           "commands do (a file, or every usable file below a folder; each file left out is\n"
           "named on standard error with the reason), saves the project when asked and\n"
           "writes the bank file OUT.bank. An existing bank is replaced only when the\n"
           "new one is complete.\n"
           "\n"
           "The preset types come from the installed plug-ins' catalogue, as for scan.\n"
           "\n"
           "Options:\n"
           "  -o, --output OUT.bank   the bank file to write (required)\n"
           "  --project FILE          start from this project file\n"
           "  --name TEXT             the bank's name\n"
           "  --author TEXT           the bank's author\n"
           "  --description TEXT      the bank's description\n"
           "  --image FILE            the bank's header image\n"
           "  --save-project FILE     save the project (after adding) to FILE\n"
           "  --jobs N                read and encode on N threads (default: one per core)\n"
           "  -q, --quiet             no progress bar (it shows only on a terminal)\n"
           "  -h, --help              show this help\n"
           "\n"
           "Exit status: 0 when the bank was written, 1 on failure (the message says what\n"
           "failed; no bank is left half-written), 2 for a wrong command line, 130 when\n"
           "interrupted with Ctrl+C (an existing bank is left as it was).\n";
}

int PackCommand::run(std::span<const std::string> arguments, std::ostream& out,
                     std::ostream& err) const {
    const Arguments split = splitArguments(arguments, kValueOptions);
    PackOptions options;
    if (const auto problem = parse(split, options)) return usageError(err, *problem);
    // Help is honoured only after parse succeeds, so an unknown option given with --help is still
    // a usage error.
    if (split.help) {
        out << this->help();
        return kSuccess;
    }
    // Before any other thread starts, so that every thread leaves Ctrl+C to the watch.
    const InterruptWatch interrupt;
    try {
        const size_t items = pack(options, err, interrupt.token());
        // For example "out.bank: 1 item" or "out.bank: 12 items".
        out << *options.value("-o") << ": " << items << (items == 1 ? " item" : " items") << "\n";
        return kSuccess;
    } catch (const controller::BankGenerationCancelled&) {
        err << "cratewright-cli pack: interrupted; no bank was written\n";
        return kInterrupted;
    } catch (const std::exception& error) {
        err << "cratewright-cli pack: " << error.what() << "\n";
        return kFailure;
    }
}

}  // namespace cw::cli
