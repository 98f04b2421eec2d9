// Sources opened on a thread of their own, the answers handed to the user-interface thread.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <vector>

#include "base/TemporaryFolder.h"
#include "mainwindow/SourceCheck.h"
#include "tasks/UiLoop.h"

namespace cw::mainwindow {
namespace {

using tasks::test::runPendingUiWork;
using tasks::test::runUiUntil;

// Leaves the first field of each Source value-initialised and sets only the path; the check fills
// in each error.
std::vector<SourceCheck::Source> sourcesOf(const std::vector<std::filesystem::path>& paths) {
    std::vector<SourceCheck::Source> sources;
    for (const auto& path : paths) sources.push_back({{}, path});
    return sources;
}

TEST(SourceCheck, AnswersEachListWholeAndInOrderWithEachFilesError) {
    testing::TemporaryFolder folder;
    const auto present = folder.path() / "present.wav";
    std::ofstream(present) << "RIFF";
    const auto missing = folder.path() / "missing.wav";
    std::vector<std::vector<SourceCheck::Source>> answers;
    // The callback receives each checked list whole, on the UI thread.
    SourceCheck check([&](std::vector<SourceCheck::Source> sources) {
        answers.push_back(std::move(sources));
    });
    // Two lists are queued back to back; busy() stays true until both answers have been delivered.
    check.check(sourcesOf({present, missing}));
    check.check(sourcesOf({missing}));
    EXPECT_TRUE(check.busy());
    ASSERT_TRUE(runUiUntil([&] { return answers.size() == 2; }));
    // Runs any work still posted after the second answer, so that busy() can clear.
    runPendingUiWork();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(check.busy());
    ASSERT_EQ(answers[0].size(), 2u);
    EXPECT_EQ(answers[0][0].path, present);
    // A file that opens gives error 0, and a missing one gives ENOENT.
    EXPECT_EQ(answers[0][0].error, 0);
    EXPECT_EQ(answers[0][1].error, ENOENT);
    ASSERT_EQ(answers[1].size(), 1u);
    EXPECT_EQ(answers[1][0].error, ENOENT);
}

// Closing the window while a long list is being opened stops at once and calls nothing.
TEST(SourceCheck, DestroyedWhileCheckingItStopsAndCallsNothing) {
    testing::TemporaryFolder folder;
    // 20000 copies of one missing path keep the check running long enough for the reset to land
    // while it is still working.
    const std::vector<std::filesystem::path> many(20000, folder.path() / "missing.wav");
    int calls = 0;
    // Repeating the create-and-destroy cycle 20 times widens the chance of hitting the moment when
    // an answer would be posted.
    for (int i = 0; i < 20; ++i) {
        auto check = std::make_unique<SourceCheck>([&](auto) { ++calls; });
        check->check(sourcesOf(many));
        check.reset();
    }
    // Any answer that had been posted would run here, so a count of 0 shows that no callback ran.
    runPendingUiWork();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace cw::mainwindow
