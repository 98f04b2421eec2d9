// Laying out and painting 10,000 labels of file-name length, a list view's worth of rows: the
// first layout and paint of all of them, and the relayout and repaint after one label's text
// changed (which must lay out that label alone).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/TextConversion.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"
#include "ui/text/Label.h"

namespace {

using namespace cw;

constexpr int kLabels = 10000;
constexpr int kColumns = 8;
constexpr int kRows = 60;

std::u16string fileName(int i) {
    static const char* const stems[] = {"Kick_Acoustic", "Snare Rimshot", "HiHat_Closed",
                                        "Pad Warm Strings", "Bass_Sub_Growl", "Vox Chop"};
    static const char* const extensions[] = {".wav", ".flac", ".aif", ".wt"};
    return base::toUtf16(std::string(stems[i % 6]) + "_" + std::to_string(1000 + i) + "_v" +
                         std::to_string(i % 7) + extensions[i % 4]);
}

// Every label is on screen: they stand in a grid of cells that many labels share, so one
// paint draws all 10,000.
struct LabelTree {
    explicit LabelTree(float scale) {
        ui = ui::UI::create();
        ui->setUiScale(scale);
        ui->root()->setFixedSize(kColumns * 200, kRows * 16);
        ui->root()->setBackgroundColor(0xFF2F2E2D);
        labels.reserve(kLabels);
        for (int i = 0; i < kLabels; ++i) {
            auto label = std::make_shared<ui::Label>(fileName(i));
            label->anchorLeftTop(float(i % kColumns) * 200, float((i / kColumns) % kRows) * 16);
            label->onTextLaidOut.connect([this](ui::Label&) { ++layouts; });
            ui->root()->addChild(label);
            labels.push_back(label);
        }
        window = platform::HeadlessWindow::create(ui);
    }

    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<platform::HeadlessWindow> window;
    std::vector<std::shared_ptr<ui::Label>> labels;
    long layouts = 0;
};

void BM_LabelsFirstLayoutAndPaint(benchmark::State& state) {
    const float scale = float(state.range(0));
    long layouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<LabelTree>(scale);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree->window->repaint());
        state.PauseTiming();
        layouts += tree->layouts;
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["layouts/label"] = double(layouts) / double(state.iterations()) / kLabels;
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void BM_LabelsRelayoutAfterOneTextChanged(benchmark::State& state) {
    LabelTree tree(float(state.range(0)));
    tree.window->repaint();
    const auto& label = tree.labels[kLabels / 2];
    const std::u16string a = label->text(), b = a + u" (copy)";
    bool flip = false;
    tree.layouts = 0;
    for (auto _ : state) {
        label->setText((flip = !flip) ? b : a);
        benchmark::DoNotOptimize(tree.window->repaint());
    }
    state.counters["layouts/change"] = double(tree.layouts) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_LabelsFirstLayoutAndPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsRelayoutAfterOneTextChanged)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
