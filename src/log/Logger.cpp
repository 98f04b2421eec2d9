/*
 * Formats log lines and sends them to subscribers, standard error and a log file. Each
 * information() or warning() call goes through log(), which first emits the signal under the
 * recursive signal mutex and then, if the level allows, formats a line and writes it under the
 * output mutex. The file is opened lazily by the first written line and reopened after
 * setFilePath(). A static initializer in this file routes base's diagnostics into the same logger.
 */
#include "log/Logger.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <system_error>

#include "base/Diagnostics.h"
#include "base/ProgramFile.h"
#include "base/TextConversion.h"
#include "base/UserFolders.h"

namespace cw::log {
namespace {

std::u16string makeProcessTag() {
    std::string tag = base::programFile().stem().string();
    tag += ' ';
    // The tag is the program stem, a space and the pid, for example "tool 4242", fixed for the
    // process's lifetime.
    tag += std::to_string(getpid());
    return base::toUtf16(tag);
}

std::string localTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // "%F %T" needs 19 characters for a four-digit year, so 32 bytes fit it; strftime returns 0
    // when nothing fits, giving an empty string.
    size_t length = std::strftime(text, sizeof text, "%F %T", &local);
    return std::string(text, length);
}

void forwardDiagnostic(base::DiagnosticLevel level, std::u16string_view message) {
    if (level == base::DiagnosticLevel::warning)
        Logger::instance().warning(message);
    else
        Logger::instance().information(message);
}

// Whatever base reports (locale fallbacks, launched processes) reaches the log once it is linked.
[[maybe_unused]] const bool diagnosticsForwarded = [] {
    // Runs during static initialization of this translation unit, so the sink is installed before
    // main without any caller having to ask.
    base::setDiagnosticSink(forwardDiagnostic);
    return true;
}();

}  // namespace

Logger::Logger() : processTag_(makeProcessTag()) {}

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

void Logger::setFilePath(std::filesystem::path path) {
    std::lock_guard lock(outputMutex_);
    filePath_ = std::move(path);
    // The next line opens the new file, with the size rule, even when lines were written before.
    if (file_.is_open()) file_.close();
    fileOpened_ = false;
}

void Logger::setEchoToStandardError(bool echo) {
    std::lock_guard lock(outputMutex_);
    echoToStandardError_ = echo;
}

void Logger::setLevel(int32_t level) {
    // The level is a lone flag that orders no other data, so relaxed loads and stores are enough.
    level_.store(level, std::memory_order_relaxed);
}

int32_t Logger::level() const {
    return level_.load(std::memory_order_relaxed);
}

void Logger::information(std::u16string_view message) {
    log(kInformationLevel, kInformationLevel, u":INFO] ", message);
}

void Logger::warning(std::u16string_view message) {
    log(kWarningLevel, kWarningLevel, u":WARN] ", message);
}

base::Connection Logger::connect(LogSignal::Slot slot) {
    std::lock_guard lock(signalMutex_);
    return signal_.connect(std::move(slot));
}

void Logger::log(int32_t level, int32_t threshold, std::u16string_view mark,
                 std::u16string_view message) {
    try {
        {
            std::lock_guard lock(signalMutex_);
            // Subscribers get every call, even ones the level will drop; the lock is recursive
            // because a slot may log again on the same thread.
            signal_.emit(level, std::u16string(message));
        }
        // Threshold 2 for information and 1 for warnings: at level 1 a warning passes (1 ≥ 1) and
        // information is dropped (1 < 2); level 0 drops both.
        if (this->level() < threshold) return;
        writeLine(formatLine(mark, message));
    } catch (...) {
        // Logging never fails its caller; a line that cannot be made is lost.
    }
}

std::string Logger::formatLine(std::u16string_view mark, std::u16string_view message) const {
    std::u16string line = u"[";
    line += base::toUtf16(localTimeText());
    line += u':';
    line += processTag_;
    line += u'~';
    line += base::toUtf16(std::to_string(gettid()));
    line += mark;
    line += message;
    line += u'\n';
    return base::toUtf8(line);
}

void Logger::writeLine(const std::string& line) {
    std::lock_guard lock(outputMutex_);
    if (echoToStandardError_) std::fwrite(line.data(), 1, line.size(), stderr);
    if (!fileOpened_) openFile();
    if (file_.is_open()) {
        file_.write(line.data(), static_cast<std::streamsize>(line.size()));
        // Flushing after every line keeps the file current even if the process dies without
        // running destructors.
        file_.flush();
    }
}

std::filesystem::path Logger::defaultFilePath() {
    const std::filesystem::path data = base::userDataFolder();
    return data.empty() ? data : data / "Tessarine" / "Tessarine.log";
}

void Logger::openFile() {
    // Set before trying, so a path that cannot be opened is not retried for every line; only
    // setFilePath() clears it.
    fileOpened_ = true;
    const std::filesystem::path path = filePath_.empty() ? defaultFilePath() : filePath_;
    if (path.empty()) return;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    // The error_code overloads do not throw; a missing file sets the error and keeps append mode,
    // which creates the file, and only a file larger than kMaximumFileSize is truncated.
    std::uintmax_t size = std::filesystem::file_size(path, error);
    bool truncate = !error && size > kMaximumFileSize;
    file_.open(path, std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
}

}  // namespace cw::log
