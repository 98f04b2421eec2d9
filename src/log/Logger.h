#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

#include "base/Signal.h"

namespace cw::log {

inline constexpr int32_t kWarningLevel = 1;
inline constexpr int32_t kInformationLevel = 2;

// Writes diagnostic lines to standard error and appends them to a log file. Any thread may log;
// each line is written whole, so lines from several threads never mix.
//
// Line format: "[" local time "%F %T" ":" program name " " process id "~" thread id
// ":INFO] " or ":WARN] " message "\n".
class Logger {
public:
    // Emitted for every call, written or not, with the level (2 information, 1 warning).
    using LogSignal = base::Signal<int32_t, const std::u16string&>;

    Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // The process-wide logger.
    static Logger& instance();

    // The file lines are appended to; with no path set, defaultFilePath(). Lines go to
    // standard error as well. A new path takes effect at the next line.
    void setFilePath(std::filesystem::path path);
    // "Tessarine.log" in the maker's shared data folder ($XDG_DATA_HOME/Tessarine, else
    // ~/.local/share/Tessarine); empty without a home folder.
    static std::filesystem::path defaultFilePath();
    // Whether lines also go to standard error (the default); a command-line tool whose standard
    // error is its user's turns it off and keeps the lines in the file only.
    void setEchoToStandardError(bool echo);
    // 0 writes nothing, 1 warnings, 2 warnings and information.
    void setLevel(int32_t level);
    int32_t level() const;

    void information(std::u16string_view message);
    void warning(std::u16string_view message);

    // Connections may be made from any thread; slots run on the logging thread.
    base::Connection connect(LogSignal::Slot slot);

    // The program file name without folder and extension, a space and the process id.
    const std::u16string& processTag() const { return processTag_; }

    // A file found above this size when the first line of a run is written starts afresh.
    static constexpr std::uintmax_t kMaximumFileSize = 10'000'000;

private:
    void log(int32_t level, int32_t threshold, std::u16string_view mark,
             std::u16string_view message);
    std::string formatLine(std::u16string_view mark, std::u16string_view message) const;
    void writeLine(const std::string& line);
    void openFile();

    const std::u16string processTag_;
    std::atomic<int32_t> level_{kInformationLevel};

    std::mutex outputMutex_;  // guards everything below up to the signal
    std::filesystem::path filePath_;
    bool echoToStandardError_ = true;  // guarded by outputMutex_
    bool fileOpened_ = false;
    std::ofstream file_;

    std::recursive_mutex signalMutex_;  // a slot may log again on the same thread
    LogSignal signal_;
};

}  // namespace cw::log
