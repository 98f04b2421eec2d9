// Adding a folder of small WAV files (bench_controller): classification and description share
// one header read per file; everything should grow in step with the number of files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/CratewrightController.h"
#include "model/CratewrightModel.h"
#include "support/SampleFolder.h"

namespace {

namespace fs = std::filesystem;

using Content = cw::bench::SampleFolder;

// Made once per count and removed at exit.
const Content& content(int count) {
    static std::map<int, std::unique_ptr<Content>> made;
    auto& entry = made[count];
    if (!entry) entry = std::make_unique<Content>(count, 100);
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
