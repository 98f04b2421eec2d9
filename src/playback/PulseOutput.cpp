/*
 * Wraps a libpulse main loop, context and playback stream for the thread that owns them. connect()
 * creates the context and turns the loop until it is ready. queryOutputRate() then asks for the
 * default sink's rate through waitFor(). openStream() opens a stereo float stream at that rate;
 * the caller fills it with writableBytes() and write() and ends it with drain() or closeStream().
 * iterate() makes every asynchronous step progress, and wakeUp() is the only entry from other
 * threads.
 */
#include "playback/PulseOutput.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <string_view>

namespace cw::playback {

namespace {

// The stream's target buffer in microseconds; openStream() turns it into bytes.
constexpr pa_usec_t kTargetLatencyUs = 40'000;

std::string contextError(pa_context* context) {
    return pa_strerror(pa_context_errno(context));
}

struct SinkQuery {
    std::string defaultSink;
    double rate = 0.0;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userdata) {
    if (info && info->default_sink_name)
        static_cast<SinkQuery*>(userdata)->defaultSink = info->default_sink_name;
}

void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    if (eol == 0 && info) static_cast<SinkQuery*>(userdata)->rate = info->sample_spec.rate;
}

}  // namespace

PulseOutput::PulseOutput() : mainloop_(pa_mainloop_new()) {}

PulseOutput::~PulseOutput() {
    disconnect();
    // The context and stream are released first, while the loop they belong to still exists.
    pa_mainloop_free(mainloop_);
}

void PulseOutput::wakeUp() {
    wakeRequested_ = true;
    pa_mainloop_wakeup(mainloop_);
}

void PulseOutput::iterate() {
    if (pa_mainloop_prepare(mainloop_, -1) < 0) return;
    // Preparing drains the loop's wake-up pipe, so a wake-up that came after the caller last
    // looked at its commands but before this would be lost, and the poll would sleep for good
    // (a stop or a Space press unheard): one asked for since the last turn is made again.
    if (wakeRequested_.exchange(false)) pa_mainloop_wakeup(mainloop_);
    if (pa_mainloop_poll(mainloop_) < 0) return;
    pa_mainloop_dispatch(mainloop_);
}

std::string PulseOutput::connect(const std::function<bool()>& keepWaiting) {
    // An existing ready connection is reused; anything else is torn down and made anew.
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) return {};
    disconnect();
    context_ = pa_context_new(pa_mainloop_get_api(mainloop_), "Cratewright");
    if (!context_) return "the sound library could not start";
    // PA_CONTEXT_NOAUTOSPAWN starts no server when none runs, so that case fails with the
    // library's reason.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        std::string reason = contextError(context_);
        disconnect();
        return reason;
    }
    // Waiting ends when the context is ready, when it fails or terminates, or when keepWaiting()
    // gives up; the last two report the library's current error.
    while (keepWaiting()) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) return queryOutputRate(keepWaiting);
        if (!PA_CONTEXT_IS_GOOD(state)) break;
        iterate();
    }
    std::string reason = contextError(context_);
    disconnect();
    return reason;
}

std::string PulseOutput::queryOutputRate(const std::function<bool()>& keepWaiting) {
    SinkQuery query;
    // Takes two round trips: the server info names the default sink, and that sink's own info
    // gives the rate.
    if (!waitFor(pa_context_get_server_info(context_, onServerInfo, &query), keepWaiting))
        return contextError(context_);
    if (!query.defaultSink.empty() &&
        !waitFor(pa_context_get_sink_info_by_name(context_, query.defaultSink.c_str(),
                                                  onSinkInfo, &query),
                 keepWaiting))
        return contextError(context_);
    // No default sink, or a sink without a rate, leaves query.rate at 0 and gives this reason;
    // outputRate_ keeps its earlier value.
    if (query.rate <= 0.0) return "the sound server has no output";
    outputRate_ = query.rate;
    return {};
}

bool PulseOutput::waitFor(pa_operation* operation, const std::function<bool()>& keepWaiting) {
    // A request libpulse could not issue counts as failed; callers then report the context's
    // error.
    if (!operation) return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && keepWaiting() &&
           PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        iterate();
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    // The operation is released whether it finished, failed or was abandoned.
    pa_operation_unref(operation);
    return done;
}

std::string PulseOutput::openStream() {
    // Any previous stream and its drain go first, so only one stream exists at a time.
    closeStream();
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, std::uint32_t(outputRate_), 2};
    stream_ = pa_stream_new(context_, "Audition", &spec, nullptr);
    if (!stream_) return contextError(context_);
    pa_buffer_attr attributes;
    attributes.maxlength = std::uint32_t(-1);
    // At 48000 Hz, 40 ms is 1920 frames of 8 bytes, or 15360 bytes; the all-ones fields leave the
    // other sizes to the server.
    attributes.tlength = std::uint32_t(pa_usec_to_bytes(kTargetLatencyUs, &spec));
    attributes.prebuf = std::uint32_t(-1);
    attributes.minreq = std::uint32_t(-1);
    attributes.fragsize = std::uint32_t(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY,
                                   nullptr, nullptr) < 0) {
        std::string reason = contextError(context_);
        closeStream();
        return reason;
    }
    return {};
}

void PulseOutput::closeStream() {
    // A pending drain is cancelled and released before its stream goes away.
    if (drain_) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
    if (!stream_) return;
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

std::size_t PulseOutput::writableBytes() const {
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return 0;
    const std::size_t size = pa_stream_writable_size(stream_);
    // pa_stream_writable_size() reports an error as (size_t)-1, which is treated as nothing
    // writable.
    return size == std::size_t(-1) ? 0 : size;
}

void PulseOutput::write(const float* frames, std::size_t bytes) {
    pa_stream_write(stream_, frames, bytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseOutput::drain() {
    // A second call while a drain runs does nothing.
    if (stream_ && !drain_) drain_ = pa_stream_drain(stream_, nullptr, nullptr);
}

bool PulseOutput::drained() const {
    // A drain that is done or cancelled counts as drained; with no drain the answer is false.
    return drain_ && pa_operation_get_state(drain_) != PA_OPERATION_RUNNING;
}

std::string PulseOutput::failure() const {
    if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        return context_ ? contextError(context_) : std::string("not connected");
    if (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)))
        return contextError(context_);
    return {};
}

void PulseOutput::disconnect() {
    closeStream();
    if (!context_) return;
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

}  // namespace cw::playback
