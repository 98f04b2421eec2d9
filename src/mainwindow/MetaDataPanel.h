#pragma once

#include <filesystem>
#include <memory>

#include "base/Signal.h"
#include "graphics/Image.h"
#include "ui/widgets/ListContainer.h"

namespace cw::model {
class CratewrightModel;
}

namespace cw::ui {
class EditableField;
class FileDropTarget;
class Label;
class TextButton;
class VectorDrawing;
}  // namespace cw::ui

namespace cw::mainwindow {

// The top of the main window's content: the bank's header image with its "Set Header Image"
// button and drop target, and the bank's title, author and description as editable fields.
// Reads and writes only the bank model, keeping no copy of its values.
class MetaDataPanel : public ui::ListContainer {
public:
    static constexpr char kImageDialogClientId[] = "{1CF33A82-7D35-4872-A8D5-C7E8960E33C6}";

    static std::shared_ptr<MetaDataPanel> create();
    MetaDataPanel();
    ~MetaDataPanel() override;

    void setModel(const std::shared_ptr<model::CratewrightModel>& model);

    // Asks for an image file and makes it the header image.
    void chooseHeaderImage();
    // Makes the file the header image; a file that cannot be used is named in a message box
    // together with the reason, and the previous image stays.
    void setHeaderImage(const std::filesystem::path& path);

    const std::shared_ptr<ui::UIComponent>& headerArea() const { return headerArea_; }
    const std::shared_ptr<ui::TextButton>& setHeaderImageButton() const { return button_; }
    const std::shared_ptr<ui::FileDropTarget>& imageDropTarget() const { return dropTarget_; }
    const std::shared_ptr<ui::UIComponent>& dropHint() const { return dropHint_; }
    const std::shared_ptr<ui::EditableField>& titleField() const { return title_; }
    const std::shared_ptr<ui::EditableField>& authorField() const { return author_; }
    const std::shared_ptr<ui::EditableField>& descriptionField() const { return description_; }
    // The header image as last drawn: scaled once to the area's size in device pixels.
    const graphics::Image& scaledHeaderImage() const { return scaled_; }

private:
    void build();
    void buildHeaderArea();
    void buildFieldsRow();
    void fillFieldsFromModel();
    void writeFieldsToModel();
    void applyWidths();
    void headerChanged();
    void paintHeaderImage(graphics::Canvas& canvas);

    std::shared_ptr<model::CratewrightModel> model_;
    std::shared_ptr<ui::UIComponent> headerArea_;
    std::shared_ptr<ui::TextButton> button_;
    std::shared_ptr<ui::FileDropTarget> dropTarget_;
    std::shared_ptr<ui::UIComponent> dropHint_;
    std::shared_ptr<ui::UIComponent> fieldsRow_;
    std::shared_ptr<ui::VectorDrawing> bankIcon_;
    std::shared_ptr<ui::VectorDrawing> userIcon_;
    std::shared_ptr<ui::EditableField> title_;
    std::shared_ptr<ui::EditableField> author_;
    std::shared_ptr<ui::EditableField> description_;

    // The scaled copy and what it was made from.
    graphics::Image scaled_;
    std::weak_ptr<const graphics::Image::Data> scaledFrom_;
    int scaledWidth_ = 0;
    int scaledHeight_ = 0;

    std::vector<base::ScopedConnection> modelConnections_;
};

}  // namespace cw::mainwindow
