/*
 * Checks the model behind the main window's item grid and the natural text order it sorts by. The
 * fixture makes each item from a real file on disk, so cell texts and comparators read the file's
 * time and size from the file system. Each grid is built over the fixture's model and controller.
 * Its columns turn an item into cell text and comparison results, and it re-emits the model's
 * change signals. Dates are checked with the time zone pinned to UTC.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>

#include "MainWindowFixture.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/NaturalOrder.h"

namespace cw::mainwindow {
namespace {

using Grid = ContentItemGridModel;
using controller::testing::Bytes;

// Digit runs compare by numeric value, so "kick 2" sorts before "kick 10" even though '1' sorts
// before '2' as text. Leading zeros do not count, so "007" equals "7". A missing run sorts first,
// so "kick" comes before "kick 1".
TEST(NaturalOrder, ComparesDigitRunsByValueAndTextWithoutCase) {
    struct Case {
        std::u16string_view a, b;
        int expected;
    };
    const Case cases[] = {
        {u"kick 2", u"kick 10", -1},
        {u"Kick 10", u"kick 2", 1},
        {u"KICK", u"kick", 0},
        {u"kick 007", u"kick 7", 0},
        {u"kick", u"kick 1", -1},
        {u"", u"a", -1},
        {u"a2b", u"a2c", -1},
        {u"a10b1", u"a10b01", 0},
        // Far beyond 64 bits: longer numbers are larger, equal lengths compare digit by digit.
        {u"x 123456789012345678901234567890", u"x 99", 1},
        {u"x 123456789012345678901234567890", u"x 123456789012345678901234567891", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(naturalCompare(c.a, c.b), c.expected)
            << std::string(c.a.begin(), c.a.end()) << " vs " << std::string(c.b.begin(), c.b.end());
        // Swapping the arguments must negate the result, which holds the comparison to exactly -1,
        // 0 or 1 for these cases.
        EXPECT_EQ(naturalCompare(c.b, c.a), -c.expected);
    }
}

class ContentItemGridModelTest : public testing::MainWindowFixture {
protected:
    // The item's source is a file written through the fixture's content(), so date and size cells
    // have a real file to read; the category picks the content type and dst gives the name and
    // folder.
    std::shared_ptr<model::ContentItem> item(const std::string& file, std::u16string category,
                                             std::u16string dst, const Bytes& bytes = wav()) {
        auto made = model->newItem();
        made->setSrcPath(content(file, bytes));
        made->setCategory(std::move(category));
        made->dstPath().setValue(std::move(dst));
        return made;
    }
    // Sets both access and modification time; on failure the ASSERT ends only this helper, not the
    // calling test.
    static void setTime(const std::filesystem::path& path, time_t seconds) {
        utimbuf times{seconds, seconds};
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }
    std::u16string text(const Grid& grid, int column, const model::ContentItem& i) {
        return grid.column(column).text(i);
    }
};

TEST_F(ContentItemGridModelTest, EightColumnsWithTheirTitlesAndWidths) {
    Grid grid(model, controller);
    const auto columns = grid.columns();
    ASSERT_EQ(columns.size(), 8u);
    const std::u16string titles[] = {u"Name",   u"Waveform", u"Description", u"Content Type",
                                     u"Author", u"Folder",   u"Date",        u"File Size"};
    // Description is the only column given width 0, the one that stretches to fill the remaining
    // space.
    const float widths[] = {200, 120, 0, 150, 100, 100, 100, 100};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(columns[i].title, titles[i]);
        EXPECT_EQ(columns[i].width, widths[i]);
        // The waveform is a drawing: nothing to sort by.
        EXPECT_EQ(columns[i].sortable(), i != Grid::Waveform);
        EXPECT_EQ(bool(columns[i].comparator), i != Grid::Waveform);
    }
}

TEST_F(ContentItemGridModelTest, CellTexts) {
    // Pinning TZ makes the date text the same on every machine; tzset() makes the C library reread
    // it.
    setenv("TZ", "UTC", 1);
    tzset();
    Grid grid(model, controller);
    auto nested = item("k.wav", u"samples", u"Drums/Kicks/kick 01.flac", wav(1000));
    nested->author().setValue(u"Ann");
    nested->description().setValue(u"Mono, 44.1 kHz");
    // 365 days takes 1970 to 1971-01-01, and 13 h plus 7 min gives the expected "1971-01-01
    // 13:07".
    setTime(nested->srcPath(), 86400 * 365 + 3600 * 13 + 60 * 7);
    // 999999 bytes are expected to show as "1000 KB", so the size text counts 1000 bytes to a KB
    // and rounds rather than showing 999.
    auto top = item("p.glintfield", u"glintfield", u"Bass.v2.glintfield", Bytes(999999, 0));

    // The name drops the folder and only the last extension ("Bass.v2.glintfield" becomes
    // "Bass.v2"), while the folder keeps its trailing slash and is empty at the top level.
    const std::u16string expected[2][8] = {
        {u"kick 01", u"", u"Mono, 44.1 kHz", u"Sample", u"Ann", u"Drums/Kicks/", u"1971-01-01 13:07",
         controller->sizeText(int64_t(std::filesystem::file_size(nested->srcPath())))},
        {u"Bass.v2", u"", u"", u"Glintfield Preset", u"", u"", u"", u"1000\u202FKB"},
    };
    const std::shared_ptr<model::ContentItem> items[] = {nested, top};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The second item's file keeps the time it was written, which the test cannot predict.
            if (row == 1 && column == Grid::Date) continue;  // the file's own time
            if (column == Grid::Waveform) continue;          // no text
            EXPECT_EQ(text(grid, column, *items[row]), expected[row][column]) << row << "," << column;
        }
    }
}

// A source file that no longer exists reads as time 0 and size 0 instead of failing.
TEST_F(ContentItemGridModelTest, MissingFileShowsTimeZeroAndSizeZero) {
    setenv("TZ", "UTC", 1);
    tzset();
    Grid grid(model, controller);
    auto gone = item("gone.wav", u"samples", u"gone.flac");
    std::filesystem::remove(gone->srcPath());
    EXPECT_EQ(text(grid, Grid::Date, *gone), u"1970-01-01 00:00");
    EXPECT_EQ(text(grid, Grid::FileSize, *gone), controller->sizeText(0));
}

TEST_F(ContentItemGridModelTest, ComparatorsOrderByNaturalTextDateAndSize) {
    Grid grid(model, controller);
    auto a = item("a.wav", u"samples", u"kick 2.flac", wav(100));
    auto b = item("b.wav", u"samples", u"Kick 10.flac", wav(10));
    setTime(a->srcPath(), 2000);
    setTime(b->srcPath(), 1000);
    const auto columns = grid.columns();
    EXPECT_LT(columns[Grid::Name].comparator(a, b), 0);
    // Date and size comparators return exactly 1, -1 or 0: a's later time (2000 against 1000) and
    // larger file put it after b.
    EXPECT_EQ(columns[Grid::Date].comparator(a, b), 1);
    EXPECT_EQ(columns[Grid::Date].comparator(b, a), -1);
    EXPECT_EQ(columns[Grid::FileSize].comparator(a, b), 1);
    EXPECT_EQ(columns[Grid::FileSize].comparator(a, a), 0);
}

// The comparator is taken once and still sees the author set afterwards, so it reads each item's
// current text: "Al" sorts before "Amy".
TEST_F(ContentItemGridModelTest, ChangedItemSortsByItsNewText) {
    Grid grid(model, controller);
    auto a = item("a.wav", u"samples", u"a.flac");
    auto b = item("b.wav", u"samples", u"b.flac");
    model->addItems({a, b});
    a->author().setValue(u"Zed");
    b->author().setValue(u"Amy");
    model->itemChanged(a);
    model->itemChanged(b);
    const auto byAuthor = grid.column(Grid::Author).comparator;
    EXPECT_GT(byAuthor(a, b), 0);
    a->author().setValue(u"Al");
    model->itemChanged(a);
    EXPECT_LT(byAuthor(a, b), 0);
}

TEST_F(ContentItemGridModelTest, ForwardsTheModelsSignals) {
    Grid grid(model, controller);
    int itemsChanged = 0;
    std::vector<std::shared_ptr<model::ContentItem>> changed;
    grid.itemsChanged.connect([&] { ++itemsChanged; });
    grid.itemChanged.connect([&](const auto& i) { changed.push_back(i); });
    auto a = item("a.wav", u"samples", u"a.flac");
    model->addItems({a});
    // One addItems call gives exactly one itemsChanged, and the grid then lists the same items as
    // the model.
    EXPECT_EQ(itemsChanged, 1);
    EXPECT_EQ(grid.items(), model->items());
    model->itemChanged(a);
    ASSERT_FALSE(changed.empty());
    // itemChanged may fire more than once, so the test requires only that at least one signal
    // arrived and that every signal carried a.
    EXPECT_TRUE(std::all_of(changed.begin(), changed.end(), [&](const auto& i) { return i == a; }));
}

}  // namespace
}  // namespace cw::mainwindow
