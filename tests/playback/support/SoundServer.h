#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/TemporaryFolder.h"
#include "playback/support/ChildProcess.h"

namespace cw::playback::testing {

// A PulseAudio daemon of the test's own, private to it (its runtime, state and home folders
// lie in a temporary folder), with one null sink of `rate` Hz as the default output. It works
// as root too. While it lives, PULSE_SERVER points this process and its children at it.
class SoundServer {
public:
    static constexpr const char* kSink = "cwtest";

    explicit SoundServer(int rate = 48000);
    ~SoundServer();

    // True once the daemon answers.
    bool ready() const { return ready_; }
    // What the daemon said, for a failing test's message.
    std::string log() const;
    // Number of streams recording from the sink's monitor.
    int recordingStreams() const;

private:
    cw::testing::TemporaryFolder folder_;
    std::unique_ptr<ChildProcess> daemon_;
    bool ready_ = false;
};

// Records the sink's monitor (mono float32 at `rate`) with parec into a file.
class MonitorRecording {
public:
    MonitorRecording(const std::filesystem::path& file, int rate);
    // Waits until the recording stream is connected; false after ten seconds.
    bool waitUntilRecording(const SoundServer& server) const;
    std::size_t recordedFrames() const;
    // Ends the recording and gives its samples.
    std::vector<float> finish();

private:
    std::filesystem::path file_;
    ChildProcess parec_;
};

}  // namespace cw::playback::testing
