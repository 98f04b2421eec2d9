// Decoding a 60-second stereo 24-bit file as WAV, AIFF and FLAC with SampleLoader, measured
// in bytes of source per second, beside reading the same file into memory and nothing else.
// The files are made once with sox and flac in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/SampleLoader.h"
#include "base/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Holds the three benchmark files in one temporary folder. The members are initialised in
// declaration order, so `folder` exists before the three paths are built from it.
struct BenchFiles {
    cw::testing::TemporaryFolder folder;
    fs::path wav = folder / "source.wav";
    fs::path aiff = folder / "source.aiff";
    fs::path flac = folder / "source.flac";

    // The WAV file is made first because the AIFF and FLAC files are converted from it. Any
    // failing command throws, so the first call to `files()` fails instead of timing missing
    // files.
    BenchFiles() {
        run("sox -V1 -D -n -r 44100 -c 2 -b 24 '" + wav.string() +
            "' synth 60 pinknoise pinknoise vol 0.5");
        run("sox -V1 -D '" + wav.string() + "' '" + aiff.string() + "'");
        run("flac -s -f -o '" + flac.string() + "' '" + wav.string() + "' 2>/dev/null");
    }

    // A nonzero status from `std::system` throws with the command text attached. That status
    // includes the shell's own failure to run the tool.
    static void run(const std::string& command) {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }
};

// A function-local static, so the files are made on the first call only, and the folder lasts
// until the program exits.
const BenchFiles& files() {
    static const BenchFiles instance;
    return instance;
}

// 0 selects WAV, 1 selects AIFF, and any other value selects FLAC, matching `nameOf` and the
// `DenseRange(0, 2)` arguments.
const fs::path& fileFor(int format) {
    switch (format) {
        case 0:
            return files().wav;
        case 1:
            return files().aiff;
        default:
            return files().flac;
    }
}

const char* nameOf(int format) {
    return format == 0 ? "wav" : format == 1 ? "aiff" : "flac";
}

// Each iteration builds a fresh loader and decodes the whole file, so opening and parsing are
// timed with the decoding.
void BM_Decode(benchmark::State& state) {
    const fs::path& path = fileFor(int(state.range(0)));
    state.SetLabel(nameOf(int(state.range(0))));
    for (auto _ : state) {
        cw::audio::SampleLoader loader(path);
        loader.runToCompletion();
        if (loader.status() != cw::tasks::TaskStatus::Done) state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(loader.buffer().samples().data());
    }
    // Throughput counts bytes of the source file, not decoded samples. The same audio in the
    // smaller FLAC file therefore reports fewer bytes per second.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(path)));
}

// The buffer is allocated once outside the loop, so only opening the stream and reading are timed.
// This is the baseline for the decode runs.
void BM_ReadOnly(benchmark::State& state) {
    const fs::path& path = fileFor(int(state.range(0)));
    state.SetLabel(nameOf(int(state.range(0))));
    const auto size = std::size_t(fs::file_size(path));
    std::vector<char> bytes(size);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        in.read(bytes.data(), std::streamsize(size));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

// Registers arguments 0, 1 and 2, giving one run for each format.
BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
