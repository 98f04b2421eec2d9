#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Signal.h"
#include "playback/PlaybackSource.h"
#include "playback/PulseOutput.h"
#include "tasks/ThreadCallback.h"

namespace cw::playback {

// Plays sample files on the desktop's sound server, one at a time, from a thread of its own:
// play() and stop() return at once, and what happens is told on the user-interface thread.
// Playing another file replaces the one playing. Create, use and destroy it on the
// user-interface thread.
class AudioPlayer {
public:
    AudioPlayer();
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void play(std::filesystem::path source);
    void stop();

    // The file playing as last told on the user-interface thread; empty when none.
    const std::filesystem::path& playing() const { return playing_; }

    // The file that plays changed (playing() holds the new one).
    base::Signal<>& playingChanged() { return playingChanged_; }
    // A file could not be played: "No sound output available: REASON" without a sound
    // server, else what keeps the source from being read.
    base::Signal<const std::u16string&>& failed() { return failed_; }

private:
    struct Command {
        std::optional<std::filesystem::path> play;  // empty: stop
    };
    struct Event {
        std::filesystem::path playing;
        std::u16string failure;
    };

    // Output thread.
    void run(std::stop_token stop);
    std::optional<Command> takeCommand();
    void start(const std::filesystem::path& path, const std::stop_token& stop);
    void feed();
    void finish(std::u16string failure = {}, bool announce = true);
    void post(Event event);
    void deliverEvents();

    PulseOutput output_;
    std::mutex mutex_;
    std::optional<Command> command_;  // the latest request, under mutex_
    std::vector<Event> events_;       // for the user-interface thread, under mutex_

    // Output thread only.
    std::unique_ptr<PlaybackSource> source_;
    std::vector<float> pending_;
    std::size_t pendingAt_ = 0;
    bool sourceEnded_ = false;

    // User-interface thread.
    std::filesystem::path playing_;
    base::Signal<> playingChanged_;
    base::Signal<const std::u16string&> failed_;
    tasks::ThreadCallback notifier_;
    std::jthread thread_;
};

}  // namespace cw::playback
