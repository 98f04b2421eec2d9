/*
 * Popup that edits one item's file name, description, author and folder together. create() builds
 * the widgets, setup() fills them from the item and decides which boxes are editable, and each
 * edit to the name or folder rechecks whether OK may be pressed. accept() writes all four boxes to
 * the item as one undo step and removes the popup; cancel() only removes it.
 */
#include "mainwindow/ChangeAllFieldsPopup.h"

#include "base/PathRules.h"
#include "controller/CratewrightController.h"
#include "model/ContentItem.h"
#include "model/FolderRules.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {

std::shared_ptr<ChangeAllFieldsPopup> ChangeAllFieldsPopup::create() {
    auto popup = std::make_shared<ChangeAllFieldsPopup>();
    // build() runs after make_shared because weak_from_this() is empty while the constructor is
    // still running.
    popup->build();
    return popup;
}

ChangeAllFieldsPopup::ChangeAllFieldsPopup() = default;
ChangeAllFieldsPopup::~ChangeAllFieldsPopup() = default;

void ChangeAllFieldsPopup::build() {
    auto self = weak_from_this();
    changepopup::stylePopup(*this, kWidth, kHeight);
    setAccessibleName(u"Change Item");
    fileName_ = changepopup::addFieldBlock(*this, 16, u"File Name");
    description_ = changepopup::addFieldBlock(*this, 64, u"Description");
    author_ = changepopup::addFieldBlock(*this, 112, u"Author");
    folder_ = changepopup::addFieldBlock(*this, 160, u"Folder");
    reason_ = changepopup::addReasonLine(folder_);
    buttons_ = changepopup::addButtonRow(*this);
    buttons_.ok->clicked().connect([this](ui::UIComponent&, ui::MouseEvent&) { accept(); }, self);
    buttons_.cancel->clicked().connect([this](ui::UIComponent&, ui::MouseEvent&) { cancel(); },
                                       self);
    // Only these two boxes can make the popup invalid, so description and author edits are not
    // watched.
    for (const auto* block : {&fileName_, &folder_}) {
        block->box->editBox()->onTextChanged.connect([this](ui::EditBox&) { updateOkEnabled(); },
                                                     self);
    }
}

void ChangeAllFieldsPopup::setup(std::shared_ptr<model::ContentItem> item,
                                 std::shared_ptr<controller::CratewrightController> controller) {
    item_ = std::move(item);
    controller_ = std::move(controller);
    const std::u16string& dst = item_->dstPath().value();
    fileName_.box->setText(std::u16string(base::stemOf(base::fileNameOf(dst))));
    description_.box->setText(item_->description().value());
    author_.box->setText(item_->author().value());
    // Trailing slashes are stripped from the folder, so "a/b/" becomes "a/b", and a root-only
    // parent becomes empty.
    std::u16string folder = base::genericForm(base::parentOf(dst));
    while (!folder.empty() && folder.back() == u'/') folder.pop_back();
    folder_.box->setText(folder);

    bool descriptionEditable = false;
    bool authorEditable = false;
    try {
        const controller::ContentType& type = controller_->categoryFor(item_->category());
        descriptionEditable = type.descriptionEditable;
        authorEditable = type.authorEditable;
    } catch (const std::exception&) {
        // An item of an unknown category keeps both boxes read-only.
    }
    description_.box->editBox()->setEditable(descriptionEditable);
    author_.box->editBox()->setEditable(authorEditable);
    updateOkEnabled();
}

void ChangeAllFieldsPopup::updateOkEnabled() {
    std::u16string refusal = model::folderRefusal(folder_.box->text());
    // The folder's reason wins; the empty-name message appears only when the folder is acceptable.
    if (refusal.empty() && fileName_.box->text().empty())
        refusal = u"The file name cannot be empty.";
    changepopup::showReason(*reason_, refusal);
    buttons_.ok->setEnabled(refusal.empty());
}

void ChangeAllFieldsPopup::accept() {
    // accept() is public, so this guard enforces the OK rule for callers that bypass the button.
    if (!buttons_.ok->enabled()) return;
    // The step is held while all four writes are made, so they are recorded under the single name
    // "Change Item".
    model::EditHistory::Step step(controller_->model().history(), u"Change Item");
    item_->setDestination(folder_.box->text(), fileName_.box->text());
    item_->author().setValue(author_.box->text());
    item_->description().setValue(description_.box->text());
    removeFromParent();
}

void ChangeAllFieldsPopup::cancel() {
    removeFromParent();
}

}  // namespace cw::mainwindow
