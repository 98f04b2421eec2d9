/*
 * Starts a program with posix_spawnp and stops it. The constructor builds argv and an environment
 * made of the given entries followed by the process's own. It sends standard output and error to
 * one file and records the child's pid. end sends SIGTERM and waits for the child to exit. A
 * failed spawn leaves pid_ at -1, which started reports and end skips.
 */
#include "playback/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cw::playback::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::filesystem::path& output,
                           const std::vector<std::string>& environment) {
    // The given entries come first and the inherited ones after them; a name present in both
    // appears twice.
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> argv;
    // argv and envp point into the strings of arguments and variables, which stay alive until
    // posix_spawnp returns.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens output as fd 1 in the child, truncated. The dup2 after it points fd 2 at the same
    // file, so the two actions must run in this order.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // On failure pid_ is forced to -1, so started() reports false.
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { end(); }

void ChildProcess::end() {
    // A child that never started, or has already ended, needs no signal or wait.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Reset so that a second call, such as the destructor after an explicit end, does nothing.
    pid_ = -1;
}

}  // namespace cw::playback::testing
