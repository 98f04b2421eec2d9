/*
 * Builds the short texts shown for an audio item from its SampleInfo. A sample gets duration,
 * rate, depth and channels; a wavetable gets its frame count and depth, with the parts joined by
 * ", ".
 */
#include "controller/ItemDescription.h"

#include "base/TextConversion.h"
#include "controller/QuantityFormat.h"

namespace cw::controller {
namespace {

std::u16string number(std::int64_t value) {
    return base::toUtf16(std::to_string(value));
}

std::u16string channelsText(std::int32_t channels) {
    if (channels == 1) return u"Mono";
    if (channels == 2) return u"Stereo";
    // Any count other than 1 or 2, zero included, is written as a number, as "6 Channels".
    return number(channels) + u" Channels";
}

}  // namespace

std::u16string sampleDescription(const audio::SampleInfo& info) {
    // For example, 66150 frames at 44100 Hz give 1.5, shown as "1.50 s". Milliseconds are allowed
    // here, so 0.25 gives "250 ms". A zero rate gives a non-finite value, which formatQuantity
    // writes as "N/A".
    const float seconds = float(info.frames) / info.sampleRate;
    return formatQuantity(seconds, u"s", true, false) + u", " +
           formatQuantity(info.sampleRate, u"Hz", false, true) + u", " +
           number(info.bitsPerSample) + u"-bit, " + channelsText(info.channels);
}

std::u16string wavetableDescription(const audio::SampleInfo& info, std::int32_t frameSize) {
    // A size of zero or less gives 0 frames instead of a division by zero. Integer division drops
    // a partial last frame, so 1000 frames of size 256 give 3.
    const std::int64_t tableFrames = frameSize > 0 ? info.frames / frameSize : 0;
    return number(tableFrames) + u" frames, " + number(info.bitsPerSample) + u"-bit";
}

}  // namespace cw::controller
