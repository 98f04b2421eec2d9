/*
 * Draws one self-overwriting progress line on a terminal stream. Each show rebuilds the whole line
 * after a carriage return and an erase-line escape, and clear erases it only if something was
 * drawn.
 */
#include "cli/PackProgressBar.h"

#include <cstdio>
#include <string>

namespace cw::cli {

namespace {

constexpr int kBarWidth = 24;
constexpr std::size_t kNameWidth = 28;

std::string minutesAndSeconds(double seconds) {
    // Rounds to whole seconds first, so 59.6 becomes 60 and prints as 1:00.
    const long whole = long(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// The end of a long name, which is the part that tells files apart.
std::string shortened(const std::string& name) {
    // Short names are padded to 28 characters so later fields stay in place; longer ones keep
    // their last 25 characters after "...", also 28 wide.
    if (name.size() <= kNameWidth) return name + std::string(kNameWidth - name.size(), ' ');
    return "..." + name.substr(name.size() - (kNameWidth - 3));
}

}  // namespace

PackProgressBar::PackProgressBar(std::ostream& terminal)
    : terminal_(terminal), start_(Clock::now()) {}

void PackProgressBar::show(const controller::BankProgress& progress) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // With no items at all the bar shows full instead of dividing by zero.
    const double fraction =
        progress.itemsTotal == 0 ? 1.0 : double(progress.itemsDone) / double(progress.itemsTotal);
    const int filled = int(fraction * kBarWidth);
    std::string line = "\r\x1b[K" + std::to_string(progress.itemsDone) + "/" +
                       std::to_string(progress.itemsTotal) + " [" + std::string(filled, '#') +
                       std::string(kBarWidth - filled, '.') + "] " +
                       shortened(progress.currentFile.filename().string());
    // Rate and time left need elapsed time and at least one finished item; 10 s for 5 of 20 items
    // gives 30 s left.
    if (elapsed > 0 && progress.itemsDone > 0) {
        char rate[32];
        std::snprintf(rate, sizeof rate, " %6.1f MB/s",
                      double(progress.bytesWritten) / 1e6 / elapsed);
        line += rate;
        const double left =
            elapsed * double(progress.itemsTotal - progress.itemsDone) / double(progress.itemsDone);
        line += "  " + minutesAndSeconds(left) + " left";
    }
    terminal_ << line << std::flush;
    shown_ = true;
}

void PackProgressBar::clear() {
    if (shown_) terminal_ << "\r\x1b[K" << std::flush;
    shown_ = false;
}

}  // namespace cw::cli
