/*
 * Runs a private PulseAudio daemon for playback tests and records what reaches its null sink.
 * SoundServer creates folders under its temporary folder and sets PULSE_SERVER and PULSE_COOKIE in
 * this process. It then starts the daemon as a ChildProcess, which inherits those variables, and
 * polls pactl until the daemon answers. MonitorRecording runs parec against the sink's monitor
 * into a raw float file, which finish reads back after parec has ended. Both wait with the same
 * ten-second polling loop.
 */
#include "playback/support/SoundServer.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace cw::playback::testing {

namespace {

// Polls `done` until it holds; false when ten seconds pass first.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // done is checked before the deadline, so a condition that already holds returns at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Runs a shell command and returns everything it wrote to standard output, or an empty string if
// popen fails.
std::string commandOutput(const std::string& commandLine) {
    std::string text;
    // Reads in 256-byte pieces until fread returns 0 at end of output.
    if (FILE* pipe = ::popen(commandLine.c_str(), "r")) {
        char buffer[256];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, count);
        ::pclose(pipe);
    }
    return text;
}

}  // namespace

SoundServer::SoundServer(int rate) {
    const std::filesystem::path root = folder_.path();
    for (const char* name : {"home", "runtime", "state", "config"})
        std::filesystem::create_directories(root / name);
    // The daemon's module and PULSE_SERVER share this socket path, so pactl, parec and the code
    // under test all reach this daemon.
    const std::string socket = (root / "native").string();
    ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    // Clients make a cookie when they find none: keep it out of the user's folders.
    ::setenv("PULSE_COOKIE", (root / "cookie").c_str(), 1);
    // Each -L loads one module: a null sink named kSink at `rate`, and a Unix socket with
    // anonymous access. The extra environment keeps the daemon's home, runtime, state and config
    // inside the temporary folder.
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
            "--log-target=stderr",
            "-L", "module-null-sink sink_name=" + std::string(kSink) + " rate=" + std::to_string(rate),
            "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
        root / "daemon.log",
        std::vector<std::string>{"HOME=" + (root / "home").string(),
                                 "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
                                 "PULSE_RUNTIME_PATH=" + (root / "runtime").string(),
                                 "PULSE_STATE_PATH=" + (root / "state").string(),
                                 "XDG_CONFIG_HOME=" + (root / "config").string()});
    // ready_ is set only if the spawn worked and pactl info succeeds within ten seconds. pactl
    // finds the daemon through PULSE_SERVER set above.
    ready_ = daemon_->started() &&
             waitUntil([] { return ::system("pactl info >/dev/null 2>&1") == 0; });
}

SoundServer::~SoundServer() {
    // The daemon is stopped and waited for before the variables are removed.
    daemon_.reset();
    ::unsetenv("PULSE_SERVER");
    ::unsetenv("PULSE_COOKIE");
}

std::string SoundServer::log() const {
    std::ifstream in(folder_.path() / "daemon.log");
    return {std::istreambuf_iterator<char>(in), {}};
}

// pactl prints one line per stream. Empty output, as when pactl fails, counts as 0.
int SoundServer::recordingStreams() const {
    const std::string list = commandOutput("pactl list short source-outputs 2>/dev/null");
    return int(std::count(list.begin(), list.end(), '\n'));
}

// parec's raw samples reach `file` through ChildProcess's output redirection. file_ keeps the path
// for reading it back.
MonitorRecording::MonitorRecording(const std::filesystem::path& file, int rate)
    : file_(file),
      parec_({"parec", "--device=" + std::string(SoundServer::kSink) + ".monitor",
              "--format=float32le", "--rate=" + std::to_string(rate), "--channels=1", "--raw",
              "--latency-msec=10"},
             file) {}

bool MonitorRecording::waitUntilRecording(const SoundServer& server) const {
    return waitUntil([&] { return server.recordingStreams() > 0; });
}

std::size_t MonitorRecording::recordedFrames() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    // A missing file counts as 0 frames, and the division drops any partial trailing float.
    return error ? 0 : std::size_t(size / sizeof(float));
}

std::vector<float> MonitorRecording::finish() {
    // parec is ended first so that the file is no longer being written while it is read.
    parec_.end();
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    // Only whole floats are copied, so any partial trailing bytes are dropped. memcpy moves the
    // bytes into the float vector without reading floats out of a char buffer.
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace cw::playback::testing
