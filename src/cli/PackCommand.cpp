#include "cli/PackCommand.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "base/TextConversion.h"
#include "cli/ContentPaths.h"
#include "cli/ProgramController.h"
#include "controller/CratewrightController.h"

namespace cw::cli {
namespace fs = std::filesystem;

namespace {

// The options that take a value, as given on the command line.
struct PackOptions {
    std::map<std::string, std::string> values;
    std::vector<std::string> paths;

    std::optional<std::string> value(const std::string& option) const {
        const auto found = values.find(option);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
};

const std::vector<std::string>& valueOptions() {
    static const std::vector<std::string> options{"-o",      "--output",      "--project",
                                                  "--name",  "--author",      "--description",
                                                  "--image", "--save-project"};
    return options;
}

std::string canonicalOption(const std::string& option) {
    return option == "--output" ? "-o" : option;
}

// Reads "--option VALUE", "--option=VALUE" and the operands; the problem text on failure.
std::optional<std::string> parse(std::span<const std::string> arguments, PackOptions& options,
                                 bool& help) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            options.paths.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        std::string option = argument;
        std::optional<std::string> value;
        if (const size_t equals = argument.find('='); equals != std::string::npos) {
            option = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const auto& known = valueOptions();
        if (std::find(known.begin(), known.end(), option) == known.end())
            return "unknown option '" + option + "'";
        if (!value) {
            if (i + 1 == arguments.size()) return "option '" + option + "' needs a value";
            value = arguments[++i];
        }
        options.values[canonicalOption(option)] = *value;
    }
    if (!help && !options.value("-o")) return "expected -o OUT.bank";
    return std::nullopt;
}

// A failure of one step, reported with the caption of the program's message box.
struct StepFailure : std::runtime_error {
    StepFailure(const std::string& caption, const std::string& message)
        : std::runtime_error(caption + ": " + message) {}
};

template <typename Step>
void runStep(const char* caption, Step step) {
    try {
        step();
    } catch (const StepFailure&) {
        throw;
    } catch (const std::exception& error) {
        throw StepFailure(caption, error.what());
    }
}

void setText(model::ModelString& text, const std::optional<std::string>& value) {
    if (value) text.setValue(base::toUtf16(*value));
}

void checkExists(const fs::path& path, const std::string& argument) {
    if (!contentExists(path)) throw std::runtime_error("No such file or folder: " + argument);
}

size_t pack(const PackOptions& options, std::ostream& err) {
    const auto programController = makeProgramController();
    controller::CratewrightController& controller = *programController;
    model::CratewrightModel& model = controller.model();

    if (const auto project = options.value("--project")) {
        runStep("Error when opening bank project", [&] {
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
            if (model.headerImage().empty())
                throw std::runtime_error("Not a PNG or JPEG image: " + *image);
        });
    }
    runStep("Error when adding files", [&] {
        for (const std::string& argument : options.paths)
            checkExists(contentPath(argument), argument);
        std::vector<controller::SkippedFile> skipped;
        for (const std::string& argument : options.paths)
            controller.addPath(contentPath(argument), &skipped);
        reportSkipped(err, "pack", skipped);
    });
    if (const auto project = options.value("--save-project")) {
        runStep("Error when saving bank project", [&] { controller.saveProject(*project); });
    }
    runStep("Error when creating bank", [&] { controller.generateBank(*options.value("-o")); });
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
           "  -h, --help              show this help\n"
           "\n"
           "Exit status: 0 when the bank was written, 1 on failure (the message says what\n"
           "failed; no bank is left half-written), 2 for a wrong command line.\n";
}

int PackCommand::run(std::span<const std::string> arguments, std::ostream& out,
                     std::ostream& err) const {
    PackOptions options;
    bool help = false;
    if (const auto problem = parse(arguments, options, help)) return usageError(err, *problem);
    if (help) {
        out << this->help();
        return kSuccess;
    }
    try {
        const size_t items = pack(options, err);
        out << *options.value("-o") << ": " << items << (items == 1 ? " item" : " items") << "\n";
        return kSuccess;
    } catch (const std::exception& error) {
        err << "cratewright-cli pack: " << error.what() << "\n";
        return kFailure;
    }
}

}  // namespace cw::cli
