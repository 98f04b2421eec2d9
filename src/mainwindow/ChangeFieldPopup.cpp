/*
 * Popup that applies one typed text to the same field of several items. setup() stores the items
 * and the field and titles the popup with the count; checkText() runs on each edit and, for
 * folders only, shows a refusal and disables OK. accept(), reached by OK or Enter, writes the text
 * to every item inside one undo step and removes the popup; Escape or Cancel removes it unchanged.
 */
#include "mainwindow/ChangeFieldPopup.h"

#include <string>

#include "base/TextConversion.h"
#include "controller/CratewrightController.h"
#include "model/ContentItem.h"
#include "model/FolderRules.h"
#include "ui/core/UI.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {

namespace {

// The popup's title before the count, and the name of its undo step ("Undo Change Author").
struct FieldTexts {
    std::u16string_view titlePrefix;
    std::u16string_view stepName;
};

FieldTexts textsOf(ContentField field) {
    switch (field) {
        case ContentField::Folder:
            return {u"Change folder of ", u"Change Folder"};
        case ContentField::Author:
            return {u"Change author of ", u"Change Author"};
        case ContentField::Description:
            return {u"Change description of ", u"Change Description"};
        case ContentField::FileName:
            return {u"Change filename of ", u"Change Filename"};
    }
    // Reached only for a value outside the enum; the result then holds two empty views.
    return {};
}

}  // namespace

std::shared_ptr<ChangeFieldPopup> ChangeFieldPopup::create() {
    auto popup = std::make_shared<ChangeFieldPopup>();
    popup->build();
    return popup;
}

ChangeFieldPopup::ChangeFieldPopup() = default;
ChangeFieldPopup::~ChangeFieldPopup() = default;

void ChangeFieldPopup::build() {
    auto self = weak_from_this();
    changepopup::stylePopup(*this, kWidth, kHeight);
    fields_ = changepopup::addFieldBlock(*this, 64, {});
    setAccessibleLabel(fields_.label);
    reason_ = changepopup::addReasonLine(fields_);
    buttons_ = changepopup::addButtonRow(*this);
    buttons_.ok->clicked().connect([this](ui::UIComponent&, ui::MouseEvent&) { accept(); }, self);
    buttons_.cancel->clicked().connect([this](ui::UIComponent&, ui::MouseEvent&) { cancel(); },
                                       self);
    const auto& box = fields_.box->editBox();
    // Enter goes through accept(), whose enabled check keeps an invalid folder from being applied
    // by keyboard.
    box->onEnter.connect([this](ui::EditBox&) { accept(); }, self);
    box->onEscape.connect([this](ui::EditBox&) { cancel(); }, self);
    box->onTextChanged.connect([this](ui::EditBox&) { checkText(); }, self);
    // Focus can only be given once a host exists, so it waits for the attach signal.
    onAttachedToHost.connect(
        [this](ui::UIComponent&, const std::shared_ptr<ui::UI>& host) {
            host->setFocus(fields_.box->editBox());
        },
        self);
}

void ChangeFieldPopup::setup(std::vector<ItemPtr> items, ContentField field,
                             std::shared_ptr<controller::CratewrightController> controller) {
    items_ = std::move(items);
    field_ = field;
    controller_ = std::move(controller);
    // For example, three items and the Author field give the title "Change author of 3 files".
    fields_.label->setText(std::u16string(textsOf(field).titlePrefix) + base::toUtf16(std::to_string(items_.size())) +
                           u" files");
    checkText();
}

void ChangeFieldPopup::checkText() {
    // Author, description and file name are never refused, so for them the reason line stays
    // hidden and OK stays enabled.
    const std::u16string refusal =
        field_ == ContentField::Folder ? model::folderRefusal(fields_.box->text()) : u"";
    changepopup::showReason(*reason_, refusal);
    buttons_.ok->setEnabled(refusal.empty());
}

void ChangeFieldPopup::accept() {
    // Guards Enter and direct calls the same way the disabled button guards clicks.
    if (!buttons_.ok->enabled()) return;
    // Read once, so every item gets the same text.
    const std::u16string text = fields_.box->text();
    // All item writes happen while this step is held, under a name such as "Change Folder".
    model::EditHistory::Step step(controller_->model().history(),
                                  std::u16string(textsOf(field_).stepName));
    for (size_t k = 0; k < items_.size(); ++k) {
        model::ContentItem& item = *items_[k];
        switch (field_) {
            case ContentField::Folder:
                item.setFolder(text);
                break;
            case ContentField::Author:
                item.author().setValue(text);
                break;
            case ContentField::Description:
                item.description().setValue(text);
                break;
            case ContentField::FileName:
                // A single item gets the text as is; with three items and "Kick" they become "Kick
                // 1", "Kick 2", "Kick 3", numbered by position in items_.
                item.setFileName(
                    items_.size() == 1 ? text : text + u" " + base::toUtf16(std::to_string(k + 1)));
                break;
        }
    }
    removeFromParent();
}

void ChangeFieldPopup::cancel() {
    removeFromParent();
}

}  // namespace cw::mainwindow
