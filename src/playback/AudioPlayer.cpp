/*
 * Runs playback on a worker thread that owns the sound-server connection. play() and stop() leave
 * only the latest request in command_ and wake that thread. Its run() loop takes the request,
 * starts or ends a PlaybackSource, pushes the frames into the output stream and turns the loop.
 * Results travel back as Event records queued under mutex_: post() asks notifier_ for a callback,
 * and deliverEvents() turns the events into playingChanged and failed signals. The source, its
 * pending frames and the stream are touched only by the worker thread.
 */
#include "playback/AudioPlayer.h"

#include <algorithm>

#include "base/TextConversion.h"

namespace cw::playback {

AudioPlayer::AudioPlayer() {
    // Connected before the thread starts, so an event posted by the first start() already has a
    // receiver.
    notifier_.signal().connect([this](tasks::ThreadCallback&) { deliverEvents(); });
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

AudioPlayer::~AudioPlayer() {
    // A stop request alone would not end a poll that waits on the sound server; the wake-up makes
    // iterate() return so the loop sees the request.
    thread_.request_stop();
    output_.wakeUp();
    thread_.join();
}

void AudioPlayer::play(std::filesystem::path source) {
    {
        std::lock_guard lock(mutex_);
        // A newer request overwrites one not yet taken: play(A) followed at once by play(B) may
        // play only B.
        command_ = Command{std::move(source)};
    }
    output_.wakeUp();
}

void AudioPlayer::stop() {
    {
        std::lock_guard lock(mutex_);
        command_ = Command{};
    }
    output_.wakeUp();
}

void AudioPlayer::run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        if (auto command = takeCommand()) {
            // A replaced file is not announced as ended: the next event names its successor.
            if (source_) finish({}, !command->play);
            if (command->play) start(*command->play, stop);
        }
        if (source_) feed();
        output_.iterate();
    }
    output_.closeStream();
}

std::optional<AudioPlayer::Command> AudioPlayer::takeCommand() {
    std::lock_guard lock(mutex_);
    return std::exchange(command_, std::nullopt);
}

void AudioPlayer::start(const std::filesystem::path& path, const std::stop_token& stop) {
    // The wait for the connection gives up as soon as the player is being destroyed.
    const std::string reason = output_.connect([&] { return !stop.stop_requested(); });
    if (!reason.empty()) {
        post({{}, u"No sound output available: " + base::toUtf16(reason)});
        return;
    }
    try {
        source_ = std::make_unique<PlaybackSource>(path, output_.outputRate());
    } catch (const audio::SampleReadError& error) {
        post({{}, base::toUtf16(error.what())});
        return;
    }
    if (const std::string failure = output_.openStream(); !failure.empty()) {
        source_.reset();
        post({{}, u"No sound output available: " + base::toUtf16(failure)});
        return;
    }
    // A new file starts with no pending samples and a source not yet ended.
    pending_.clear();
    pendingAt_ = 0;
    sourceEnded_ = false;
    post({path, {}});
}

void AudioPlayer::feed() {
    if (const std::string failure = output_.failure(); !failure.empty()) {
        finish(u"No sound output available: " + base::toUtf16(failure));
        return;
    }
    // Each stereo float frame takes 8 bytes, so 4096 writable bytes are 512 frames.
    std::size_t writable = output_.writableBytes() / (2 * sizeof(float));  // in frames
    while (writable > 0) {
        // All pending samples are written: fetch the next block unless the source has ended;
        // `continue` re-checks the fresh block, which may be empty.
        if (pendingAt_ == pending_.size()) {
            pending_.clear();
            pendingAt_ = 0;
            if (sourceEnded_) break;
            try {
                sourceEnded_ = !source_->next(pending_);
            } catch (const audio::SampleReadError& error) {
                finish(base::toUtf16(error.what()));
                return;
            }
            continue;
        }
        // With 512 writable frames and 2048 unwritten floats (1024 frames), 512 frames are written
        // and pendingAt_ advances by 1024 floats.
        const std::size_t frames = std::min(writable, (pending_.size() - pendingAt_) / 2);
        output_.write(&pending_[pendingAt_], frames * 2 * sizeof(float));
        pendingAt_ += frames * 2;
        writable -= frames;
    }
    // Only once the source has ended and every fetched sample is written does the stream play out
    // its rest; the file ends when that drain has finished, which is seen on a later turn of
    // run().
    if (!sourceEnded_ || pendingAt_ != pending_.size()) return;
    if (!output_.draining()) {
        output_.drain();
    } else if (output_.drained()) {
        finish();
    }
}

void AudioPlayer::finish(std::u16string failure, bool announce) {
    // Closing drops what the stream still holds, so a stop or a replacement is heard at once.
    output_.closeStream();
    source_.reset();
    pending_ = {};
    if (announce) post({{}, std::move(failure)});
}

void AudioPlayer::post(Event event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    notifier_.requestCallback();
}

void AudioPlayer::deliverEvents() {
    std::vector<Event> events;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock and emitting after it lets slots call play() or stop(), which
        // take the same mutex, without deadlock.
        events.swap(events_);
    }
    for (const Event& event : events) {
        // Failure events carry an empty path, so a failure while a file plays also reports that
        // nothing plays.
        if (event.playing != playing_) {
            playing_ = event.playing;
            playingChanged_.emit();
        }
        if (!event.failure.empty()) failed_.emit(event.failure);
    }
}

}  // namespace cw::playback
