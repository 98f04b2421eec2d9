/*
 * Builds the bank's metadata panel and keeps it in step with a CratewrightModel. The header area
 * paints the model's header image scaled to cover it, and takes a new image from a file dialog or
 * a single dropped file. The title, author and description fields are refilled from the model
 * whenever one of its strings changes, and all three are written back when any edit finishes.
 * setModel links the panel to the model's change signals, and every write to the model happens
 * inside a named EditHistory step.
 */
#include "mainwindow/MetaDataPanel.h"

#include <cmath>

#include "base/PathRules.h"
#include "base/TextConversion.h"
#include "graphics/Canvas.h"
#include "graphics/CanvasStateGuard.h"
#include "graphics/CoverScaling.h"
#include "model/CratewrightModel.h"
#include "mainwindow/DialogStartFolder.h"
#include "model/HeaderImageFile.h"
#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/core/UI.h"
#include "ui/core/UIWindow.h"
#include "ui/input/FileDropTarget.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {

using namespace cw::ui;

namespace {

// Fixed height of the header area in layout units; the painted image is scaled to cover this area.
constexpr float kHeaderHeight = 170;
// Room the fields row leaves beside the fields for the icons and padding.
constexpr float kFieldsInset = 100;

// Typography for the title line: 19-unit text on a 23-unit line, where setBodyTextStyle below
// gives the author and description 12-unit text on 15.
void setTitleTextStyle(UIComponent& c) {
    c.setStyle<styles::TextTypeFace>("Sans");
    c.setStyle<styles::TextSize>(19);
    c.setStyle<styles::TextBaseLine>(19);
    c.setStyle<styles::TextCapLine>(5);
    c.setStyle<styles::TextLineHeight>(23);
}

void setBodyTextStyle(UIComponent& c) {
    c.setStyle<styles::TextTypeFace>("Sans");
    c.setStyle<styles::TextSize>(12);
    c.setStyle<styles::TextBaseLine>(12);
    c.setStyle<styles::TextCapLine>(4);
    c.setStyle<styles::TextLineHeight>(15);
}

// Loads a vector icon by resource name and draws it at the given scale, for example 0.5 for half
// size.
std::shared_ptr<VectorDrawing> icon(std::string_view name, float scale) {
    auto drawing = std::make_shared<VectorDrawing>();
    drawing->loadDrawing(name);
    drawing->setDrawScale(scale);
    return drawing;
}

}  // namespace

// build runs after make_shared because its connections use weak_from_this, which is empty while
// the constructor is still running.
std::shared_ptr<MetaDataPanel> MetaDataPanel::create() {
    auto panel = std::make_shared<MetaDataPanel>();
    panel->build();
    return panel;
}

MetaDataPanel::MetaDataPanel() : ListContainer(ListContainer::Vertical) {}
MetaDataPanel::~MetaDataPanel() = default;

void MetaDataPanel::build() {
    // The panel is fixed at 400 units wide and stacks the header area above the fields row, 16
    // units apart.
    setSpacing(16);
    bindBackgroundColor<styles::ControlBackgroundColor>();
    setPadding(0);
    setHorizontalAlignment(Alignment::Stretch);
    setFixedWidth(400);
    setVerticalAlignment(Alignment::Start);
    setAccessibleRole(AccessibleRole::Panel);
    setAccessibleName(u"Bank");
    buildHeaderArea();
    buildFieldsRow();
    // Tab reaches the title, author and description before the header image's button.
    setTabOrder({fieldsRow_, headerArea_});
    onResized.connect([this](UIComponent&) { applyWidths(); }, weak_from_this());
}

