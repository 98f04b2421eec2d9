/*
 * Tests runQuickSync, which launches an installer script with fixed arguments and reports through
 * the logger. The fixture collects every log line while it lives, warnings apart from the rest,
 * and installer writes a shell script with or without execute permission into a fresh folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "catalogue/QuickSync.h"
#include "log/Logger.h"

namespace fs = std::filesystem;

namespace {

class QuickSync : public ::testing::Test {
protected:
    QuickSync() {
        // The handler sorts by level: kWarningLevel goes to warnings, every other level to
        // information.
        connection_ =
            cw::log::Logger::instance().connect([this](int32_t level, const std::u16string& text) {
                (level == cw::log::kWarningLevel ? warnings : information)
                    .push_back(cw::base::toUtf8(text));
            });
    }

    fs::path installer(const std::string& script, bool executable = true) {
        // The name contains a space, so the launch has to pass it as one argument.
        fs::path path = folder.path() / "Tessarine Installer";
        cw::testing::writeFile(path, "#!/bin/sh\n" + script + "\n");
        // 0644 leaves the script without execute permission, so starting it fails.
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    cw::testing::TemporaryFolder folder;
    std::vector<std::string> warnings;
    std::vector<std::string> information;

private:
    // Declared after the vectors its handler writes into, so it is destroyed before them.
    cw::base::ScopedConnection connection_;
};

}  // namespace

TEST_F(QuickSync, WaitsForTheInstallerWithItsArguments) {
    const fs::path marker = folder.path() / "synced";
    // The script sleeps before writing the marker, so the marker has its content only if
    // runQuickSync waited for the exit.
    auto path = installer("sleep 0.3; echo \"$@\" > \"" + marker.string() + "\"");
    cw::catalogue::runQuickSync(path);
    EXPECT_EQ(cw::testing::readFile(marker), "--skipUpdate --quiet sync\n");
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(information.size(), 2u);
    EXPECT_EQ(information[0], "Running installer quick sync");
    // The launch line shows the program, then the quoted path again as the first argument, then
    // the three arguments.
    EXPECT_EQ(information[1], "Launching process: " + path.string() + " \"" + path.string() +
                                  "\" --skipUpdate --quiet sync");
}

TEST_F(QuickSync, NonZeroExitIsNotAFailure) {
    // An exit status of 3 is not reported as a warning.
    cw::catalogue::runQuickSync(installer("exit 3"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(QuickSync, InstallerThatCannotStartGivesOneWarning) {
    cw::catalogue::runQuickSync(installer("exit 0", false));
    // The warning carries the system message for EACCES, the error from starting a file without
    // execute permission.
    EXPECT_EQ(warnings, std::vector<std::string>{"Installer quick sync failed: " +
                                                 std::string(std::strerror(EACCES))});
}

// A machine without the maker's plug-ins has no installer: that is no fault of anyone's.
TEST_F(QuickSync, AMissingInstallerIsOnlyNoted) {
    const fs::path path = folder.path() / "Tessarine Installer";
    cw::catalogue::runQuickSync(path);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(information, std::vector<std::string>{"No installer at " + path.string() +
                                                    ": quick sync skipped"});
}

TEST_F(QuickSync, StopRequestEndsTheWait) {
    std::stop_source stop;
    // The stop is requested before the call, so runQuickSync gets a token that is already stopped.
    stop.request_stop();
    cw::catalogue::runQuickSync(installer("sleep 0.3"), stop.get_token());
    EXPECT_TRUE(warnings.empty());
}
