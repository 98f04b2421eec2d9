#include "mainwindow/ChangeFieldPopup.h"

#include <string>

#include "model/ContentItem.h"
#include "model/FolderRules.h"
#include "ui/core/UI.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {

namespace {

std::u16string titlePrefix(ContentField field) {
    switch (field) {
        case ContentField::Folder:
            return u"Change folder of ";
        case ContentField::Author:
            return u"Change author of ";
        case ContentField::Description:
            return u"Change description of ";
        case ContentField::FileName:
            return u"Change filename of ";
    }
    return {};
}

std::u16string decimal(size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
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
    reason_ = changepopup::addReasonLine(fields_);
    buttons_ = changepopup::addButtonRow(*this);
    buttons_.ok->clicked().connect([this](ui::UIComponent&, ui::MouseEvent&) { accept(); }, self);
    buttons_.cancel->clicked().connect([this](ui::UIComponent&, ui::MouseEvent&) { cancel(); },
                                       self);
    const auto& box = fields_.box->editBox();
    box->onEnter.connect([this](ui::EditBox&) { accept(); }, self);
    box->onEscape.connect([this](ui::EditBox&) { cancel(); }, self);
    box->onTextChanged.connect([this](ui::EditBox&) { checkText(); }, self);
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
    fields_.label->setText(titlePrefix(field) + decimal(items_.size()) + u" files");
    checkText();
}

void ChangeFieldPopup::checkText() {
    const std::u16string refusal =
        field_ == ContentField::Folder ? model::folderRefusal(fields_.box->text()) : u"";
    changepopup::showReason(*reason_, refusal);
    buttons_.ok->setEnabled(refusal.empty());
}

void ChangeFieldPopup::accept() {
    if (!buttons_.ok->enabled()) return;
    const std::u16string text = fields_.box->text();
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
                item.setFileName(items_.size() == 1 ? text : text + u" " + decimal(k + 1));
                break;
        }
    }
    removeFromParent();
}

void ChangeFieldPopup::cancel() {
    removeFromParent();
}

}  // namespace cw::mainwindow