void MetaDataPanel::buildHeaderArea() {
    auto self = weak_from_this();
    headerArea_ = std::make_shared<UIComponent>();
    headerArea_->bindBackgroundColor<styles::PanelBackgroundColor>();
    headerArea_->setHorizontalAlignment(Alignment::Stretch);
    headerArea_->setFixedHeight(kHeaderHeight);
    headerArea_->setPadding(0, 16, 16, 0);
    headerArea_->setAccessibleRole(AccessibleRole::Image);
    headerArea_->setAccessibleName(u"Header image");
    // The image is painted by this panel into the header area, so the button, drop target and hint
    // added below draw over it.
    headerArea_->onPaint.connect(
        [this](UIComponent&, graphics::Canvas& canvas) { paintHeaderImage(canvas); }, self);
    addChild(headerArea_);

    button_ = TextButton::create(u"Set Header Image");
    button_->setHorizontalAlignment(Alignment::Start);
    button_->setVerticalAlignment(Alignment::End);
    button_->setMargins(0, 0, 0, 16);
    button_->setPadding(5, 10, 5, 10);
    button_->setStyle<TextButton::IconScale>(1);
    button_->setAccentStyle(*this);
    button_->setFocusableWhenEnabled(true);
    button_->clicked().connect([this](UIComponent&, MouseEvent&) { chooseHeaderImage(); }, self);
    headerArea_->addChild(button_);

    // The drop target covers the whole header area and takes only png, jpg and jpeg files, the
    // same list the file dialog offers.
    dropTarget_ = FileDropTarget::create();
    dropTarget_->setHorizontalAlignment(Alignment::Stretch);
    dropTarget_->setVerticalAlignment(Alignment::Stretch);
    dropTarget_->setAcceptedExtensions({u"png", u"jpg", u"jpeg"});
    dropTarget_->setHint("icons/download.vec", u"Drop background image.");
    dropTarget_->onFilesDropped.connect(
        [this](const std::shared_ptr<FileDragDropMetaModePayload>& payload) {
            // Only a single image is taken; several at once are ignored.
            if (payload && payload->files.size() == 1) setHeaderImage(payload->files.front());
        },
        self);
    headerArea_->addChild(dropTarget_);

    // A centred icon and italic label; headerChanged collapses it once the model has a background
    // path.
    auto hint = std::make_shared<ListContainer>(ListContainer::Horizontal);
    hint->setHorizontalAlignment(Alignment::Center);
    hint->setVerticalAlignment(Alignment::Center);
    auto dragIcon = icon("icons/drag.vec", 0.5f);
    dragIcon->setVerticalAlignment(Alignment::Center);
    dragIcon->setMargins(0, 6, 0, 0);
    hint->addChild(dragIcon);
    auto hintLabel = std::make_shared<Label>(u"Drop header image here");
    hintLabel->setStyle<styles::TextItalic>(true);
    hintLabel->setStyle<styles::TextColor>(style<styles::ForegroundColor>());
    hintLabel->setVerticalAlignment(Alignment::Center);
    hint->addChild(hintLabel);
    dropHint_ = hint;
    headerArea_->addChild(dropHint_);
}

