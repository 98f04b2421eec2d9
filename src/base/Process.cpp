/*
 * Starts child processes with posix_spawn and tracks them through SpawnedProcess, which polls
 * waitpid without blocking. launchProcess builds a null-terminated argument vector from UTF-8
 * copies of the program and arguments, and spawns with the signal attributes reset. A spawn error
 * becomes a SpawnedProcess holding the system's message. launchProcess uses commandLineText only
 * for its log line.
 */
#include "base/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "base/Diagnostics.h"
#include "base/TextConversion.h"

extern char** environ;

namespace cw::base {
namespace {

class SpawnedProcess final : public Process {
public:
    explicit SpawnedProcess(pid_t pid) : pid_(pid) {}
    explicit SpawnedProcess(std::u16string errorText) : errorText_(std::move(errorText)) {}

    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // A child that is still running is left alone; one that has ended is reaped.
    ~SpawnedProcess() override { status(); }

    ProcessStatus status() override {
        // A pid of zero means either a spawn that never happened or a child already reaped;
        // exited_ tells the two apart.
        if (pid_ <= 0) return exited_ ? ProcessStatus::ended : ProcessStatus::failedToStart;
        int waitStatus = 0;
        pid_t result;
        do {
            result = waitpid(pid_, &waitStatus, WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result == 0) return ProcessStatus::running;
        // Reaped now, or reaped by someone else (ECHILD): either way it has ended.
        pid_ = 0;
        exited_ = true;
        return ProcessStatus::ended;
    }

    std::u16string errorText() const override { return errorText_; }

private:
    pid_t pid_ = 0;
    bool exited_ = false;
    std::u16string errorText_;
};

// Attributes that give the child a clean signal state, whatever the parent blocked or ignored.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        // Empty mask: the child starts with no signal blocked.
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGHUP);
        // These four signals go back to their default action in the child even if the parent
        // ignores them.
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

bool needsQuotes(std::u16string_view argument) {
    return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string_view::npos;
}

}  // namespace

std::u16string quoteArgument(std::u16string_view argument) {
    if (!needsQuotes(argument)) return std::u16string(argument);
    std::u16string quoted = u"\"";
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are counted and written only once the next character shows whether they
        // precede a quote: a\"b becomes "a\\\"b", with the count doubled plus one to escape the
        // quote.
        if (c == u'"') {
            quoted.append(backslashes * 2 + 1, u'\\');
        } else {
            quoted.append(backslashes, u'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

std::u16string commandLineText(const std::filesystem::path& program,
                               const std::vector<std::u16string>& arguments) {
    std::u16string text = quoteArgument(toUtf16(program.string()));
    for (const auto& argument : arguments) {
        text += u' ';
        text += quoteArgument(argument);
    }
    return text;
}

std::shared_ptr<Process> launchProcess(const std::filesystem::path& program,
                                       const std::vector<std::u16string>& arguments) {
    reportInformation(u"Launching process: " + toUtf16(program.string()) + u" " +
                      commandLineText(program, arguments));

    std::vector<std::string> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(program.string());
    for (const auto& argument : arguments) strings.push_back(toUtf8(argument));
    std::vector<char*> argv;
    // argv points into strings, which must stay alive until posix_spawn returns.
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    pid_t pid = 0;
    int error =
        posix_spawn(&pid, strings.front().c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (error != 0)
        return std::make_shared<SpawnedProcess>(toUtf16(std::system_category().message(error)));
    return std::make_shared<SpawnedProcess>(pid);
}

}  // namespace cw::base
