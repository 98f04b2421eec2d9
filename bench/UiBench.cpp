// Validating and painting a tree of 10,000 rows in a scrolled, clipping parent much taller than
// the window: the first full paint, and the repaint after one visible row changed colour.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"

namespace {

using namespace cw;

// With 20-pixel rows, an offset of 50000 puts row 2500 at the top, and the 600-pixel window shows
// 30 rows of the 200000-pixel content.
constexpr int kRows = 10000;
constexpr float kRowHeight = 20;
constexpr float kWidth = 800;
constexpr float kHeight = 600;
constexpr float kScrolledTo = 50000;  // the content's offset inside the scroller

// Builds a root, then a clipping scroller that fills it, then content shifted up by `kScrolledTo`,
// then 10,000 absolutely placed rows.
struct RowTree {
    RowTree() {
        ui = ui::UI::create();
        ui->root()->setFixedSize(kWidth, kHeight);
        ui->root()->setBackgroundColor(0xFF1C2026);
        auto scroller = std::make_shared<ui::UIComponent>();
        scroller->fill(0);
        scroller->setClipsChildren(true);
        ui->root()->addChild(scroller);
        auto content = std::make_shared<ui::UIComponent>();
        content->anchorLeftRight(0, 0);
        content->anchorTop(-kScrolledTo);
        scroller->addChild(content);
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            auto row = std::make_shared<ui::UIComponent>();
            // A height of 19 at a 20-pixel pitch leaves a one-pixel gap between rows.
            row->setFixedHeight(kRowHeight - 1);
            row->anchorLeftRight(4, 4);
            row->anchorTop(float(i) * kRowHeight);
            row->setBackgroundColor(i % 2 ? 0xFF2F2E2D : 0xFF4E4C4A);
            content->addChild(row);
            rows.push_back(row);
        }
        window = platform::HeadlessWindow::create(ui);
    }

    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<platform::HeadlessWindow> window;
    std::vector<std::shared_ptr<ui::UIComponent>> rows;
};

// Building and destroying the tree are paused, so only the first validation and paint are timed.
void BM_FirstValidateAndPaint(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<RowTree>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree->window->repaint());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

void BM_RepaintAfterOneRowChanged(benchmark::State& state) {
    RowTree tree;
    tree.window->repaint();
    // Row 2510 sits at y 50200, which is 200 pixels down the 600-pixel view, so it is visible.
    const auto& row = tree.rows[size_t(kScrolledTo / kRowHeight) + 10];
    bool flip = false;
    for (auto _ : state) {
        // Alternating between two colours makes every iteration a real change that needs
        // repainting.
        row->setBackgroundColor((flip = !flip) ? 0xFF71AAFF : 0xFFBF312E);
        benchmark::DoNotOptimize(tree.window->repaint());
    }
}

// Times building the tree and the window, and their destruction at the end of each iteration.
void BM_BuildTree(benchmark::State& state) {
    for (auto _ : state) {
        RowTree tree;
        benchmark::DoNotOptimize(tree.rows.data());
    }
}

}  // namespace

BENCHMARK(BM_FirstValidateAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterOneRowChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);
