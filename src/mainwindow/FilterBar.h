#pragma once

#include <memory>
#include <string>

#include "base/Signal.h"
#include "mainwindow/GridLine.h"
#include "ui/input/ClickHandler.h"

namespace cw::ui {
class Label;
class ScrollableEditBox;
class VectorDrawing;
}  // namespace cw::ui

namespace cw::mainwindow {

// The box above the grid whose words filter its rows, after the title "Filter". Typing changes the filter
// at once; Escape clears the box (on an empty box it hands the keys back to the grid, as
// Enter does), and so does the cross at its right end. A hint in italics shows while it is empty.
class FilterBar : public GridLine {
public:
    static constexpr float kBoxWidth = 280;

    static std::shared_ptr<FilterBar> create();
    FilterBar();

    std::u16string text() const;
    void setText(const std::u16string& text);
    void clear() { setText({}); }
    const std::shared_ptr<ui::ScrollableEditBox>& box() const { return box_; }
    const std::shared_ptr<ui::VectorDrawing>& clearButton() const { return clearButton_; }
    const std::shared_ptr<ui::Label>& hint() const { return hint_; }

    // The text changed (typed, cleared or set).
    base::Signal<const std::u16string&> textChanged;
    // Enter, or Escape on an empty box: the user is done with the box.
    base::Signal<> finished;

private:
    void build();
    void changed();

    std::shared_ptr<ui::ScrollableEditBox> box_;
    std::shared_ptr<ui::Label> hint_;
    std::shared_ptr<ui::VectorDrawing> clearButton_;
    ui::ClickHandler clearClick_;
};

}  // namespace cw::mainwindow
