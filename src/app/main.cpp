#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/Application.h"
#include "app/Framework.h"
#include "base/ProgramFile.h"
#include "base/TextConversion.h"
#include "log/Log.h"
#include "platform/gtk/GtkUIWindow.h"

namespace {

std::filesystem::path programPath(const char* firstArgument) {
    std::filesystem::path path = cw::base::programFile();
    if (path.empty() && firstArgument) path = firstArgument;
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        cw::app::Framework::Scope framework;
        std::vector<std::u16string> arguments;
        for (int i = 0; i < argc; ++i) arguments.push_back(cw::base::toUtf16(argv[i]));
        if (!cw::platform::gtk::initialiseToolkit()) return 1;
        return cw::app::applicationMain(programPath(argc > 0 ? argv[0] : nullptr), arguments, [] {
            return std::make_shared<cw::platform::gtk::GtkUIWindow>();
        });
    } catch (const std::exception& error) {
        cw::log::logWarning("Cratewright stopped on an error: ", std::string_view(error.what()));
        return 1;
    }
}
