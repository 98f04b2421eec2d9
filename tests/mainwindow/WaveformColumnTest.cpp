// The grid's Waveform column draws each audio item's overview once the background workers have
// made it: painted pixels, at scale 1 and 2, in the row's text colour at reduced opacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "audio/support/ChunkWriter.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/WaveformCell.h"
#include "playback/WaveformCache.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {
namespace {

using controller::testing::Bytes;
using controller::testing::preset;
using controller::testing::silentWav;
namespace at = cw::audio::testing;

// A 16-bit mono WAV whose samples come from `sample(i)`.
Bytes wavOf(int frames, const std::function<std::int16_t(int)>& sample) {
    at::ByteWriter data;
    for (int i = 0; i < frames; ++i) data.u16(std::uint16_t(sample(i)));
    return at::wavFile(at::wavFormat(1, 1, 44100, 16), data.result());
}

class WaveformColumnTest : public testing::MainWindowHarness {
protected:
    void SetUp() override {
        const Bytes square = wavOf(20000, [](int i) { return std::int16_t((i / 50) % 2 ? 12000 : -12000); });
        content("square.wav", square);
        content("silence.wav", silentWav(1, 20000));
        content("click.wav", wavOf(20000, [](int i) { return std::int16_t(i == 10000 ? 30000 : 0); }));
        const auto cut = content("cut.wav", square);
        content("lead.glintfield", preset(R"({"author": "Ann"})", "BODY"));
        controller->addPath(filesFolder());
        // Cut short after it was added, before its row asks for its overview.
        std::filesystem::resize_file(cut, square.size() / 2 - 7);
        settle();
        for (const auto& item : model->items()) items[item->srcPath().filename().string()] = item;
    }

    std::shared_ptr<ui::UIComponent> cellOf(const std::string& name) {
        auto row = main->grid()->rowOf(items.at(name));
        return row ? row->children().at(ContentItemGridModel::Waveform) : nullptr;
    }
    std::shared_ptr<WaveformCell> waveformOf(const std::string& name) {
        return std::dynamic_pointer_cast<WaveformCell>(cellOf(name));
    }
    // Waits until every audio row's cell has its overview.
    bool waitForOverviews() {
        return runUntil([&] {
            for (const char* name : {"square.wav", "silence.wav", "click.wav", "cut.wav"}) {
                auto cell = waveformOf(name);
                if (!cell || !cell->hasOverview()) return false;
            }
            return true;
        });
    }
    void paintAt(float scale) {
        host->setUiScale(scale);
        settle();
        window->invalidateAll();
        window->repaint();
    }

    // For each device pixel column of the item's cell, how many pixels differ from the row's
    // background (taken in the gap before the cell), and the colour in its middle.
    struct Column {
        int drawn = 0;
        graphics::Color colour = 0;
    };
    std::vector<Column> drawnColumns(const std::string& name) {
        const auto cell = cellOf(name);
        const graphics::Rect r = cell->windowBounds();
        const float k = host->scale();
        const int left = int(r.left * k), right = int(r.right * k);
        const int top = int(r.top * k), bottom = int(r.bottom * k);
        const graphics::Color background = window->pixelAt(left - 2, (top + bottom) / 2);
        std::vector<Column> columns;
        for (int x = left; x < right; ++x) {
            Column column;
            for (int y = top; y < bottom; ++y) {
                const graphics::Color c = window->pixelAt(x, y);
                if (c != background) ++column.drawn;
            }
            column.colour = window->pixelAt(x, (top + bottom) / 2);
            columns.push_back(column);
        }
        return columns;
    }

