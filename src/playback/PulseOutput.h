#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_mainloop;
struct pa_operation;
struct pa_stream;

namespace cw::playback {

// One connection to the sound server through libpulse's own main loop, driven by the thread
// that owns it: that thread connects, plays one stream at a time and iterates the loop. Only
// wakeUp() may be called from other threads.
class PulseOutput {
public:
    PulseOutput();
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Any thread: makes a blocked iterate() return.
    void wakeUp();
    // Waits for the next event or wakeUp() and handles it.
    void iterate();

    // Connects when not connected; the empty string on success, else the reason.
    // `keepWaiting` is asked between iterations while the connection is being made.
    std::string connect(const std::function<bool()>& keepWaiting);
    // The sample rate of the default sink, known once connected.
    double outputRate() const { return outputRate_; }

    // Starts a stereo float stream at outputRate(); the empty string on success.
    std::string openStream();
    // Drops the stream at once, with what it still holds.
    void closeStream();
    bool hasStream() const { return stream_ != nullptr; }
    // Bytes the stream takes now (0 until it is ready).
    std::size_t writableBytes() const;
    void write(const float* frames, std::size_t bytes);
    // Asks for the stream to play out what it holds; drained() tells when it has.
    void drain();
    bool draining() const { return drain_ != nullptr; }
    bool drained() const;
    // The stream or the connection broke; the reason, else empty.
    std::string failure() const;

private:
    void disconnect();
    std::string queryOutputRate(const std::function<bool()>& keepWaiting);
    bool waitFor(pa_operation* operation, const std::function<bool()>& keepWaiting);

    pa_mainloop* mainloop_ = nullptr;
    // Set by wakeUp() until the next iterate() has seen it.
    std::atomic<bool> wakeRequested_{false};
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    double outputRate_ = 44100.0;
};

}  // namespace cw::playback