void MetaDataPanel::buildFieldsRow() {
    auto self = weak_from_this();
    auto row = std::make_shared<ListContainer>(ListContainer::Horizontal);
    row->setHorizontalAlignment(Alignment::Stretch);
    row->setVerticalAlignment(Alignment::Stretch);
    row->setPadding(0, 0, 20, 8);
    fieldsRow_ = row;
    addChild(fieldsRow_);

    bankIcon_ = icon("icons/bank_open.vec", 1.5f);
    bankIcon_->setHorizontalAlignment(Alignment::Start);
    bankIcon_->setVerticalAlignment(Alignment::Stretch);
    bankIcon_->setPaddingTop(0);
    bankIcon_->setMargins(2, 0, 0, 0);
    row->addChild(bankIcon_);

    auto column = std::make_shared<ListContainer>(ListContainer::Vertical);
    column->setPaddingLeft(8);
    column->setHorizontalAlignment(Alignment::Stretch);
    column->setVerticalAlignment(Alignment::Start);
    row->addChild(column);

    auto titleLine = std::make_shared<ListContainer>(ListContainer::Horizontal);
    titleLine->setHorizontalAlignment(Alignment::Stretch);
    titleLine->setVerticalAlignment(Alignment::End);
    column->addChild(titleLine);

    title_ = EditableField::create();
    setTitleTextStyle(*title_);
    title_->setPlaceholder(u"Title");
    title_->setMaximumWidth(550);
    title_->setVerticalAlignment(Alignment::End);
    titleLine->addChild(title_);

    auto authorGroup = std::make_shared<ListContainer>(ListContainer::Horizontal);
    authorGroup->setVerticalAlignment(Alignment::End);
    authorGroup->setPaddingBottom(0);
    titleLine->addChild(authorGroup);

    userIcon_ = icon("icons/user.vec", 0.5f);
    userIcon_->setOverrideColorEnabled(true);
    userIcon_->setOverrideColor(style<styles::ForegroundColor>());
    userIcon_->setVerticalAlignment(Alignment::End);
    userIcon_->setMargins(0, 0, 2, 2);
    userIcon_->setPadding(0, 0, 0, 0);
    authorGroup->addChild(userIcon_);

    author_ = EditableField::create();
    setBodyTextStyle(*author_);
    author_->setPlaceholder(u"Author");
    author_->setMaximumWidth(275);
    author_->setVerticalAlignment(Alignment::Start);
    authorGroup->addChild(author_);

    description_ = EditableField::create();
    setBodyTextStyle(*description_);
    description_->setStyle<styles::TextColor>(style<styles::ForegroundColor>());
    description_->setPlaceholder(u"Description");
    description_->setMaximumWidth(1000);
    column->addChild(description_);

    // Finishing an edit in any one of the three fields writes all three to the model.
    for (const auto& field : {title_, author_, description_})
        field->onEditFinished.connect(
            [this](EditableField&, const std::u16string&) { writeFieldsToModel(); }, self);
}

// The model must not be null, since it is dereferenced at once. Clearing modelConnections_ first
// releases the connections made to any previous model.
void MetaDataPanel::setModel(const std::shared_ptr<model::CratewrightModel>& model) {
    model_ = model;
    modelConnections_.clear();
    auto self = weak_from_this();
    // The signal's arguments are ignored: a change to any one of the strings refills all three
    // fields.
    auto refill = [this](model::ModelString&, const std::u16string&, const std::u16string&) {
        fillFieldsFromModel();
    };
    modelConnections_.emplace_back(model_->name().changed().connect(refill, self));
    modelConnections_.emplace_back(model_->author().changed().connect(refill, self));
    modelConnections_.emplace_back(model_->description().changed().connect(refill, self));
    modelConnections_.emplace_back(
        model_->headerChanged().connect([this] { headerChanged(); }, self));
    // Fields, widths and the drop hint are brought up to date now rather than on the first change
    // signal.
    fillFieldsFromModel();
    applyWidths();
    headerChanged();
}

void MetaDataPanel::fillFieldsFromModel() {
    title_->setValue(model_->name().value());
    author_->setValue(model_->author().value());
    description_->setValue(model_->description().value());
}

void MetaDataPanel::writeFieldsToModel() {
    if (!model_) return;
    // Read all three first: each write may refill the fields from the model.
    const std::u16string author = author_->value();
    const std::u16string name = title_->value();
    const std::u16string description = description_->value();
    // The step is named after the first field that differs, checked as author, title, then
    // description. Editing only the title gives "Change Bank Title", and when nothing differs the
    // name falls back to "Change Bank Description". The step object lives to the end of the
    // function, around all three writes.
    model::EditHistory::Step step(model_->history(),
                                  author != model_->author().value() ? u"Change Bank Author"
                                  : name != model_->name().value()   ? u"Change Bank Title"
                                                                     : u"Change Bank Description");
    model_->author().setValue(author);
    model_->name().setValue(name);
    model_->description().setValue(description);
}

