#pragma once

#include <memory>

#include "controller/CratewrightController.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/GridDataView.h"
#include "model/ContentItem.h"
#include "model/CratewrightModel.h"

namespace cw::playback {
class WaveformCache;
}

namespace cw::mainwindow {

class PlayButton;

// The content grid: every item of the bank in eight columns, rows 20 high, in the items' sort
// key order until a column header is clicked.
class ContentItemGridView : public GridDataView {
public:
    static constexpr float kRowHeight = 20;
    // Between the play button and the name in the Name column.
    static constexpr float kNameCellSpacing = 4;

    static std::shared_ptr<ContentItemGridView> create();
    ContentItemGridView();

    // Creates the table model over the bank and shows it.
    void setup(std::shared_ptr<model::CratewrightModel> model,
               std::shared_ptr<controller::CratewrightController> controller);

    const std::shared_ptr<ContentItemGridModel>& tableModel() const { return tableModel_; }

    // Audio rows have a play button before their name: a click emits playClicked. The row of
    // the item set here (null for none) shows a stop square in its place.
    void setPlaying(const ItemPtr& item);
    ItemPtr playing() const { return playing_.lock(); }
    // The play button of the item's row, null when the row has none (or no cells now).
    std::shared_ptr<PlayButton> playButtonOf(const ItemPtr& item) const;
    base::Signal<const ItemPtr&> playClicked;

    // Draws the overviews of audio items in the Waveform column, made by this cache; other items
    // show nothing there. After setup.
    void setWaveforms(std::shared_ptr<playback::WaveformCache> cache);
    const std::shared_ptr<playback::WaveformCache>& waveforms() const { return waveforms_; }

    // Marks the rows of items with problems: their text in the alert colour, a warning icon
    // before the name and a tooltip that says what is wrong (the other items' sources for a
    // shared bank path, the source's path for a missing one). After setup.
    void setProblems(std::shared_ptr<ItemProblems> problems);
    // The tooltip of a marked row; empty for an item without a mark.
    std::u16string problemText(const model::ContentItem& item) const;

    // The Author cell: empty without an author, else a user icon in the text's colour and the
    // author's name.
    static std::shared_ptr<ui::UIComponent> makeAuthorCell(const std::u16string& author);
    // The cells of text shared by the grid's header and rows.
    static GridCellMaker cellMaker();

private:
    std::shared_ptr<ui::UIComponent> markedCell(int column, const ItemPtr& item) const;
    // The name after a play button (audio) or a gap as wide (other items), so names line up.
    std::shared_ptr<ui::UIComponent> makeNameCell(const ItemPtr& item);

    std::shared_ptr<ContentItemGridModel> tableModel_;
    std::shared_ptr<controller::CratewrightController> controller_;
    std::shared_ptr<playback::WaveformCache> waveforms_;
    std::weak_ptr<model::ContentItem> playing_;
};

}  // namespace cw::mainwindow
