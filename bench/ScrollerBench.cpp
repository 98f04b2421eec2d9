// One wheel notch on a SnapinScroller over 10,000 rows: the cost of one animation frame, that is
// the host's validation plus the repaint of the dirty region in the headless window. Rows are
// drawn through the rendering cache, so a frame redraws only the rows coming into view; the
// counters report how many rows were drawn anew and how many pixels were repainted per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"
#include "ui/text/Label.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/SnapinScroller.h"

namespace {

using namespace cw;

constexpr int kRows = 10000;
constexpr float kRowHeight = 20;
constexpr float kWidth = 800;
constexpr float kHeight = 600;
constexpr uint32_t kFrame = 17;  // one tick of the window's timer

// A row label that counts how often its content is drawn (not blitted from its cache).
class CountingLabel : public ui::Label {
public:
    CountingLabel(std::u16string text, int64_t& paints) : Label(std::move(text)), paints_(paints) {}
    void paint(graphics::Canvas& canvas) override {
        ++paints_;
        Label::paint(canvas);
    }

private:
    int64_t& paints_;
};

struct ScrollingList {
    ScrollingList() {
        ui = ui::UI::create([this] { return now; });
        ui->root()->setFixedSize(kWidth, kHeight);
        scroller = ui::SnapinScroller::create(ui::Scroller::Vertical);
        scroller->fill(0);
        scroller->content()->anchorLeftRight(0, 0);
        auto list = std::make_shared<ui::VListContainer>();
        list->setHorizontalAlignment(ui::Alignment::Stretch);
        for (int i = 0; i < kRows; ++i) {
            auto row = std::make_shared<CountingLabel>(
                u"Row " + toU16(i) + u"  sample_" + toU16(i * 7) + u".wav", rowPaints);
            row->setAlignment(ui::Label::TextAlignment::Start);
            row->setFixedHeight(kRowHeight);
            row->setPadding(3, 8, 3, 8);
            row->setHorizontalAlignment(ui::Alignment::Stretch);
            row->setBackgroundColor(i % 2 ? 0xFF2F2E2D : 0xFF4E4C4A);
            row->setCachedRendering(true);
            list->addChild(row);
        }
        scroller->content()->addChild(list);
        ui->root()->addChild(scroller);
        window = platform::HeadlessWindow::create(ui);
        window->repaint();
        ui->pointerMove(kWidth / 2, kHeight / 2);
    }

    static std::u16string toU16(int n) {
        const std::string s = std::to_string(n);
        return std::u16string(s.begin(), s.end());
    }

    // One timer tick: validation and the repaint of what changed; returns the pixels painted.
    int64_t frame() {
        now += kFrame;
        const graphics::Region painted = window->repaint();
        int64_t pixels = 0;
        for (const auto& r : painted.rects()) pixels += int64_t(r.width()) * r.height();
        return pixels;
    }

    uint32_t now = 1000;
    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<ui::SnapinScroller> scroller;
    std::shared_ptr<platform::HeadlessWindow> window;
    int64_t rowPaints = 0;
};

// Each iteration is one frame; a new notch starts whenever the last one has finished, turning
// back at the ends of the list.
void BM_SnapinScrollerWheelNotchFrame(benchmark::State& state) {
    ScrollingList list;
    float direction = -1;
    int64_t frames = 0, pixels = 0;
    list.rowPaints = 0;
    for (auto _ : state) {
        if (!list.scroller->animating()) {
            const float end = list.scroller->viewportLength() - list.scroller->contentLength();
            if (list.scroller->position() <= end) direction = 1;
            if (list.scroller->position() >= 0) direction = -1;
            list.ui->wheel(0, direction);
        }
        pixels += list.frame();
        ++frames;
    }
    state.counters["rows_drawn_per_frame"] = double(list.rowPaints) / double(frames);
    state.counters["pixels_per_frame"] = double(pixels) / double(frames);
}
BENCHMARK(BM_SnapinScrollerWheelNotchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
