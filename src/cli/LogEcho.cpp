/*
 * Subscribes to the logger for as long as the echo lives. Each message that the chosen level of
 * detail admits is copied to the error stream, with warnings deduplicated under a mutex.
 */
#include "cli/LogEcho.h"

#include <unistd.h>

#include "base/TextConversion.h"
#include "log/Logger.h"

namespace cw::cli {

LogEcho::LogEcho(std::ostream& err, Lines lines) : err_(err), lines_(lines) {
    if (lines_ == Lines::None) return;
    connection_ = log::Logger::instance().connect(
        [this](int level, const std::u16string& message) { show(level, message); });
}

LogEcho::Lines LogEcho::forStandardError(bool verbose) {
    if (verbose) return Lines::All;
    return isatty(STDERR_FILENO) == 1 ? Lines::Warnings : Lines::None;
}

void LogEcho::show(int level, const std::u16string& message) {
    // Any level at or below kWarningLevel counts as a warning and is shown in both Warnings and
    // All modes.
    const bool warning = level <= log::kWarningLevel;
    if (!warning && lines_ != Lines::All) return;
    std::lock_guard lock(mutex_);
    if (warning && !warningsShown_.insert(message).second) return;
    err_ << "cratewright-cli: " << (warning ? "warning: " : "") << base::toUtf8(message)
         << std::endl;
}

}  // namespace cw::cli
