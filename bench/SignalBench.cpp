/*
 * Measures one emission of an int signal to 1, 10 or 1000 lambda connections that each add to a
 * sum, with and without a tracked owner. Items processed are the callbacks run per emission.
 */
#include "base/Signal.h"

#include <benchmark/benchmark.h>

namespace {

// One emission to N plain connections, and to N connections with a tracked owner.
void emitToConnections(benchmark::State& state, bool tracked) {
    cw::base::Signal<int> signal;
    // The owner lives for the whole function, so it outlasts every emission.
    auto owner = std::make_shared<int>(0);
    long sum = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (tracked)
            signal.connect([&sum](int v) { sum += v; }, owner);
        else
            signal.connect([&sum](int v) { sum += v; });
    }
    for (auto _ : state) {
        signal.emitFrom(cw::base::kProgramSource, 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EmitPlain(benchmark::State& state) { emitToConnections(state, false); }
void BM_EmitTracked(benchmark::State& state) { emitToConnections(state, true); }

}  // namespace

BENCHMARK(BM_EmitPlain)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_EmitTracked)->Arg(1)->Arg(10)->Arg(1000);
