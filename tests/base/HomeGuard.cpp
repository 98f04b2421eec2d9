// Linked into every test program: before anything runs, HOME points at an empty folder of its
// own and the XDG base folders are unset (so they derive from that HOME), which keeps every
// test away from the real user's files. The shared data folder, where the log goes by default,
// is a temporary folder of the run. After the tests, anything found in the HOME folder means a
// test wrote where a user's files live instead of into its own temporary folder, and the run
// fails naming what was written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path temporaryFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

const fs::path& guardedHome() {
    static const fs::path home = [] {
        const fs::path folder = temporaryFolder("cw-test-home-");
        ::setenv("HOME", folder.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                 "XDG_DOCUMENTS_DIR"})
            ::unsetenv(name);
        return folder;
    }();
    return home;
}

const fs::path& dataHome() {
    static const fs::path data = [] {
        const fs::path folder = temporaryFolder("cw-test-data-");
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        return folder;
    }();
    return data;
}

void removeFolders() {
    std::error_code ignored;
    fs::remove_all(guardedHome(), ignored);
    fs::remove_all(dataHome(), ignored);
}

class HomeGuard : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code error;
        std::string written;
        for (fs::recursive_directory_iterator it(guardedHome(), error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_directory()) written += "\n  " + it->path().string();
        }
        if (!written.empty()) ADD_FAILURE() << "tests wrote under HOME:" << written;
        removeFolders();
    }
};

// Set up while the program's statics are made, before any test can look at HOME.
const bool registered = [] {
    guardedHome();
    dataHome();
    std::atexit(removeFolders);
    ::testing::AddGlobalTestEnvironment(new HomeGuard);
    return true;
}();

}  // namespace
