#pragma once

#include <mutex>
#include <ostream>
#include <set>
#include <string>

#include "base/Signal.h"

namespace cw::cli {

// Shows the program's log lines on standard error as far as the person running the tool wants
// them; the log file has them all either way. Warnings are shown once each, however often they
// are logged: "cratewright-cli: warning: " and the message. Information lines, shown only when
// asked for, come as "cratewright-cli: " and the message. Lines may come from any thread.
class LogEcho {
public:
    enum class Lines {
        None,      // standard error is not a person's (a script's, a file)
        Warnings,  // a person watches: what they can act on
        All,       // --verbose
    };

    LogEcho(std::ostream& err, Lines lines);
    LogEcho(const LogEcho&) = delete;
    LogEcho& operator=(const LogEcho&) = delete;

    // None when standard error is not a terminal, Warnings when it is; All when verbose.
    static Lines forStandardError(bool verbose);

private:
    void show(int level, const std::u16string& message);

    std::ostream& err_;
    const Lines lines_;
    std::mutex mutex_;
    std::set<std::u16string> warningsShown_;
    base::ScopedConnection connection_;
};

}  // namespace cw::cli
