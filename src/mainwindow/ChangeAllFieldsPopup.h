#pragma once

#include <memory>

#include "mainwindow/ChangePopupLayout.h"
#include "ui/core/UIComponent.h"

namespace cw::controller {
class CratewrightController;
}
namespace cw::model {
class ContentItem;
}

namespace cw::mainwindow {

// A modal popup that edits the file name, description, author and folder of one item. The
// description and author can be edited only where the item's content type carries them, and
// OK needs a file name.
class ChangeAllFieldsPopup : public ui::UIComponent {
public:
    static constexpr float kWidth = 500;
    static constexpr float kHeight = 300;

    static std::shared_ptr<ChangeAllFieldsPopup> create();
    ChangeAllFieldsPopup();
    ~ChangeAllFieldsPopup() override;

    void setup(std::shared_ptr<model::ContentItem> item,
               std::shared_ptr<controller::CratewrightController> controller);

    const std::shared_ptr<ui::ScrollableEditBox>& fileNameBox() const { return fileName_.box; }
    const std::shared_ptr<ui::ScrollableEditBox>& descriptionBox() const {
        return description_.box;
    }
    const std::shared_ptr<ui::ScrollableEditBox>& authorBox() const { return author_.box; }
    const std::shared_ptr<ui::ScrollableEditBox>& folderBox() const { return folder_.box; }
    const std::shared_ptr<ui::TextButton>& okButton() const { return buttons_.ok; }
    // Why the folder or the file name cannot be used; hidden while both can.
    const std::shared_ptr<ui::Label>& reasonLine() const { return reason_; }
    const std::shared_ptr<ui::TextButton>& cancelButton() const { return buttons_.cancel; }

    // Writes the four boxes to the item and closes.
    void accept();
    void cancel();

private:
    void build();
    void updateOkEnabled();

    std::shared_ptr<model::ContentItem> item_;
    std::shared_ptr<controller::CratewrightController> controller_;
    changepopup::FieldBlock fileName_;
    changepopup::FieldBlock description_;
    changepopup::FieldBlock author_;
    changepopup::FieldBlock folder_;
    changepopup::ButtonRow buttons_;
    std::shared_ptr<ui::Label> reason_;
};

}  // namespace cw::mainwindow
