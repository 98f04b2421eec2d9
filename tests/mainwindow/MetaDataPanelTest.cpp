#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "mainwindow/MetaDataPanel.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/input/FileDropTarget.h"
#include "ui/input/KeyCodes.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

using testing::Bytes;
using ui::Visibility;

constexpr graphics::Color kRed = 0xFFFF0000;
constexpr graphics::Color kBlue = 0xFF0000FF;

// Two halves, red then blue, split across the long side.
graphics::Image halves(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool first = width >= height ? x < width / 2 : y < height / 2;
            rgba.insert(rgba.end(),
                        {std::uint8_t(first ? 255 : 0), 0, std::uint8_t(first ? 0 : 255), 255});
        }
    return graphics::Image::fromPixels(width, height, std::move(rgba));
}

// The panel, 700 units wide, in an 800 x 400 headless window, bound to a fresh bank.
class PanelTest : public testing::MainWindowFixture {
protected:
    PanelTest() : ui(ui::UI::create([this] { return now; })) {
        ui->root()->setFixedSize(800, 400);
        window = platform::HeadlessWindow::create(ui);
        panel->setFixedWidth(700);
        panel->anchorLeftTop(0, 0);
        ui->root()->addChild(panel);
        panel->setModel(model);
        settle();
    }

    void settle() { window->repaint(); }
    void clickAt(graphics::Point p) {
        ui->pointerMove(p.x, p.y);
        ui->buttonDown(ui::MouseEvent::Button::Left);
        ui->buttonUp(ui::MouseEvent::Button::Left);
        settle();
    }
    void clickOn(const ui::UIComponent& c) {
        const auto b = c.windowBounds();
        clickAt({b.left + 4, b.top + 4});
    }
    void typeInto(const ui::EditableField& field, std::u16string_view text) {
        clickOn(field);
        for (char16_t u : text) ui->character(u);
        ui->keyDown(ui::key::kEnter);
        settle();
    }
    std::filesystem::path writeImage(const std::string& name, const graphics::Image& image) {
        const auto bytes = image.encodePng();
        return content(name, Bytes(bytes.begin(), bytes.end()));
    }
    // Drags the files over the header area and releases them there.
    void drop(std::vector<std::filesystem::path> files) {
        auto payload = std::make_shared<ui::FileDragDropMetaModePayload>();
        payload->files = std::move(files);
        const auto b = panel->headerArea()->windowBounds();
        ui->beginFileDrag(payload);
        ui->pointerMove(b.left + 100, b.top + 50);
        settle();
        ui->pointerMove(b.left + 101, b.top + 50);
        ui->buttonUp(ui::MouseEvent::Button::Left);
        ui->endMetaMode();
        settle();
    }
    graphics::Color headerPixel(float x, float y) {
        const auto b = panel->headerArea()->windowBounds();
        return window->pixelAt(int(b.left + x), int(b.top + y));
    }

    uint32_t now = 1000;
    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<platform::HeadlessWindow> window;
    std::shared_ptr<MetaDataPanel> panel = MetaDataPanel::create();
};

TEST_F(PanelTest, ANewBankShowsItalicPlaceholdersAndTheDropHint) {
    const std::pair<std::shared_ptr<ui::EditableField>, std::u16string> fields[] = {
        {panel->titleField(), u"Title"},
        {panel->authorField(), u"Author"},
        {panel->descriptionField(), u"Description"}};
    for (const auto& [field, placeholder] : fields) {
        EXPECT_EQ(field->displayLabel()->text(), placeholder);
        EXPECT_TRUE(field->displayLabel()->style<ui::styles::TextItalic>());
    }
    EXPECT_EQ(panel->dropHint()->visibility(), Visibility::Visible);
}

TEST_F(PanelTest, TypedFieldsGoToTheModelAndNewEmptiesThem) {
    typeInto(*panel->titleField(), u"Caf\u00e9 Drums");
    EXPECT_EQ(model->name().value(), u"Caf\u00e9 Drums");
    typeInto(*panel->authorField(), u"Ana");
    typeInto(*panel->descriptionField(), u"Dry kits");
    EXPECT_EQ(model->author().value(), u"Ana");
    EXPECT_EQ(model->description().value(), u"Dry kits");
    EXPECT_FALSE(panel->titleField()->displayLabel()->style<ui::styles::TextItalic>());

    controller->newProject();
    settle();
    EXPECT_EQ(panel->titleField()->displayLabel()->text(), u"Title");
    EXPECT_EQ(panel->authorField()->displayLabel()->text(), u"Author");
    EXPECT_EQ(panel->descriptionField()->displayLabel()->text(), u"Description");
}

TEST_F(PanelTest, ModelChangesShowInTheFields) {
    model->name().setValue(u"Opened bank");
    settle();
    EXPECT_EQ(panel->titleField()->displayLabel()->text(), u"Opened bank");
}

