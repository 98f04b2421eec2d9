#pragma once

#include <memory>
#include <vector>

#include "mainwindow/ChangePopupLayout.h"
#include "mainwindow/ContentField.h"
#include "ui/core/UIComponent.h"

namespace cw::controller {
class CratewrightController;
}
namespace cw::model {
class ContentItem;
}

namespace cw::mainwindow {

// A modal popup that sets one field (folder, author, description or file name) of several
// items at once. Several file names are numbered 1, 2, 3 ... in the given order.
class ChangeFieldPopup : public ui::UIComponent {
public:
    using ItemPtr = std::shared_ptr<model::ContentItem>;

    static constexpr float kWidth = 500;
    static constexpr float kHeight = 200;

    static std::shared_ptr<ChangeFieldPopup> create();
    ChangeFieldPopup();
    ~ChangeFieldPopup() override;

    // `items` in grid display order.
    void setup(std::vector<ItemPtr> items, ContentField field,
               std::shared_ptr<controller::CratewrightController> controller);

    const std::shared_ptr<ui::Label>& titleLabel() const { return fields_.label; }
    const std::shared_ptr<ui::ScrollableEditBox>& editBox() const { return fields_.box; }
    const std::shared_ptr<ui::TextButton>& okButton() const { return buttons_.ok; }
    const std::shared_ptr<ui::TextButton>& cancelButton() const { return buttons_.cancel; }
    // Why the typed folder cannot be used; hidden while it can (and for other fields).
    const std::shared_ptr<ui::Label>& reasonLine() const { return reason_; }

    // Applies the text to every item and closes.
    void accept();
    // Closes without changes.
    void cancel();

private:
    void build();
    // OK and Enter apply only a folder that stays inside the bank.
    void checkText();

    std::vector<ItemPtr> items_;
    ContentField field_ = ContentField::Folder;
    std::shared_ptr<controller::CratewrightController> controller_;
    changepopup::FieldBlock fields_;
    changepopup::ButtonRow buttons_;
    std::shared_ptr<ui::Label> reason_;
};

}  // namespace cw::mainwindow