// Worked example: at the fixed width of 400, title and author may each take (400 - 100) * 0.5 =
// 150 units and the description 300. These replace the limits of 550, 275 and 1000 set while
// building.
void MetaDataPanel::applyWidths() {
    const float w = width();
    title_->setMaximumWidth((w - kFieldsInset) * 0.5f);
    author_->setMaximumWidth((w - kFieldsInset) * 0.5f);
    description_->setMaximumWidth(w - kFieldsInset);
}

void MetaDataPanel::chooseHeaderImage() {
    const auto host = this->host();
    const auto window = host ? host->window() : nullptr;
    // Without a host window there is nothing to show the dialog in, so nothing happens.
    if (!window) return;
    FileDialogOptions options;
    options.title = u"Create Bank";
    options.filters = {{u"Image file", {u"png", u"jpg", u"jpeg"}}};
    options.clientId = kImageDialogClientId;
    options.startFolder = dialogStartFolder(DialogPlace::Pictures, UserPlaces::find({}));
    const std::filesystem::path path = window->showOpenDialog(options);
    // An empty path sets nothing; headerChanged runs either way, repainting the area and updating
    // the hint.
    if (!path.empty()) setHeaderImage(path);
    headerChanged();
}

void MetaDataPanel::setHeaderImage(const std::filesystem::path& path) {
    // Picking the image already in use, or having no model, does nothing and records no edit step.
    if (!model_ || base::samePath(path, model_->backgroundPath())) return;
    model::HeaderImageFile file = model::HeaderImageFile::read(path);
    // An unreadable image leaves the model unchanged. The message, which adds file.problem as the
    // reason, appears only when there is a window to show it in.
    if (file.image.empty()) {
        const auto host = this->host();
        if (const auto window = host ? host->window() : nullptr)
            window->showMessage(u"Error when setting header image",
                                u"Could not use \"" + base::toUtf16(path.string()) +
                                    u"\" as the header image. " + file.problem);
        return;
    }
    model::EditHistory::Step step(model_->history(), u"Set Header Image");
    model_->setBackgroundImage(path, std::move(file.image));
}

void MetaDataPanel::headerChanged() {
    headerArea_->repaint();
    // The hint shows while there is no model or the model has no background path.
    const bool noImage = !model_ || model_->backgroundPath().empty();
    dropHint_->setVisibility(noImage ? Visibility::Visible : Visibility::Collapsed);
}

void MetaDataPanel::paintHeaderImage(graphics::Canvas& canvas) {
    if (!model_ || model_->headerImage().empty()) return;
    const graphics::Image& image = model_->headerImage();
    const float aw = headerArea_->width();
    const float ah = headerArea_->height();
    const float s = headerArea_->scale();
    // Worked example: a 400 x 170 area at scale 2 needs an 800 x 340 image in device pixels. Sizes
    // are rounded with lround, and an area that rounds to zero paints nothing.
    const int pw = int(std::lround(aw * s));
    const int ph = int(std::lround(ah * s));
    if (pw <= 0 || ph <= 0) return;
    // Smooth scaling of a large photo is slow, and the area repaints on every hover and every
    // tick of the drop target's dashes: scale once per image and device size.
    if (scaledFrom_.lock() != image.data() || scaledWidth_ != pw || scaledHeight_ != ph) {
        scaled_ = graphics::scaleToCover(image, pw, ph);
        // The source is held weakly, so the cache keeps no old image data alive. Once that data is
        // freed, lock() yields null and the next paint rescales.
        scaledFrom_ = image.data();
        scaledWidth_ = pw;
        scaledHeight_ = ph;
    }
    graphics::CanvasStateGuard guard(canvas);
    canvas.clipRect({0, 0, aw, ah});
    // The device-pixel copy is drawn into the area's rectangle in layout units, so it lands one to
    // one on pixels; the guard undoes the clip when painting returns.
    canvas.drawImageRect(scaled_, {0, 0, aw, ah});
}

}  // namespace cw::mainwindow
