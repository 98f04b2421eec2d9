// The grid's columns as a person adjusts them: widths dragged at the header's column edges
// (with the resize cursor and a minimum), and the header kept at the top while rows scroll.
#include <gtest/gtest.h>

#include <string>

#include "MainWindowHarness.h"
#include "controller/ProjectFiles.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/GridHeader.h"
#include "ui/core/Cursor.h"
#include "ui/text/Label.h"

namespace cw::mainwindow {
namespace {

class GridColumnsTest : public testing::MainWindowHarness {
protected:
    void addSamples(int count) {
        for (int n = 0; n < count; ++n) content("kit/s" + std::to_string(100 + n) + ".wav", wav());
        controller->addPath(filesFolder() / "kit");
        settle();
    }
    // Presses on the grip, moves the pointer by dx units and releases.
    void dragGrip(size_t grip, float dx) {
        const auto& handle = main->grid()->resizeGrips().at(grip);
        const graphics::Rect r = handle->windowBounds();
        const float k = host->scale();
        const float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        host->pointerMove(x * k, y * k);
        host->buttonDown(ui::MouseEvent::Button::Left);
        host->pointerMove((x + dx / 2) * k, y * k);
        host->pointerMove((x + dx) * k, y * k);
        host->buttonUp(ui::MouseEvent::Button::Left);
        settle();
    }
    float headerCellWidth(size_t column) {
        return main->grid()->header()->children().at(column)->width();
    }
    float rowCellWidth(size_t column) {
        const auto row = main->grid()->rowOf(main->grid()->items().front());
        return row->children().at(column)->width();
    }
};

TEST_F(GridColumnsTest, DraggingAColumnEdgeSetsItsWidthDownToAMinimum) {
    addSamples(2);
    using M = ContentItemGridModel;
    int changes = 0;
    main->grid()->columnWidthsChanged.connect([&] { ++changes; });
    struct Case {
        const char* name;
        size_t grip;  // the edge right of this column
        float dx;
        size_t column;
        float width;
    };
    // Name is 200 wide, Content Type 150; Description stretches between them.
    const Case cases[] = {
        {"the right edge of Name widens it", M::Name, 60, M::Name, 260},
        {"no column narrower than the minimum", M::Name, -500, M::Name,
         GridDataView::kMinimumColumnWidth},
        {"the edge after the stretching column resizes the next one", M::Description, 30,
         M::ContentType, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragGrip(c.grip, c.dx);
        EXPECT_EQ(main->grid()->columnWidths().at(c.column), c.width);
        EXPECT_EQ(headerCellWidth(c.column), c.width);
        EXPECT_EQ(rowCellWidth(c.column), c.width);
    }
    EXPECT_GE(changes, 3);  // every drag that changed a width reported it
    // The stretching column takes what is left and still lines up in header and rows.
    EXPECT_EQ(headerCellWidth(M::Description), rowCellWidth(M::Description));
}

TEST_F(GridColumnsTest, DraggedWidthsGoToTheStateFileAndComeBackFromIt) {
    addSamples(1);
    using M = ContentItemGridModel;
    model->edited().setValue(0);
    dragGrip(M::Name, 60);
    ASSERT_EQ(model->columnWidths().size(), size_t(M::kColumnCount));
    EXPECT_EQ(model->columnWidths()[M::Name], 260);
    EXPECT_EQ(model->edited().value(), 0) << "a column width is no edit of the bank";

    const auto state = root.path() / "state.cratewrightproject";
    const auto project = root.path() / "bank.cratewrightproject";
    controller::writeProjectFile(*model, state, true);
    controller::writeProjectFile(*model, project, false);
    auto restored = model::CratewrightModel::create();
    ASSERT_TRUE(controller::readProjectFile(*restored, state, true));
    EXPECT_EQ(restored->columnWidths(), model->columnWidths());
    auto opened = model::CratewrightModel::create();
    ASSERT_TRUE(controller::readProjectFile(*opened, project, false));
    EXPECT_TRUE(opened->columnWidths().empty()) << "project files carry no window layout";

    // Widths the state brings are shown, a stretching column stays so, and too small ones grow.
    std::vector<float> widths = model->columnWidths();
    widths[M::Name] = 150;
    widths[M::Description] = 300;
    widths[M::Folder] = 5;
    model->setColumnWidths(widths);
    settle();
    EXPECT_EQ(headerCellWidth(M::Name), 150);
    EXPECT_LE(main->grid()->columnWidths()[M::Description], 0);
    EXPECT_EQ(rowCellWidth(M::Folder), GridDataView::kMinimumColumnWidth);

    // A list kept for another set of columns (a state file from before the Waveform column)
    // would put each width on its neighbour, so it is left unused.
    const std::vector<float> shown = main->grid()->columnWidths();
    std::vector<float> older(shown.begin(), shown.end() - 1);
    older[M::Waveform] = 400;
    model->setColumnWidths(older);
    settle();
    EXPECT_EQ(main->grid()->columnWidths(), shown);
}

TEST_F(GridColumnsTest, ACutCellShowsItsWholeTextAfterThePointerRests) {
    addSamples(1);
    using M = ContentItemGridModel;
    const auto item = main->grid()->items().front();
    const std::u16string long_(300, u'x');
    item->description().setValue(long_);
    model->itemChanged(item);
    // Content Type narrowed to the minimum cuts its title.
    std::vector<float> widths = main->grid()->columnWidths();
    widths[M::ContentType] = GridDataView::kMinimumColumnWidth;
    model->setColumnWidths(widths);
    settle();
    const auto row = main->grid()->rowOf(item);
    const auto& header = main->grid()->header();
    struct Case {
        const char* name;
        ui::UIComponent& line;
        size_t column;
        std::u16string text;  // empty: no tooltip
    };
    const Case cases[] = {{"a cut description", *row, M::Description, long_},
                          {"a name that fits", *row, M::Name, {}},
                          {"a cut column title", *header, M::ContentType, u"Content Type"},
                          {"a title that fits", *header, M::Name, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointAt(*c.line.children().at(c.column));
        settle();
        EXPECT_FALSE(main->grid()->cellTooltip()) << "not before the pointer rested";
        now += ui::Label::kTooltipDelay + 20;
        settle();
        settle();
        ASSERT_EQ(bool(main->grid()->cellTooltip()), !c.text.empty());
        if (c.text.empty()) continue;
        const auto label =
            std::dynamic_pointer_cast<ui::Label>(main->grid()->cellTooltip()->children().at(0));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST_F(GridColumnsTest, TheGripShowsTheResizeCursor) {
    addSamples(1);
    const auto& grip = main->grid()->resizeGrips().front();
    pointAt(*grip);
    settle();
    EXPECT_EQ(host->cursor()->shape(), ui::Cursor::Shape::ResizeEw);
}

TEST_F(GridColumnsTest, TheHeaderStaysAtTheTopWhileTheRowsScroll) {
    addSamples(60);
    const auto& scroller = main->scroller();
    const auto& header = main->grid()->header();
    const float before = header->windowBounds().top;
    scroller->scrollTo(-600, false);
    settle();
    EXPECT_EQ(header->windowBounds().top, scroller->windowBounds().top);
    EXPECT_LT(main->grid()->windowBounds().top, scroller->windowBounds().top);
    // A click on the header still sorts.
    click(*header->children().at(ContentItemGridModel::Name));
    EXPECT_EQ(main->grid()->sortColumn(), int(ContentItemGridModel::Name));
    scroller->scrollTo(0, false);
    settle();
    EXPECT_EQ(header->windowBounds().top, before);
}

}  // namespace
}  // namespace cw::mainwindow
