/*
 * Entry point of the windowed program. It answers the information options, then starts the
 * framework for the rest of main. When another copy is already running, it hands the project to
 * that copy; otherwise it runs the application with a GTK window factory. Hand-overs that arrive
 * during the run go to the application's openFromOutside.
 */
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Application.h"
#include "app/Framework.h"
#include "base/ProgramFile.h"
#include "base/TextConversion.h"
#include "log/Log.h"
#include "platform/gtk/GtkUIWindow.h"
#include "platform/gtk/SingleInstance.h"

namespace {

std::filesystem::path programPath(const char* firstArgument) {
    std::filesystem::path path = cw::base::programFile();
    // Falls back to the first argument when the executable's own path cannot be found; a path that
    // cannot be resolved is returned as given.
    if (path.empty() && firstArgument) path = firstArgument;
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical;
}

// --help and --version answer before any window work; other arguments go to the program.
bool answeredInformationOption(int argc, char** argv) {
    // Only a lone option is answered: with anything beside it, --version goes to the program like
    // any other argument.
    if (argc != 2) return false;
    const std::string_view option = argv[1];
    if (option == "--version") {
        std::cout << "cratewright " CRATEWRIGHT_VERSION "\n";
        return true;
    }
    if (option == "--help" || option == "-h") {
        std::cout << "Usage: cratewright [PROJECT.cratewrightproject | --help | --version]\n"
                     "Opens the Cratewright window, which packs presets, samples, wavetables and\n"
                     "curve files into a bank for Tessarine plug-ins; with a project file, opens\n"
                     "that project. For scripts, see cratewright-cli --help.\n";
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answeredInformationOption(argc, argv)) return 0;
    try {
        cw::app::Framework::Scope framework;
        std::vector<std::u16string> arguments;
        for (int i = 0; i < argc; ++i) arguments.push_back(cw::base::toUtf16(argv[i]));
        if (!cw::platform::gtk::initialiseToolkit()) return 1;
        // A second start hands its project to the window that is open already.
        cw::platform::gtk::SingleInstance instance("net.vqx.Cratewright");
        // False when a running copy took the project, so this start ends with code 0.
        if (!instance.startOrHandOver(argc > 1 ? std::filesystem::path(argv[1])
                                               : std::filesystem::path()))
            return 0;
        const int code = cw::app::applicationMain(
            programPath(argc > 0 ? argv[0] : nullptr), arguments,
            [](const std::shared_ptr<cw::ui::UI>&) {
                return std::make_shared<cw::platform::gtk::GtkUIWindow>();
            },
            [&instance](cw::app::Application& application) {
                instance.setHandler([&application](const std::filesystem::path& project) {
                    application.openFromOutside(project);
                });
            });
        // Drops the handler, whose captured reference is to the application that applicationMain
        // has finished with.
        instance.setHandler({});
        return code;
    } catch (const std::exception& error) {
        // Any framework started in the try block has already been stopped by the time this runs.
        cw::log::logWarning("Cratewright stopped on an error: ", std::string_view(error.what()));
        return 1;
    }
}
