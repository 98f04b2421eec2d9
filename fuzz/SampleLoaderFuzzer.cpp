// Runs the sample loader over arbitrary bytes, once for the information only and once in
// full, and reads every decoded sample so that out-of-bounds buffers show up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/SampleLoader.h"

namespace {

void load(const std::uint8_t* data, std::size_t size, bool infoOnly) {
    cw::audio::SampleLoader loader{std::filesystem::path()};
    loader.setData(std::vector<std::uint8_t>(data, data + size));
    loader.setInfoOnly(infoOnly);
    loader.runToCompletion();
    volatile float sum = 0.0f;
    for (float sample : loader.buffer().samples()) sum = sum + sample;
    volatile std::int32_t frameSize = loader.wavetableFrameSize();
    (void)frameSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    load(data, size, true);
    load(data, size, false);
    return 0;
}
