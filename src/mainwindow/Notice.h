#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "ui/widgets/ListContainer.h"

namespace cw::ui {
class Label;
class SnapinScroller;
class TextButton;
class VectorDrawing;
}  // namespace cw::ui

namespace cw::mainwindow {

// One message of the notice strip above the grid: an icon, a line of text, buttons for what
// the user can do about it, a close button and, when it has some, a list of details that the
// "Details" button opens (scrollable, so hundreds of lines stay in a small space).
class Notice : public ui::ListContainer {
public:
    enum class Kind { Warning, Success };

    static std::shared_ptr<Notice> create(Kind kind, std::u16string text);
    Notice();

    const std::u16string& text() const { return text_; }
    void setText(std::u16string text);
    // Lines shown under "Details"; none hides the button.
    void setDetails(const std::vector<std::u16string>& lines);
    const std::vector<std::u16string>& details() const { return detailLines_; }
    // A button on the notice's line, before the close button.
    std::shared_ptr<ui::TextButton> addAction(std::u16string text);

    void setDetailsOpen(bool open);
    bool detailsOpen() const { return detailsOpen_; }

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::TextButton>& detailsButton() const { return detailsButton_; }
    const std::shared_ptr<ui::TextButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::SnapinScroller>& detailsView() const { return detailsView_; }

    // The close button was pressed (the strip then removes the notice).
    base::Signal<Notice&> closed;

protected:
    std::u16string accessibleDefaultName() const override { return text_; }

private:
    void build(Kind kind);
    std::shared_ptr<ui::TextButton> makeButton(std::u16string text);

    std::u16string text_;
    std::vector<std::u16string> detailLines_;
    bool detailsOpen_ = false;
    std::shared_ptr<ui::ListContainer> line_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::TextButton> detailsButton_;
    std::shared_ptr<ui::TextButton> closeButton_;
    std::shared_ptr<ui::SnapinScroller> detailsView_;
    std::shared_ptr<ui::ListContainer> detailsList_;
};

}  // namespace cw::mainwindow
