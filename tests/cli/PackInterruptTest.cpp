// cratewright-cli pack with --jobs, and Ctrl+C while a bank is being written.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/support/TestFolder.h"
#include "cli/CliRun.h"
#include "controller/support/ContentFixtures.h"

namespace cw::cli {
namespace {

namespace fs = std::filesystem;
using namespace cw::cli::testing;
using audio::testing::quoted;
using audio::testing::TestFolder;
using namespace controller::testing;

// Whether SIGINT is still waiting to be taken by the process.
bool interruptPending(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("ShdPnd:")) return (std::stoull(line.substr(7), nullptr, 16) & 2) != 0;
    }
    return false;
}

class PackJobsTest : public ::testing::Test {
protected:
    PackJobsTest() { writeStandardCatalogue(folder_ / "xdg" / "Tessarine"); }

    std::string prefix() const {
        return "cd " + quoted(folder_.path()) + " && XDG_DATA_HOME=" + quoted(folder_ / "xdg") +
               " ";
    }
    CliResult cli(const std::vector<std::string>& words) const {
        return runCli(words, folder_.path(), prefix());
    }

    std::vector<fs::path> outFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_ / "out"))
            found.push_back(entry.path().filename());
        return found;
    }

    TestFolder folder_;
};

TEST_F(PackJobsTest, AnyNumberOfJobsWritesTheSameBank) {
    for (int i = 0; i < 6; ++i)
        writeBytes(folder_ / "content" / ("k" + std::to_string(i) + ".wav"),
                   silentWav(1 + i % 2, 100 * (i + 1)));
    writeBytes(folder_ / "content/a.lfo", {1, 2, 3});
    fs::create_directories(folder_ / "out");
    std::vector<std::string> banks;
    for (const char* jobs : {"1", "3"}) {
        const CliResult packed = cli({"pack", "--jobs", jobs, "-o", "out/my.bank", "content"});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        EXPECT_EQ(packed.err, "") << "no progress bar when standard error is not a terminal";
        banks.push_back(textOf(folder_ / "out/my.bank"));
    }
    EXPECT_TRUE(banks[0] == banks[1]);
}

TEST_F(PackJobsTest, WrongJobCountsAreUsageErrors) {
    for (const char* jobs : {"0", "x", "-1", "", "99999"}) {
        const CliResult packed = cli({"pack", "--jobs", jobs, "-o", "my.bank"});
        EXPECT_EQ(packed.exitCode, 2) << jobs;
        EXPECT_THAT(packed.err, ::testing::HasSubstr("--jobs")) << jobs;
    }
}

// One source is a named pipe, so the pack is still writing its bank until the test writes into
// the pipe: Ctrl+C comes while the temporary file exists, whatever the machine's speed.
TEST_F(PackJobsTest, CtrlCLeavesTheExistingBankAndNoTemporaryFile) {
    // The pipe is the first item; the others are left to do after it.
    writeBytes(folder_ / "content/a.lfo", {1});
    for (int i = 0; i < 20; ++i)
        writeBytes(folder_ / "content" / ("b" + std::to_string(i) + ".lfo"), {2});
    fs::create_directories(folder_ / "out");
    const CliResult saved =
        cli({"pack", "-o", "out/first.bank", "--save-project", "p.json", "content"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    fs::remove(folder_ / "out/first.bank");
    fs::remove(folder_ / "content/a.lfo");
    ASSERT_EQ(mkfifo((folder_ / "content/a.lfo").c_str(), 0600), 0);
    writeText(folder_ / "out/my.bank", "existing bank");

    const fs::path pidFile = folder_ / "pid";
    CliResult result;
    std::atomic<bool> ended = false;
    std::thread run([&] {
        result = runCli({"pack", "--jobs", "1", "-o", "out/my.bank", "--project", "p.json"},
                        folder_.path(),
                        prefix() + "sh -c 'echo $$ >" + quoted(pidFile) + "; exec \"$0\" \"$@\"' ");
        ended = true;
    });
    // The temporary bank appears beside the old one once the first entry is written.
    while (!ended && (outFiles().size() < 2 || !fs::exists(pidFile) || fs::file_size(pidFile) == 0))
        std::this_thread::yield();
    if (ended) {
        run.join();
        FAIL() << "pack ended before it was interrupted: " << result.err;
    }
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGINT), 0);
    // Once the program has taken the signal, the blocked worker may end its item.
    // The worker may not have opened the pipe yet, and then never will.
    while (interruptPending(pid)) std::this_thread::yield();
    while (!ended) {
        const int pipe = open((folder_ / "content/a.lfo").c_str(), O_WRONLY | O_NONBLOCK);
        if (pipe >= 0) {
            EXPECT_EQ(write(pipe, "x", 1), 1);
            close(pipe);
            break;
        }
        std::this_thread::yield();
    }
    run.join();

    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.err, "cratewright-cli pack: interrupted; no bank was written\n");
    EXPECT_EQ(textOf(folder_ / "out/my.bank"), "existing bank");
    EXPECT_EQ(outFiles(), std::vector<fs::path>{"my.bank"});
}

}  // namespace
}  // namespace cw::cli
