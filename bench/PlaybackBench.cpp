// Latency from AudioPlayer::play() to the first non-silent frame read back from the sink's
// monitor (an upper bound: it includes the monitor's own capture latency), and the time to
// fill the waveform overviews of 1,000 short hits, from the files and from the store.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "playback/AudioPlayer.h"
#include "playback/WaveformCache.h"
#include "playback/support/SoundServer.h"
#include "tasks/UiLoop.h"
#include "tasks/UiThread.h"

namespace {

using namespace cw::audio::testing;
using Clock = std::chrono::steady_clock;

// Reads the monitor through parec's pipe on a thread and notes when sound arrives.
class MonitorWatch {
public:
    // `exec` replaces the shell with parec, so `pclose` waits on parec itself. The test sink's
    // monitor is read as mono float32 at 48 kHz, and the reader thread starts at once.
    MonitorWatch() {
        pipe_ = ::popen(("exec parec --device=" + std::string(cw::playback::testing::SoundServer::kSink) +
                         ".monitor --format=float32le --rate=48000 --channels=1 --raw --latency-msec=1")
                            .c_str(),
                        "r");
        reader_ = std::thread([this] { read(); });
    }
    ~MonitorWatch() {
        stop_ = true;
        ::pclose(pipe_);  // parec ends on the closed pipe once more data comes
        reader_.join();
    }
    // Called before each play. `heardAt_` keeps its old value, but `heard_` being false hides it
    // from `heardAt()`.
    void arm() {
        heard_ = false;
        silentRun_ = 0;
    }
    // The time is stored as the steady clock's tick count and rebuilt here. `read()` stores
    // `heardAt_` before setting `heard_`, so a true `heard_` comes with its time.
    std::optional<Clock::time_point> heardAt() const {
        if (!heard_) return std::nullopt;
        return Clock::time_point(Clock::duration(heardAt_.load()));
    }
    // Counts consecutive samples at or below 0.01 in magnitude. At 48 kHz, 4800 samples is a tenth
    // of a second.
    bool silentFor(int samples) const { return silentRun_ >= samples; }
    bool receiving() const { return received_ > 0; }

private:
    void read() {
        float samples[64];
        while (!stop_) {
            // `fread` returns 0 at end of stream or on error, which ends the thread.
            const std::size_t count = std::fread(samples, sizeof(float), 64, pipe_);
            if (count == 0) break;
            received_ += count;
            for (std::size_t i = 0; i < count; ++i) {
                if (std::abs(samples[i]) > 0.01f) {
                    silentRun_ = 0;
                    if (!heard_) {
                        heardAt_ = Clock::now().time_since_epoch().count();
                        heard_ = true;
                    }
                } else {
                    ++silentRun_;
                }
            }
        }
    }

    FILE* pipe_ = nullptr;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> heard_{false};
    std::atomic<Clock::rep> heardAt_{0};
    std::atomic<int> silentRun_{0};
    std::atomic<std::size_t> received_{0};
};

// With manual time, only the span from just before `play()` to the first loud sample counts.
// Waiting for monitor data first keeps parec's start-up out of the measurement, and waiting for
// 4800 silent samples after `stop()` makes each iteration start from silence.
void CallToFirstSoundAtTheSink(benchmark::State& state) {
    cw::tasks::prepareUiThreadQueue();
    TestFolder folder;
    const auto sine = folder.path() / "sine.wav";
    runCommand("sox -V1 -n -r 44100 -b 16 " + quoted(sine) + " synth 0.3 sine 440 vol 0.5");
    cw::playback::testing::SoundServer server;
    if (!server.ready()) {
        state.SkipWithError("no sound server");
        return;
    }
    MonitorWatch watch;
    cw::tasks::test::runUiUntil([&] { return watch.receiving(); });
    cw::playback::AudioPlayer player;
    for (auto _ : state) {
        watch.arm();
        const auto start = Clock::now();
        player.play(sine);
        while (!watch.heardAt()) std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(*watch.heardAt() - start).count());
        player.stop();
        cw::tasks::test::runUiUntil([&] { return watch.silentFor(4800); });
    }
}
BENCHMARK(CallToFirstSoundAtTheSink)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// 1,000 hits of a quarter of a second (mono, 16 bits, 44.1 kHz), made once.
const std::vector<std::filesystem::path>& hits(const TestFolder& folder) {
    // Filled once. Later calls return the same paths whatever folder they pass, so the caller
    // keeps one static folder.
    static std::vector<std::filesystem::path> paths;
    if (!paths.empty()) return paths;
    for (int hit = 0; hit < 1000; ++hit) {
        ByteWriter samples;
        // 11025 samples is a quarter second at 44.1 kHz. The envelope decays with a 2000-sample
        // time constant, and each hit raises the frequency by 1e-4 radians per sample, so no two
        // files match. The peak of 20000 fits in 16 bits.
        for (int i = 0; i < 11025; ++i)
            samples.u16(std::uint16_t(std::int16_t(20000.0 * std::exp(-i / 2000.0) *
                                                   std::sin(i * (0.05 + hit * 1e-4)))));
        paths.push_back(folder.write("hit" + std::to_string(hit) + ".wav",
                                     wavFile(wavFormat(1, 1, 44100, 16), samples.result())));
    }
    return paths;
}

// Requests every overview, then runs the UI loop until the first and last are found and the
// decoded and stored counts together reach the number of paths.
void fillAll(cw::playback::WaveformCache& cache, const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths) cache.request(path);
    cw::tasks::test::runUiUntil([&] { return cache.find(paths.front()) && cache.find(paths.back()) &&
                                             cache.decodedCount() + cache.storedCount() == paths.size(); });
}

void FillOverviewsOf1000Hits(benchmark::State& state) {
    cw::tasks::prepareUiThreadQueue();
    static TestFolder folder;
    const auto& paths = hits(folder);
    const bool fromStore = state.range(0) != 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // From the store, every iteration uses `store0`, filled once untimed by a warm cache, so
        // the timed cache only reads. Otherwise `round` is pre-incremented to give `store1`,
        // `store2` and so on, a fresh empty store that forces every overview to be decoded.
        const auto store = folder.path() / ("store" + std::to_string(fromStore ? 0 : ++round));
        if (fromStore && !std::filesystem::exists(store)) {
            cw::playback::WaveformCache warm(store);
            fillAll(warm, paths);
        }
        state.ResumeTiming();
        cw::playback::WaveformCache cache(store);
        fillAll(cache, paths);
    }
}
BENCHMARK(FillOverviewsOf1000Hits)->Arg(0)->Arg(1)->ArgNames({"fromStore"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
