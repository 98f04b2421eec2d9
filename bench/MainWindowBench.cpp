// The main window with 10,000 items (bench_mainwindow): adding them and the first paint,
// sorting by each column, one item's change, a hover change, the Down key and a wheel notch
// on the grid, Select all, deleting half, and the resident memory after scrolling from the
// first row to the last at scale 2.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controller/CratewrightController.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/MainWindowBuilder.h"
#include "mainwindow/WaveformCell.h"
#include "playback/WaveformCache.h"
#include "model/CratewrightModel.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/SampleFolder.h"
#include "ui/core/UI.h"
#include "ui/input/KeyCodes.h"

namespace {

namespace fs = std::filesystem;
constexpr int kItems = 10000;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Bytes allocated on the heap, so what a step holds can be told apart from what stays mapped.
double heapKilobytes() {
    return double(mallinfo2().uordblks) / 1e3;
}

// The files, made once: 100 folders of 100 WAV files of four frames.
const cw::bench::SampleFolder& files() {
    static cw::bench::SampleFolder made(kItems, 4);
    static const bool cacheSet = setenv("XDG_CACHE_HOME", made.cacheFolder().c_str(), 1) == 0;
    (void)cacheSet;
    return made;
}

// A main window in a headless window, with the items added through the controller.
struct Window {
    explicit Window(bool add = true) {
        host = cw::ui::UI::create([this] { return now; });
        window = cw::platform::HeadlessWindow::create(host);
        main = cw::mainwindow::buildMainWindow(host, window, model, controller);
        paint();
        if (add) {
            controller->addPath(files().samples());
            paint();
        }
    }
    // What the window's timer does, after the main loop has handed over what background work
    // finished (waveform overviews arriving).
    void paint() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        now += 20;
        window->repaint();
    }

    uint32_t now = 1000;
    std::shared_ptr<cw::model::CratewrightModel> model = cw::model::CratewrightModel::create();
    std::shared_ptr<cw::controller::CratewrightController> controller =
        std::make_shared<cw::controller::CratewrightController>(files().dataFolder(), model,
                                                                files().dataFolder());
    std::shared_ptr<cw::ui::UI> host;
    std::shared_ptr<cw::platform::HeadlessWindow> window;
    std::shared_ptr<cw::mainwindow::CratewrightUI> main;
};

// The Edit menu's item with that text.
std::shared_ptr<cw::ui::OsMenu> menuItem(const Window& w, std::u16string_view text) {
    for (const auto& item : w.window->menu()->children()[1]->children())
        if (item->text() == text) return item;
    return nullptr;
}

void AddItemsAndFirstPaint(benchmark::State& state) {
    files();
    for (auto _ : state) {
        state.PauseTiming();
        Window w(false);
        state.ResumeTiming();
        w.controller->addPath(files().samples());
        w.paint();
        state.PauseTiming();
        state.counters["items"] = double(w.main->grid()->items().size());
        state.ResumeTiming();
    }
}
BENCHMARK(AddItemsAndFirstPaint)->Iterations(3)->Unit(benchmark::kMillisecond);

// Validation and painting after the items are already in the model.
void FirstPaintOnly(benchmark::State& state) {
    files();
    for (auto _ : state) {
        state.PauseTiming();
        Window w(false);
        w.controller->addPath(files().samples());
        state.ResumeTiming();
        w.paint();
    }
}
BENCHMARK(FirstPaintOnly)->Iterations(3)->Unit(benchmark::kMillisecond);

void SortByColumn(benchmark::State& state) {
    static Window w;
    const int column = int(state.range(0));
    bool descending = false;
    for (auto _ : state) {
        w.main->grid()->setSort(column, descending);
        descending = !descending;
        w.paint();
    }
}
// Every sortable column (the Waveform column sorts by nothing).
BENCHMARK(SortByColumn)
    ->ArgName("column")
    ->Arg(cw::mainwindow::ContentItemGridModel::Name)
    ->Arg(cw::mainwindow::ContentItemGridModel::Description)
    ->Arg(cw::mainwindow::ContentItemGridModel::ContentType)
    ->Arg(cw::mainwindow::ContentItemGridModel::Author)
    ->Arg(cw::mainwindow::ContentItemGridModel::Folder)
    ->Arg(cw::mainwindow::ContentItemGridModel::Date)
    ->Arg(cw::mainwindow::ContentItemGridModel::FileSize)
    ->Unit(benchmark::kMillisecond);

