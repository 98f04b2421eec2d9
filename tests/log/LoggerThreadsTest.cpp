/*
 * Runs six threads that each write 300 lines through one Logger. It then checks that every call
 * reached the connected slot and that the file holds exactly 1800 whole, well-formed lines. Each
 * thread writes a body of one repeated letter with its own length, so interleaved output would
 * show up as mixed letters or a broken prefix.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "base/TemporaryFolder.h"
#include "log/Logger.h"

using cw::log::Logger;

TEST(LoggerThreads, LinesFromSeveralThreadsNeverMix) {
    cw::testing::TemporaryFolder folder;
    auto path = folder.path() / "threads.log";
    Logger logger;
    logger.setFilePath(path);
    // Atomic because the slot runs on the writing threads at the same time.
    std::atomic<int> signalled{0};
    logger.connect([&](int32_t, const std::u16string&) { ++signalled; });
    constexpr int kThreads = 6;
    constexpr int kLines = 300;
    ::testing::internal::CaptureStderr();
    {
        // jthread joins in its destructor, so leaving the block waits for every writer before the
        // file is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&logger, t] {
                // Thread t writes 40+t copies of the letter 'a'+t, for example 42 'c's for thread
                // 2.
                std::u16string body(40 + t, static_cast<char16_t>(u'a' + t));
                for (int i = 0; i < kLines; ++i) {
                    if (i % 2)
                        logger.warning(body);
                    else
                        logger.information(body);
                }
            });
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(signalled.load(), kThreads * kLines);
    std::istringstream lines(cw::testing::readFile(path));
    const std::regex wellFormed(
        "\\[[-0-9]+ [:0-9]+:test_log_threads [0-9]+~[0-9]+:(INFO|WARN)\\] ([a-z])\\2*");
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_TRUE(std::regex_match(line, wellFormed)) << line;
    // Exactly 1800 lines means no line was lost and none was split across two lines.
    EXPECT_EQ(count, kThreads * kLines);
}