TEST_F(PanelTest, FieldWidthsFollowThePanelWidth) {
    EXPECT_EQ(panel->titleField()->maximumSize().width, 300);
    EXPECT_EQ(panel->authorField()->maximumSize().width, 300);
    EXPECT_EQ(panel->descriptionField()->maximumSize().width, 600);
    panel->setFixedWidth(500);
    settle();
    EXPECT_EQ(panel->descriptionField()->maximumSize().width, 400);
}

TEST_F(PanelTest, OneDroppedImageIsSetAndTwoAreIgnored) {
    const auto a = writeImage("a.png", halves(40, 20));
    const auto b = writeImage("b.png", halves(40, 20));
    drop({a, b});
    EXPECT_TRUE(model->backgroundPath().empty());
    EXPECT_EQ(panel->dropHint()->visibility(), Visibility::Visible);

    drop({a});
    EXPECT_EQ(model->backgroundPath(), a);
    EXPECT_EQ(panel->dropHint()->visibility(), Visibility::Collapsed);
}

TEST_F(PanelTest, TheDialogSetsTheHeaderImage) {
    const auto image = writeImage("header.png", halves(40, 20));
    window->queueDialogAnswer(image);
    clickOn(*panel->setHeaderImageButton());
    ASSERT_EQ(window->dialogRequests().size(), 1u);
    const auto& options = window->dialogRequests()[0].options;
    EXPECT_EQ(options.title, u"Create Bank");
    ASSERT_EQ(options.filters.size(), 1u);
    EXPECT_EQ(options.filters[0].name, u"Image file");
    EXPECT_EQ(options.filters[0].extensions,
              (std::vector<std::u16string>{u"png", u"jpg", u"jpeg"}));
    EXPECT_EQ(options.clientId, MetaDataPanel::kImageDialogClientId);
    EXPECT_EQ(model->backgroundPath(), image);

    window->queueDialogCancel();
    clickOn(*panel->setHeaderImageButton());
    EXPECT_EQ(model->backgroundPath(), image) << "a cancelled dialog changes nothing";
}

TEST_F(PanelTest, AnUnreadableImageIsReportedAndThePreviousOneStays) {
    const auto good = writeImage("good.png", halves(40, 20));
    const auto broken = content("broken.jpg", Bytes{0xFF, 0xD8, 0xFF, 0x00});
    drop({good});
    drop({std::filesystem::path(broken)});
    EXPECT_EQ(model->backgroundPath(), good);
    EXPECT_FALSE(model->headerImage().empty());
    ASSERT_EQ(window->messages().size(), 1u);
    const auto& message = window->messages()[0];
    EXPECT_EQ(message.caption, u"Error when setting header image");
    EXPECT_NE(message.text.find(u"broken.jpg"), std::u16string::npos);
    EXPECT_NE(message.text.find(u"damaged"), std::u16string::npos);
}

TEST_F(PanelTest, TheHeaderImageCoversTheAreaInBothDirections) {
    // Wide: scaled to the area's height, centred horizontally, so the red-blue border lies on
    // the area's centre line.
    model->setBackgroundImage("/wide.png", halves(4000, 100));
    settle();
    const auto area = panel->headerArea()->size();
    EXPECT_EQ(headerPixel(area.width / 2 - 3, 5), kRed);
    EXPECT_EQ(headerPixel(area.width / 2 + 3, area.height - 5), kBlue);
    EXPECT_EQ(headerPixel(2, area.height / 2), kRed);
    // Tall: scaled to the area's width, centred vertically.
    model->setBackgroundImage("/tall.png", halves(100, 4000));
    settle();
    EXPECT_EQ(headerPixel(5, area.height / 2 - 10), kRed);
    EXPECT_EQ(headerPixel(area.width - 5, area.height / 2 + 10), kBlue);
    EXPECT_EQ(headerPixel(area.width / 2, 2), kRed);
    EXPECT_EQ(headerPixel(area.width / 2, area.height - 2), kBlue);
}

TEST_F(PanelTest, TheScaledCopyIsMadeOncePerImageAndAreaSize) {
    model->setBackgroundImage("/header.png", halves(400, 300));
    settle();
    const graphics::Image first = panel->scaledHeaderImage();
    EXPECT_EQ(first.width(), int(panel->headerArea()->width()));
    EXPECT_EQ(first.height(), 170);

    // Repaints (hover, the drop target's dashes) reuse the copy.
    window->invalidateAll();
    settle();
    EXPECT_EQ(panel->scaledHeaderImage().data(), first.data());

    panel->setFixedWidth(600);
    settle();
    EXPECT_NE(panel->scaledHeaderImage().data(), first.data());
    EXPECT_EQ(panel->scaledHeaderImage().width(), 600);

    ui->setUiScale(2);
    settle();
    EXPECT_EQ(panel->scaledHeaderImage().width(), 1200) << "one copy pixel per device pixel";
}

}  // namespace
}  // namespace cw::mainwindow