    std::map<std::string, std::shared_ptr<model::ContentItem>> items;
};

TEST_F(WaveformColumnTest, TheColumnFollowsNameAndSortsByNothing) {
    const auto& columns = main->grid()->columns();
    ASSERT_GT(columns.size(), size_t(ContentItemGridModel::Waveform));
    EXPECT_EQ(columns[ContentItemGridModel::Name].title, u"Name");
    EXPECT_EQ(columns[ContentItemGridModel::Waveform].title, u"Waveform");
    EXPECT_EQ(columns[ContentItemGridModel::Waveform].width, ContentItemGridModel::kWaveformWidth);
    EXPECT_FALSE(columns[ContentItemGridModel::Waveform].sortable());
    click(*main->grid()->header()->children().at(ContentItemGridModel::Waveform));
    EXPECT_EQ(main->grid()->sortColumn(), -1);
    EXPECT_EQ(main->grid()->chevronColumn(), -1);
    // A preset has no waveform cell; audio items do.
    EXPECT_FALSE(waveformOf("lead.glintfield"));
    EXPECT_TRUE(waveformOf("square.wav"));
    // The Name title lines up with the names, which follow a play button or its room.
    const auto title =
        main->grid()->header()->children().at(ContentItemGridModel::Name)->children().front();
    for (const char* name : {"lead.glintfield", "square.wav"}) {
        SCOPED_TRACE(name);
        const auto cell = main->grid()->rowOf(items.at(name))->children().at(ContentItemGridModel::Name);
        EXPECT_EQ(cell->children().back()->windowBounds().left, title->windowBounds().left);
    }
}

TEST_F(WaveformColumnTest, EachAudioRowShowsItsOverviewCrispAtScale1And2) {
    ASSERT_TRUE(waitForOverviews());
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        paintAt(scale);
        const int height = int(ContentItemGridView::kRowHeight * scale);
        const int full = height - int(2 * WaveformCell::kVerticalInset * scale);

        // The square wave fills its height in every column, the silence is one line, the click
        // one spike over that line, and a cut file and a preset show nothing.
        const auto square = drawnColumns("square.wav");
        EXPECT_EQ(int(square.size()), int(ContentItemGridModel::kWaveformWidth * scale));
        for (const Column& c : square) ASSERT_GE(c.drawn, full - 1);
        for (const Column& c : drawnColumns("silence.wav")) ASSERT_EQ(c.drawn, 1);
        const auto click = drawnColumns("click.wav");
        const int spikes = int(std::count_if(click.begin(), click.end(),
                                             [&](const Column& c) { return c.drawn > full / 2; }));
        EXPECT_GE(spikes, 1);
        EXPECT_LE(spikes, int(scale));
        EXPECT_TRUE(std::all_of(click.begin(), click.end(), [](const Column& c) { return c.drawn >= 1; }));
        for (const char* nothing : {"cut.wav", "lead.glintfield"})
            for (const Column& c : drawnColumns(nothing)) ASSERT_EQ(c.drawn, 0) << nothing;
        // Crisp: one colour, no blended edge pixels.
        const graphics::Color colour = square.front().colour;
        for (const Column& c : square) ASSERT_EQ(c.colour, colour);
        // For people to look at, beside the test.
        EXPECT_TRUE(window->writePng(std::filesystem::current_path() /
                                     ("waveform-column-scale" + std::to_string(int(scale)) + ".png")));
    }
}

TEST_F(WaveformColumnTest, ASelectedRowDrawsInTheSelectionTextColour) {
    ASSERT_TRUE(waitForOverviews());
    paintAt(1);
    const graphics::Color plain = drawnColumns("square.wav").front().colour;
    clickRow(items.at("square.wav"));
    paintAt(1);
    const graphics::Color selected = drawnColumns("square.wav").front().colour;
    EXPECT_NE(plain, selected);
    // The selection's text colour at the cell's opacity over the selection's background.
    const graphics::Color fg = main->grid()->style<ui::styles::SelectionForegroundColor>();
    const graphics::Color bg = main->grid()->style<ui::styles::SelectionBackgroundColor>();
    for (int shift : {0, 8, 16}) {
        const double a = WaveformCell::kOpacity;
        const double expected = a * ((fg >> shift) & 0xFF) + (1 - a) * ((bg >> shift) & 0xFF);
        EXPECT_NEAR(double((selected >> shift) & 0xFF), expected, 2.0) << shift;
    }
}

TEST_F(WaveformColumnTest, OverviewsComeFromTheDiskStoreInANewWindow) {
    ASSERT_TRUE(waitForOverviews());
    EXPECT_EQ(main->waveforms()->decodedCount(), 4u);
    // A restart: a new window over the same bank finds every overview stored.
    main.reset();
    window.reset();
    host = ui::UI::create([this] { return now; });
    window = platform::HeadlessWindow::create(host);
    main = buildMainWindow(host, window, model, controller);
    settle();
    ASSERT_TRUE(waitForOverviews());
    EXPECT_EQ(main->waveforms()->decodedCount(), 0u);
    EXPECT_EQ(main->waveforms()->storedCount(), 4u);
}

}  // namespace
}  // namespace cw::mainwindow
