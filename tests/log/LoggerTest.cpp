/*
 * Tests Logger output and the rules around it: the line format, the copy on standard error, the
 * level filter, and the signal that every call reaches. Further tests cover UTF-8 text, the size
 * limit that restarts an old file, files that cannot be opened, switching files, the process-wide
 * instance fed by base diagnostics, and the default file location. The LoggerFile fixture points a
 * fresh Logger at a file in a subfolder that does not exist yet. It captures standard error for
 * the whole test and releases it in its destructor. Tests that read the capture start a new one at
 * once, so the release still has a capture to end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <vector>

#include "base/Diagnostics.h"
#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "log/Log.h"
#include "log/Logger.h"

using cw::log::Logger;
using cw::testing::readFile;
using cw::testing::TemporaryFolder;

namespace {

class LoggerFile : public ::testing::Test {
protected:
    LoggerFile() {
        logger.setFilePath(file);
        ::testing::internal::CaptureStderr();
    }
    ~LoggerFile() override { ::testing::internal::GetCapturedStderr(); }

    TemporaryFolder folder;
    // The sub folder does not exist beforehand, so a test that reads this file passes only if the
    // logger creates missing folders.
    std::filesystem::path file = folder.path() / "sub" / "Cratewright.log";
    Logger logger;
};

}  // namespace

TEST_F(LoggerFile, LineCarriesTimeProgramProcessAndThread) {
    logger.warning(u"disk full");
    logger.information(u"started");
    const std::string pid = std::to_string(getpid());
    const std::string tid = std::to_string(gettid());
    // Each line is "[date time:program pid~thread:LEVEL] text" ending in a line feed; regex_match
    // must cover the whole file, so nothing else may be written there.
    const std::regex expected("\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:test_log " + pid + "~" +
                              tid + ":WARN\\] disk full\n" +
                              "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:test_log " + pid + "~" +
                              tid + ":INFO\\] started\n");
    EXPECT_TRUE(std::regex_match(readFile(file), expected)) << readFile(file);
    // processTag is the program name followed by the process id, the part of each line before the
    // thread id.
    EXPECT_EQ(logger.processTag(), u"test_log " + cw::base::toUtf16(pid));
}

TEST_F(LoggerFile, StandardErrorReceivesTheSameLines) {
    logger.warning(u"to both");
    // Reading the capture ends it, hence the fresh capture right after, which keeps the fixture
    // destructor paired with a running capture.
    std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    // The echo on standard error is byte for byte the file's text.
    EXPECT_EQ(err, readFile(file));
}

TEST_F(LoggerFile, LevelSelectsWhatIsWritten) {
    struct Case {
        int32_t level;
        bool info, warning;
    };
    // Level 2 writes information and warnings, level 1 only warnings, level 0 nothing.
    const Case cases[] = {{2, true, true}, {1, false, true}, {0, false, false}};
    for (const auto& c : cases) {
        Logger levelled;
        auto path = folder.path() / ("level" + std::to_string(c.level) + ".log");
        levelled.setFilePath(path);
        levelled.setLevel(c.level);
        levelled.information(u"i-line");
        levelled.warning(u"w-line");
        std::string text = readFile(path);
        EXPECT_EQ(text.find(":INFO] i-line\n") != std::string::npos, c.info) << c.level;
        EXPECT_EQ(text.find(":WARN] w-line\n") != std::string::npos, c.warning) << c.level;
        // At level 0 the file is never created, which shows it is opened only when a line is
        // actually written.
        EXPECT_EQ(std::filesystem::exists(path), c.info || c.warning) << c.level;
    }
}

TEST_F(LoggerFile, SignalSeesEveryCallWrittenOrNot) {
    std::vector<std::pair<int32_t, std::u16string>> seen;
    logger.connect(
        [&](int32_t level, const std::u16string& text) { seen.emplace_back(level, text); });
    // Level 0 keeps both lines out of the file, yet both calls still reach the slot: information
    // as level 2 and warning as level 1.
    logger.setLevel(0);
    logger.information(u"a");
    logger.warning(u"b");
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, std::u16string>>{{2, u"a"}, {1, u"b"}}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LoggerFile, NonAsciiTextIsStoredAsUtf8) {
    logger.information(u"Grüße \u00e9\u6f22 \U0001F3B9");
    // ü and ß take two bytes each and the CJK character three; the last character, a UTF-16
    // surrogate pair, must become a single four-byte sequence.
    EXPECT_NE(readFile(file).find("Gr\xc3\xbc\xc3\x9f"
                                  "e \xc3\xa9\xe6\xbc\xa2 \xf0\x9f\x8e\xb9\n"),
              std::string::npos);
}

TEST_F(LoggerFile, FileAboveTheLimitStartsAfreshAtTheFirstLine) {
    struct Case {
        std::uintmax_t size;
        bool truncated;
    };
    // A file of exactly kMaximumFileSize bytes is appended to; one byte more and it is emptied.
    const Case cases[] = {{Logger::kMaximumFileSize, false}, {Logger::kMaximumFileSize + 1, true}};
    for (const auto& c : cases) {
        auto path = folder.path() / ("size" + std::to_string(c.size) + ".log");
        { std::ofstream(path) << "old"; }
        // resize_file pads "old" with zero bytes up to the chosen size, so the old content holds
        // no line feed and every counted line is new.
        std::filesystem::resize_file(path, c.size);
        Logger run;
        run.setFilePath(path);
        run.information(u"first");
        run.information(u"second");
        std::string text = readFile(path);
        std::uintmax_t lines =
            static_cast<std::uintmax_t>(std::count(text.begin(), text.end(), '\n'));
        // A kept file only grows, while a restarted file holds just the two new lines and ends up
        // no longer than the old size.
        EXPECT_EQ(text.size() > c.size, !c.truncated) << c.size;
        EXPECT_EQ(text.rfind("old", 0) == 0, !c.truncated) << c.size;
        // Two lines in both cases: the restart happens once, at the first line, and the second
        // line is appended after it.
        EXPECT_EQ(lines, 2u) << c.size;
    }
}

TEST_F(LoggerFile, UnwritableFileLosesLinesButNeverThrows) {
    auto blocker = folder.path() / "blocker";
    { std::ofstream(blocker) << "x"; }
    Logger blocked;
    blocked.setFilePath(blocker / "Cratewright.log");  // a file stands where the folder should be
    // The failure to create the folder or open the file is swallowed on each attempt, not only the
    // first.
    EXPECT_NO_THROW(blocked.warning(u"lost in the file"));
    EXPECT_NO_THROW(blocked.warning(u"still lost"));
    std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    // Standard error still receives the lines the file lost.
    EXPECT_NE(err.find(":WARN] still lost\n"), std::string::npos);
}

TEST_F(LoggerFile, FileSetAfterTheFirstLinesReceivesTheLaterOnes) {
    Logger early;
    // Nothing reaches `file` from before it was set: lines are not kept back for a later path.
    early.information(u"before any file");
    early.setFilePath(file);
    early.information(u"into the file");
    const std::filesystem::path other = folder.path() / "other.log";
    // A new path takes only the later lines; the old file keeps what it already had.
    early.setFilePath(other);
    early.information(u"into the other file");
    EXPECT_EQ(readFile(file).find("before any file"), std::string::npos);
    EXPECT_NE(readFile(file).find(":INFO] into the file\n"), std::string::npos);
    EXPECT_EQ(readFile(file).find("into the other file"), std::string::npos);
    EXPECT_NE(readFile(other).find(":INFO] into the other file\n"), std::string::npos);
}

TEST(Log, BaseDiagnosticsReachTheProcessLogger) {
    std::vector<std::u16string> seen;
    cw::base::ScopedConnection connection =
        Logger::instance().connect([&](int32_t level, const std::u16string& text) {
            seen.push_back((level == 1 ? u"W " : u"I ") + text);
        });
    // Level 0 on the process logger keeps these lines out of its file while the signal still sees
    // each call; level 2 is restored at the end so later tests in the process write again.
    cw::log::setLogLevel(0);
    // reportWarning from base arrives as level 1, the same as a Logger warning.
    cw::base::reportWarning(u"from base");
    // logWarning joins its narrow prefix with the next argument, whether that argument is UTF-16
    // or narrow text.
    cw::log::logWarning("prefix: ", std::u16string_view(u"wide"));
    cw::log::logWarning("prefix: ", std::string_view("narrow"));
    cw::log::logInfo("info");
    cw::log::setLogLevel(2);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"W from base", u"W prefix: wide",
                                                 u"W prefix: narrow", u"I info"}));
}

// Without a path of its own, the log goes to "Tessarine.log" in the shared data folder.
TEST(Log, WithoutAPathLinesGoToTheDefaultFile) {
    TemporaryFolder folder;
    // The default path is built from XDG_DATA_HOME, so pointing it at the temporary folder keeps
    // the test out of the real data folder.
    setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    Logger logger;
    ::testing::internal::CaptureStderr();
    logger.information(u"to the default file");
    ::testing::internal::GetCapturedStderr();
    // The Tessarine folder under XDG_DATA_HOME did not exist before, so the first write has to
    // create it.
    EXPECT_EQ(Logger::defaultFilePath(), folder.path() / "Tessarine" / "Tessarine.log");
    EXPECT_NE(readFile(folder.path() / "Tessarine" / "Tessarine.log").find(":INFO] to the default file\n"),
              std::string::npos);
}

TEST_F(LoggerFile, EchoToStandardErrorCanBeTurnedOff) {
    // With echo off, standard error receives nothing while the file still gets the line.
    logger.setEchoToStandardError(false);
    logger.warning(u"file only");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    EXPECT_NE(readFile(file).find(":WARN] file only\n"), std::string::npos);
}
