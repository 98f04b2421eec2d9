/*
 * Runs the scan subcommand. The arguments are split first, and each operand is turned into a path
 * and checked to exist before any controller is made. A controller on a new model then classifies
 * each path into items, and each item becomes an ordered JSON object. The skipped files are
 * gathered across all paths and named on standard error before the single array is printed.
 */
#include "cli/ScanCommand.h"

#include <nlohmann/json.hpp>

#include "base/TextConversion.h"
#include "cli/ContentPaths.h"
#include "cli/ProgramController.h"
#include "controller/CratewrightController.h"

namespace cw::cli {
namespace {

// Text from the file system is made valid UTF-8 for the JSON output.
std::string utf8(const std::filesystem::path& path) {
    // The round trip through UTF-16 gives text that the JSON library accepts; dumping a string
    // that is not valid UTF-8 would throw.
    return base::toUtf8(base::toUtf16(path.string()));
}

nlohmann::ordered_json itemJson(controller::CratewrightController& controller,
                                const model::ContentItem& item) {
    const auto facts = controller.fileInfo(item);
    // ordered_json keeps the keys in the order written here, which is the order the help text
    // lists them in.
    return {
        {"srcPath", utf8(item.srcPath())},
        {"category", base::toUtf8(item.category())},
        {"displayName", base::toUtf8(controller.displayNameOf(item))},
        {"dstPath", base::toUtf8(item.dstPath().value())},
        {"author", base::toUtf8(item.author().value())},
        {"description", base::toUtf8(item.description().value())},
        {"fileSize", facts->fileSize},
        {"lastWriteTime", facts->lastWriteTime},
    };
}

}  // namespace

std::string ScanCommand::help() const {
    return "Usage: cratewright-cli scan PATH...\n"
           "\n"
           "Classifies each file, and every usable file below each folder, as adding them to a\n"
           "bank does, and prints the items as one JSON array, in order. Each item has the keys\n"
           "srcPath, category, displayName, dstPath, author, description, fileSize (bytes) and\n"
           "lastWriteTime (seconds since 1970-01-01 UTC). Files that are not usable are left\n"
           "out, each named on standard error with the reason; hidden entries (names\n"
           "starting with \".\") below a folder are left out without a word.\n"
           "\n"
           "The preset types come from the installed plug-ins' catalogue (index.json in\n"
           "$XDG_DATA_HOME/Tessarine); when it lists no preset extension, the installer's quick\n"
           "sync runs once first.\n"
           "\n"
           "Options:\n"
           "  -h, --help  show this help\n"
           "\n"
           "Exit status: 0 on success, 1 when a PATH does not exist, 2 for a wrong command line.\n";
}

int ScanCommand::run(std::span<const std::string> arguments, std::ostream& out,
                     std::ostream& err) const {
    const Arguments split = splitArguments(arguments);
    if (split.help) {
        out << help();
        return kSuccess;
    }
    // Only the first unknown option is named.
    if (!split.options.empty()) return usageError(err, "unknown option '" + split.options[0] + "'");
    if (split.operands.empty()) return usageError(err, "expected at least one PATH");

    std::vector<std::filesystem::path> paths;
    // Every operand is checked before any controller is made, so a missing path ends with status 1
    // and nothing on standard output.
    for (const std::string& operand : split.operands) {
        paths.push_back(contentPath(operand));
        if (!contentExists(paths.back())) {
            err << "cratewright-cli scan: no such file or folder: " << operand << "\n";
            return kFailure;
        }
    }

    const auto programController = makeProgramController();
    controller::CratewrightController& controller = *programController;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    std::vector<controller::SkippedFile> skipped;
    // Items come grouped by operand, in command-line order; skipped collects entries across all
    // paths and is reported once.
    for (const auto& path : paths) {
        for (const auto& item : controller.itemsFor(path, &skipped))
            items.push_back(itemJson(controller, *item));
    }
    reportSkipped(err, "scan", skipped);
    // dump(4) indents by four spaces, and the skip lines on standard error come before the array.
    out << items.dump(4) << "\n";
    return kSuccess;
}

}  // namespace cw::cli