void ChangeOneAuthor(benchmark::State& state) {
    static Window w;
    // An item in view: the third row.
    const auto item = w.main->grid()->items()[2];
    int n = 0;
    for (auto _ : state) {
        item->author().setValue(u"Author " + std::u16string(1, char16_t(u'A' + n++ % 26)));
        w.model->itemChanged(item);
        w.paint();
    }
}
BENCHMARK(ChangeOneAuthor)->Unit(benchmark::kMillisecond);

void HoverChange(benchmark::State& state) {
    static Window w;
    int n = 0;
    for (auto _ : state) {
        w.host->pointerMove(300, float(100 + 20 * (n++ % 20)));
        w.paint();
    }
}
BENCHMARK(HoverChange)->Unit(benchmark::kMillisecond);

// The whole window painted anew at scale 1 and 2 (every visible row and cell drawn).
void RepaintWholeWindow(benchmark::State& state) {
    static Window w;
    w.host->setUiScale(float(state.range(0)));
    w.paint();
    for (auto _ : state) {
        w.window->invalidateAll();
        w.paint();
    }
    w.host->setUiScale(1);
    w.paint();
}
BENCHMARK(RepaintWholeWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Down moves the selection one row and keeps it in view: validation and the repaint of the
// two rows (and of the view once the selection reaches its bottom).
void DownKey(benchmark::State& state) {
    static Window w;
    w.host->setFocus(w.main->grid());
    int n = 0;
    for (auto _ : state) {
        w.window->keyDown((n++ / 100) % 2 ? cw::ui::key::kUp : cw::ui::key::kDown);
        w.paint();
    }
}
BENCHMARK(DownKey)->Unit(benchmark::kMillisecond);

// One wheel notch over the grid, the scroll animation run to its end.
void WheelNotch(benchmark::State& state) {
    static Window w;
    int n = 0;
    for (auto _ : state) {
        w.host->pointerMove(500, 400);
        w.host->wheel(0, (n++ / 50) % 2 ? 1.0f : -1.0f);
        for (int frame = 0; frame < 4; ++frame) w.paint();
    }
}
BENCHMARK(WheelNotch)->Unit(benchmark::kMillisecond);

// The window gaining the focus, which has every item's source checked again (a file may have
// gone meanwhile), and the next frame: what the user-interface thread spends on it.
void FocusGained(benchmark::State& state) {
    static Window w;
    for (auto _ : state) {
        w.host->windowFocusGained();
        w.paint();
        state.PauseTiming();
        w.host->windowFocusLost();
        state.ResumeTiming();
    }
}
BENCHMARK(FocusGained)->Unit(benchmark::kMillisecond);

// Ctrl+F, then a filter of two words typed one character at a time over the 10,000 items
// (each character filters the rows again and repaints), then Escape to show every row again.
void TypeFilter(benchmark::State& state) {
    static Window w;
    const std::u16string typed = u"folder 42";
    for (auto _ : state) {
        w.host->modifiersChanged(cw::ui::modifier::kControl);
        w.window->keyDown('F');
        w.host->modifiersChanged(0);
        for (char16_t c : typed) {
            w.window->input().characters(std::u16string(1, c));
            w.paint();
        }
        state.PauseTiming();
        state.counters["shown"] = double(w.main->grid()->items().size());
        state.ResumeTiming();
        w.window->keyDown(cw::ui::key::kEscape);
        w.paint();
    }
    state.counters["characters"] = double(typed.size());
}
BENCHMARK(TypeFilter)->Unit(benchmark::kMillisecond);

// Scrolling one view down and painting until every row in it shows its waveform: the
// overviews made on the background workers (first pass through the rows) or read from the
// disk store by a new window (second pass), while the view repaints as they arrive.
void WaveformsOfAView(benchmark::State& state) {
    const bool stored = state.range(0) != 0;
    static std::unique_ptr<Window> first;
    if (!first || stored) first = std::make_unique<Window>();
    Window& w = *first;
    const auto& scroller = w.main->scroller();
    float y = 0;
    std::size_t views = 0;
    for (auto _ : state) {
        y -= scroller->viewportLength();
        if (-y > scroller->contentLength() - scroller->viewportLength()) y = 0;
        scroller->scrollTo(y, false);
        w.paint();
        for (;;) {
            bool all = true;
            for (const auto& item : w.main->grid()->items()) {
                const auto row = w.main->grid()->rowOf(item);
                if (!row || row->children().empty()) continue;
                const auto cell = std::dynamic_pointer_cast<cw::mainwindow::WaveformCell>(
                    row->children()[cw::mainwindow::ContentItemGridModel::Waveform]);
                if (cell && !cell->hasOverview()) {
                    all = false;
                    break;
                }
            }
            if (all) break;
            g_main_context_iteration(nullptr, TRUE);
            w.paint();
        }
        ++views;
    }
    state.counters["decoded"] = double(w.main->waveforms()->decodedCount());
    state.counters["stored"] = double(w.main->waveforms()->storedCount());
}
BENCHMARK(WaveformsOfAView)->ArgName("stored")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

void SelectAll(benchmark::State& state) {
    static Window w;
    for (auto _ : state) {
        state.PauseTiming();
        w.main->grid()->clearSelection();
        w.paint();
        state.ResumeTiming();
        w.main->grid()->selectAll();
        w.paint();
    }
}
BENCHMARK(SelectAll)->Iterations(5)->Unit(benchmark::kMillisecond);

void DeleteHalf(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Window w;
        const auto& items = w.main->grid()->items();
        for (size_t i = 0; i < items.size(); i += 2) w.main->grid()->setSelected(items[i], true);
        w.paint();
        const auto deleteItem = menuItem(w, u"Delete");
        state.ResumeTiming();
        deleteItem->select();
        w.paint();
        state.PauseTiming();
        state.counters["left"] = double(w.model->items().size());
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteHalf)->Iterations(3)->Unit(benchmark::kMillisecond);

// Times undoing what `change` did to the 10,000 items, with the repaint. Then, redone, the heap
// the step holds (freed when the history forgets it): what the change took from the model,
// held once.
template <typename Change>
void undoBench(benchmark::State& state, Change change) {
    for (auto _ : state) {
        state.PauseTiming();
        Window w;
        change(w);
        w.paint();
        state.ResumeTiming();
        w.controller->undo();
        w.paint();
        state.PauseTiming();
        state.counters["items"] = double(w.model->items().size());
        w.controller->redo();
        w.paint();
        const double held = heapKilobytes();
        w.model->history().clear();
        state.counters["stepKB"] = held - heapKilobytes();
        state.ResumeTiming();
    }
}

// Select all, Delete: the step holds the removed items and their places.
void UndoDeleteAll(benchmark::State& state) {
    undoBench(state, [](Window& w) {
        w.main->grid()->selectAll();
        w.paint();
        menuItem(w, u"Delete")->select();
    });
}
BENCHMARK(UndoDeleteAll)->Iterations(3)->Unit(benchmark::kMillisecond);

// File > New: the step holds the old list once, no copy.
void UndoNew(benchmark::State& state) {
    undoBench(state, [](Window& w) { w.window->menu()->children()[0]->children()[0]->select(); });
}
BENCHMARK(UndoNew)->Iterations(3)->Unit(benchmark::kMillisecond);

// Resident memory after the first paint at scale 2 and after scrolling through every row.
void ScrollThroughAtScale2(benchmark::State& state) {
    for (auto _ : state) {
        Window w;
        w.host->setUiScale(2);
        w.paint();
        const double afterFirstPaint = residentMegabytes();
        const auto& scroller = w.main->scroller();
        const float step = scroller->viewportLength();
        for (float y = 0; y > -(scroller->contentLength() - step); y -= step) {
            scroller->scrollTo(y, false);
            w.paint();
        }
        scroller->scrollTo(-scroller->contentLength(), false);
        w.paint();
        state.counters["rss_first_paint_MB"] = afterFirstPaint;
        state.counters["rss_after_scroll_MB"] = residentMegabytes();
    }
}
BENCHMARK(ScrollThroughAtScale2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
