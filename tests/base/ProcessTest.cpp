/*
 * Checks quoteArgument and launchProcess: argument quoting, the logged command line, the change
 * from running to ended, arguments passed without a shell, and failure to start with the system
 * error text. Each launching test holds a CollectDiagnostics, so messages go into reported instead
 * of standard error. waitWhileRunning polls status until the child is no longer running.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "base/Diagnostics.h"
#include "base/Process.h"
#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"

using namespace cw::base;

namespace {

ProcessStatus waitWhileRunning(Process& process) {
    // The 30-second deadline keeps a stuck child from hanging the test. The last status is
    // returned either way, so a child still running shows up as a failed expectation.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    ProcessStatus status;
    while ((status = process.status()) == ProcessStatus::running &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status;
}

std::vector<std::pair<DiagnosticLevel, std::u16string>> reported;

void collect(DiagnosticLevel level, std::u16string_view message) {
    reported.emplace_back(level, std::u16string(message));
}

// Clears reported and installs the sink on construction, and restores standard error on
// destruction, so each test sees only its own messages.
struct CollectDiagnostics {
    CollectDiagnostics() {
        reported.clear();
        setDiagnosticSink(collect);
    }
    ~CollectDiagnostics() { setDiagnosticSink(nullptr); }
};

}  // namespace

TEST(Process, QuotingFollowsCommandLineSplittingRules) {
    struct Case {
        std::u16string_view in, out;
    };
    // Quoting happens only for empty text, spaces, tabs or quotes. Backslashes are doubled only
    // before a quote or before the closing quote, so two backslashes before a quote become four
    // plus an escaped quote.
    const Case cases[] = {
        {u"sync", u"sync"},
        {u"--skipUpdate", u"--skipUpdate"},
        {u"", u"\"\""},
        {u"a b", u"\"a b\""},
        {u"tab\there", u"\"tab\there\""},
        {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        {u"C:\\dir with space\\", u"\"C:\\dir with space\\\\\""},
        {u"a\\b c", u"\"a\\b c\""},
        {u"a\\\\\"b", u"\"a\\\\\\\\\\\"b\""},
        {u"no\\quote", u"no\\quote"},
    };
    for (const auto& c : cases) EXPECT_EQ(quoteArgument(c.in), c.out) << toUtf8(c.in);
}

TEST(Process, LogsTheQuotedCommandLine) {
    CollectDiagnostics diagnostics;
    auto process = launchProcess("/bin/true", {u"--quiet", u"two words"});
    waitWhileRunning(*process);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, DiagnosticLevel::information);
    // The program path appears twice, as the executable and as the first argument, followed by the
    // quoted arguments.
    EXPECT_EQ(reported[0].second, u"Launching process: /bin/true /bin/true --quiet \"two words\"");
}

TEST(Process, ChildThatRunsThenEnds) {
    CollectDiagnostics diagnostics;
    auto process = launchProcess("/bin/sh", {u"-c", u"sleep 0.2"});
    // Checked at once: the child sleeps 0.2 seconds, so it is still running here.
    EXPECT_EQ(process->status(), ProcessStatus::running);
    EXPECT_EQ(waitWhileRunning(*process), ProcessStatus::ended);
    EXPECT_EQ(process->status(), ProcessStatus::ended);
    EXPECT_EQ(process->errorText(), u"");
}

TEST(Process, ChildThatFailsAtOnceStillEnded) {
    CollectDiagnostics diagnostics;
    auto process = launchProcess("/bin/sh", {u"-c", u"exit 3"});
    EXPECT_EQ(waitWhileRunning(*process), ProcessStatus::ended);
}

TEST(Process, ArgumentsReachTheChildUnchanged) {
    CollectDiagnostics diagnostics;
    const cw::testing::TemporaryFolder folder;
    const auto out = folder / "arguments";
    // No shell interprets the arguments: quotes, spaces and "$" arrive as given.
    auto process = launchProcess("/bin/sh", {u"-c", u"printf '%s|' \"$@\" > \"$0\"",
                                             toUtf16(out.string()), u"a \"b\"", u"$HOME;x", u""});
    ASSERT_EQ(waitWhileRunning(*process), ProcessStatus::ended);
    // Each argument gets a trailing '|', so the empty last argument shows up as the final "||".
    EXPECT_EQ(cw::testing::readFile(out), "a \"b\"|$HOME;x||");
}

TEST(Process, MissingProgramFailsWithTheSystemText) {
    CollectDiagnostics diagnostics;
    auto process = launchProcess("/nonexistent/cratewright-test-program", {u"sync"});
    // Failure to start is known at once and stays the same on a second status call.
    EXPECT_EQ(process->status(), ProcessStatus::failedToStart);
    EXPECT_EQ(process->errorText(), toUtf16(std::strerror(ENOENT)));
    EXPECT_EQ(process->status(), ProcessStatus::failedToStart);
}
