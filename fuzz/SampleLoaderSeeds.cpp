// Writes seed files for fuzz_sample_loader into the folder given: the structures the sample
// reader tests build (WAV, AIFF/AIFC, wavetable, with ID3, smpl, vQxS and extra chunks).
#include <filesystem>
#include <iostream>
#include <string>

#include "audio/SampleMetaData.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"

using namespace cw::audio::testing;

namespace {

void save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    writeFileBytes(folder / name, bytes);
}

// Writes count 16-bit values i*1237, truncated to 16 bits, in the chosen byte order; e.g. i=53
// gives 65561, stored as 25. For 32 values that is 64 bytes.
Bytes samples(std::size_t count, bool bigEndian) {
    ByteWriter writer(bigEndian);
    for (std::size_t i = 0; i < count; ++i) writer.u16(std::uint16_t(i * 1237));
    return writer.result();
}

// Serialises metadata with a fractional root key and loop mode 1, then copies it into the Bytes
// type the chunk writer takes.
Bytes vqxs() {
    cw::audio::SampleMetaData meta;
    meta.rootKey = 60.5;
    meta.loopMode = 1;
    const auto bytes = meta.toVqxs();
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_sample_loader_seeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Creating the folder first lets a new folder be named.
    std::filesystem::create_directories(folder);

    save(folder, "pcm16.wav", wavFile(wavFormat(1, 2, 44100, 16), samples(32, false)));
    // The float seed reuses the same 64 integer sample bytes as its data.
    save(folder, "float32.wav", wavFile(wavFormat(3, 1, 44100, 32), samples(32, false)));
    save(folder, "extensible.wav", wavFile(wavExtensibleFormat(1, 2, 48000, 24), samples(30, false)));
    // The metadata chunks sit between fmt and data, and the data chunk has an odd length of five
    // bytes.
    save(folder, "metadata.wav",
         ChunkWriter()
             .chunk("fmt ", wavFormat(1, 1, 44100, 8))
             .chunk("ID3 ", id3Tag(4, 3, {'A', 'r', 't'}, 0x40))
             .chunk("smpl", smplData(60, 1 << 30, 1, 2, 10))
             .chunk("vQxS", vqxs())
             .chunk("clm ", ByteWriter().text("<!>16 ").result())
             .chunk("data", {0x80, 0x00, 0xFF, 0x7F, 0x81})
             .container("WAVE"));
    save(folder, "pcm16.aiff",
         ChunkWriter(true)
             .chunk("COMM", aiffCommon(2, 16, 16, 44100))
             .chunk("ID3 ", id3Tag(2, 1, {0xFF, 0xFE, 'A', 0}))
             .chunk("SSND", aiffSoundData(samples(32, true)))
             .container("AIFF"));
    // This seed puts little-endian samples inside the same big-endian container the other AIFF
    // seeds use.
    save(folder, "sowt.aifc",
         ChunkWriter(true)
             .chunk("COMM", aiffCommon(1, 32, 16, 22050, "sowt"))
             .chunk("vQxS", vqxs())
             .chunk("SSND", aiffSoundData(samples(32, false)))
             .container("AIFC"));
    save(folder, "fl64.aifc",
         ChunkWriter(true)
             .chunk("COMM", aiffCommon(1, 8, 64, 96000, "fl64"))
             .chunk("SSND", aiffSoundData(samples(32, true)))
             .container("AIFC"));
    // 2048 floats ramp from 0 to 63/64 and repeat, giving 32 ramps and 8192 data bytes; the fmt
    // chunk holds only a single 32-bit 1.
    ByteWriter cycle;
    for (int i = 0; i < 2048; ++i) cycle.f32(float(i % 64) / 64.0f);
    save(folder, "cycle.wt",
         wavetableFile(ChunkWriter().chunk("fmt ", ByteWriter().i32(1).result()).chunk("data", cycle.result())));
    return 0;
}
