// Adding a folder of small WAV files (bench_controller): classification and description share
// one header read per file; everything should grow in step with the number of files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/TemporaryFolder.h"
#include "controller/CratewrightController.h"
#include "model/CratewrightModel.h"

namespace {

namespace fs = std::filesystem;

void put16(std::string& out, std::uint16_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, std::uint16_t(value & 0xFFFF));
    put16(out, std::uint16_t(value >> 16));
}

// A mono 16-bit WAV of 100 silent frames.
std::string smallWav() {
    const std::uint32_t dataSize = 200;
    std::string wav = "RIFF";
    put32(wav, 36 + dataSize);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, 44100);
    put32(wav, 88200);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, dataSize);
    wav.append(dataSize, '\0');
    return wav;
}

// A folder below the temporary folder with `count` WAV files, 100 to a subfolder, and a
// plug-in catalogue beside it; made once per count and removed at exit.
class Content {
public:
    explicit Content(int count) {
        fs::create_directories(dataFolder());
        std::ofstream(dataFolder() / "index.json")
            << R"({"plugins": [{"id": "g", "fileName": "G", "displayName": "Glintfield",)"
            << R"( "presetExtension": "glintfield"}]})";
        const std::string wav = smallWav();
        for (int i = 0; i < count; ++i) {
            const fs::path folder = samples() / ("Folder " + std::to_string(i / 100));
            if (i % 100 == 0) fs::create_directories(folder);
            std::ofstream(folder / ("sample " + std::to_string(i) + ".wav"), std::ios::binary)
                << wav;
        }
    }

    fs::path dataFolder() const { return root_ / "data"; }
    fs::path samples() const { return root_ / "samples"; }

private:
    cw::testing::TemporaryFolder root_;
};

const Content& content(int count) {
    static std::map<int, std::unique_ptr<Content>> made;
    auto& entry = made[count];
    if (!entry) entry = std::make_unique<Content>(count);
    return *entry;
}

void AddFolderOfWavFiles(benchmark::State& state) {
    const Content& files = content(int(state.range(0)));
    auto model = cw::model::CratewrightModel::create();
    cw::controller::CratewrightController controller(files.dataFolder(), model, files.dataFolder());
    for (auto _ : state) {
        state.PauseTiming();
        model->setItems({});
        state.ResumeTiming();
        controller.addPath(files.samples());
        benchmark::DoNotOptimize(model->items().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["items"] = double(model->items().size());
}
BENCHMARK(AddFolderOfWavFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
