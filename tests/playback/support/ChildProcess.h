#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cw::playback::testing {

// A program the test starts (searched in PATH, no shell) with its standard output and error
// going to `output`, and `environment` ("NAME=value") added to the test's own. Ended with
// SIGTERM and waited for when the object goes.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Ends the process and waits for it.
    void end();

private:
    pid_t pid_ = -1;
};

}  // namespace cw::playback::testing
