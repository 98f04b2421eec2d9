/*
 * Checks the headless window, which paints a UI tree into an in-memory surface. The tests cover
 * surface size against the UI scale, background, rounded border and shadow, hidden and clipped
 * children, repaint limited to what changed, layer tints, cached rendering and PNG output. They
 * also cover the queued answers the window gives to file dialogs, along with message boxes and the
 * clipboard. SetUp gives each test a fresh 200 by 120 root filled with kWindow and a window
 * created over it. Panels are added as anchored children of the root, repaint() renders them, and
 * pixelAt() reads device pixels back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PixelAssertions.h"
#include "base/TemporaryFolder.h"
#include "graphics/Image.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"
#include "ui/style/ColorScheme.h"

namespace cw::platform {
namespace {

using graphics::Color;

// The three colours differ from each other, so a probed pixel tells which layer painted it.
constexpr Color kWindow = 0xFF202020;
constexpr Color kPanel = 0xFF3060C0;
constexpr Color kBorder = 0xFFFFFFFF;

using testing::near;

// Black at alpha 0x20 over an opaque colour.
Color shadowed(Color c) {
    // Scales one 8-bit channel by (255 - 0x20) / 255 and rounds to nearest. For each of kWindow's
    // channels, 32 * 223 / 255 = 27.98, and adding 0.5 then truncating gives 28.
    auto channel = [&](int shift) {
        return uint32_t(((c >> shift) & 0xFF) * (255 - 0x20) / 255.0 + 0.5);
    };
    // Alpha is forced to 0xFF because the shadow is only compared over the opaque window fill.
    return 0xFF000000 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

class HeadlessWindowTest : public ::testing::Test {
protected:
    // The window is created last, after the root has its size and colour; the first test checks
    // that the window and the UI then point at each other.
    void SetUp() override {
        ui = ui::UI::create();
        ui->root()->setFixedSize(200, 120);
        ui->root()->setBackgroundColor(kWindow);
        window = HeadlessWindow::create(ui);
    }
    // Anchors a fixed-size child at (x, y) in root units and returns it, so the test can style it
    // further before the next repaint.
    std::shared_ptr<ui::UIComponent> addPanel(float x, float y, float w, float h, Color bg) {
        auto c = std::make_shared<ui::UIComponent>();
        c->setFixedSize(w, h);
        c->anchorLeftTop(x, y);
        c->setBackgroundColor(bg);
        ui->root()->addChild(c);
        return c;
    }

    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<HeadlessWindow> window;
};

// At scale 1 the surface matches the root's 200 by 120 units. After setUiScale(2) and a repaint,
// the width becomes 200 * 2 = 400 device pixels.
TEST_F(HeadlessWindowTest, SurfaceFollowsTheHostPixelSize) {
    window->repaint();
    EXPECT_EQ(window->surface().width(), 200);
    EXPECT_EQ(window->surface().height(), 120);
    ui->setUiScale(2);
    window->repaint();
    EXPECT_EQ(window->surface().width(), 400);
    EXPECT_EQ(window->host(), ui);
    EXPECT_EQ(ui->window(), window);
}

// The panel spans x 20..120 and y 20..80, with corner radius 10, a 2-unit border and a 6-unit
// shadow.
TEST_F(HeadlessWindowTest, PaintsBackgroundRoundedBorderAndShadow) {
    auto panel = addPanel(20, 20, 100, 60, kPanel);
    panel->setCornerRadius(10);
    panel->setBorderColor(kBorder);
    panel->setBorderWidth(2);
    panel->setShadowSize(6);
    window->repaint();

    EXPECT_EQ(window->pixelAt(5, 5), kWindow);
    EXPECT_EQ(window->pixelAt(70, 50), kPanel);
    EXPECT_EQ(window->pixelAt(70, 20), kBorder);  // top edge
    EXPECT_EQ(window->pixelAt(20, 50), kBorder);  // left edge
    // (21,21) lies inside the panel's box but outside the radius-10 arc.
    EXPECT_EQ(window->pixelAt(21, 21), kWindow);  // cut off by the rounded corner
    EXPECT_NE(window->pixelAt(23, 23), kWindow);  // the rounded border passes here
    // These probes lie 3 units past the right edge and 4 units below the bottom edge, inside the
    // shadow. There the pixel must equal shadowed(kWindow) within one step per channel.
    EXPECT_TRUE(near(window->pixelAt(123, 50), shadowed(kWindow)));
    EXPECT_TRUE(near(window->pixelAt(70, 84), shadowed(kWindow)));
    EXPECT_EQ(window->pixelAt(123, 23), kWindow);  // the shadow is offset down and right
    // Eight units past the right edge is beyond the 6-unit shadow.
    EXPECT_EQ(window->pixelAt(128, 50), kWindow);
}

// The hidden panel covers (20,20), yet that pixel stays kWindow. The 100-unit child of the 50-unit
// clipping holder would reach past the holder's right edge at x = 150. So (140,50) shows the child
// and (160,50) shows the window.
TEST_F(HeadlessWindowTest, HiddenAndOutsideComponentsAreNotDrawn) {
    auto hidden = addPanel(10, 10, 30, 30, kPanel);
    hidden->setVisibility(ui::Visibility::Hidden);
    auto clipped = std::make_shared<ui::UIComponent>();
    clipped->setFixedSize(100, 100);
    clipped->setBackgroundColor(kBorder);
    auto holder = addPanel(100, 10, 50, 50, kPanel);
    holder->setClipsChildren(true);
    holder->addChild(clipped);
    window->repaint();
    EXPECT_EQ(window->pixelAt(20, 20), kWindow);
    EXPECT_EQ(window->pixelAt(140, 50), kBorder);
    EXPECT_EQ(window->pixelAt(160, 50), kWindow);
}

// The first repaint paints everything, and the second finds nothing dirty. Recolouring b marks
// only its rectangle (100,10 to 120,30) as changed, and a keeps its pixels.
TEST_F(HeadlessWindowTest, RepaintCoversOnlyWhatChanged) {
    auto a = addPanel(10, 10, 20, 20, kPanel);
    auto b = addPanel(100, 10, 20, 20, kPanel);
    window->repaint();
    EXPECT_TRUE(window->repaint().isEmpty());
    b->setBackgroundColor(kBorder);
    const graphics::Region painted = window->repaint();
    EXPECT_EQ(painted.bounds(), (graphics::IRect{100, 10, 120, 30}));
    EXPECT_EQ(window->pixelAt(110, 20), kBorder);
    EXPECT_EQ(window->pixelAt(20, 20), kPanel);
}

// child is added through addPanel so it gets its size and anchor, then detached as root child 1
// and reattached under panel. It therefore sits at 10..20 in window units, and (15,15) falls
// inside it.
TEST_F(HeadlessWindowTest, DisabledLayerTintsTheSubtree) {
    auto panel = addPanel(10, 10, 40, 40, 0xFFFF0000);
    auto child = addPanel(0, 0, 10, 10, 0xFF00FF00);
    ui->root()->removeChild(1);
    panel->addChild(child);
    const auto matrix = ui::ColorScheme::instance().disabledColorMatrix();
    // The layer paint recolours the panel and its child through the disabled matrix; clearing it
    // must bring back the exact red.
    panel->setLayerPaint({1.0f, matrix});
    window->repaint();
    EXPECT_TRUE(near(window->pixelAt(30, 30), matrix.apply(0xFFFF0000)));
    EXPECT_TRUE(near(window->pixelAt(15, 15), matrix.apply(0xFF00FF00)));
    panel->clearLayerPaint();
    window->repaint();
    EXPECT_EQ(window->pixelAt(30, 30), 0xFFFF0000u);
}

// Each pass adds two identically styled panels 100 units apart at a fractional x and caches only
// the second. It then compares every third device pixel of the first panel's area with the point
// shifted by 100 * scale, allowing 2 steps per channel. At scale 1.5 the shift is 150 pixels and
// the grid spans 90 by 75.
TEST_F(HeadlessWindowTest, CachedRenderingLooksLikeDirectPainting) {
    for (float scale : {1.0f, 1.5f}) {
        ui->setUiScale(scale);
        auto direct = addPanel(10.25f, 10, 40, 30, kPanel);
        auto cached = addPanel(110.25f, 10, 40, 30, kPanel);
        for (auto& c : {direct, cached}) {
            c->setCornerRadius(6);
            c->setBorderColor(kBorder);
            c->setShadowSize(3);
        }
        cached->setCachedRendering(true);
        window->repaint();
        const int offset = int(100 * scale);
        for (int y = 5; y < int(50 * scale); y += 3)
            for (int x = 5; x < int(60 * scale); x += 3)
                ASSERT_TRUE(near(window->pixelAt(x + offset, y), window->pixelAt(x, y), 2))
                    << "scale " << scale << " at " << x << "," << y;
        // Both panels are removed so the next scale starts from an empty root.
        direct->removeFromParent();
        cached->removeFromParent();
    }
}

// The PNG must read back with the surface's width and colours. Writing into a folder that does not
// exist fails and must not create that folder.
TEST_F(HeadlessWindowTest, WritesThePixelsAsPng) {
    addPanel(20, 20, 50, 50, kPanel);
    window->repaint();
    const cw::testing::TemporaryFolder folder;
    const auto file = folder / "tree.png";
    ASSERT_TRUE(window->writePng(file));
    const auto image = graphics::Image::load(file);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width(), 200);
    EXPECT_EQ(image.pixelAt(30, 30), kPanel);
    EXPECT_FALSE(window->writePng(folder / "missing" / "tree.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// Queued answers are consumed in order, one per dialog, whatever its kind. The save dialog takes
// the path, the open dialog takes the cancel and returns an empty path, the multi-file dialog
// takes the list, and the folder dialog finds the queue empty.
TEST_F(HeadlessWindowTest, AnswersDialogsFromTheQueueAndRecordsThem) {
    window->queueDialogAnswer(std::filesystem::path("/a/one.bank"));
    window->queueDialogCancel();
    window->queueDialogAnswers(std::vector<std::filesystem::path>{"/b/x.wav", "/b/y.wav"});

    ui::FileDialogOptions save{u"Create Bank", {{u"Tessarine Bank", {u"bank"}}}, "/start",
                               u"id.bank", "{5E90}"};
    EXPECT_EQ(window->showSaveDialog(save), "/a/one.bank");
    EXPECT_EQ(window->showOpenDialog({u"Open", {}, {}, {}, "open"}), "");
    EXPECT_EQ(window->showOpenFilesDialog({}),
              (std::vector<std::filesystem::path>{"/b/x.wav", "/b/y.wav"}));
    // Nothing left in the queue: the dialog counts as cancelled.
    EXPECT_EQ(window->showFolderDialog({u"Add folder to bank", {}, "/presets", {}, {}}), "");

    // Each dialog shown is recorded with its kind and options in call order, cancelled ones
    // included.
    const auto& asked = window->dialogRequests();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].kind, HeadlessWindow::DialogKind::Save);
    EXPECT_EQ(asked[0].options.title, u"Create Bank");
    EXPECT_EQ(asked[0].options.filters.at(0).extensions, std::vector<std::u16string>{u"bank"});
    EXPECT_EQ(asked[0].options.startFolder, "/start");
    EXPECT_EQ(asked[0].options.defaultName, u"id.bank");
    EXPECT_EQ(asked[0].options.clientId, "{5E90}");
    EXPECT_EQ(asked[1].kind, HeadlessWindow::DialogKind::Open);
    EXPECT_EQ(asked[2].kind, HeadlessWindow::DialogKind::OpenFiles);
    EXPECT_EQ(asked[3].kind, HeadlessWindow::DialogKind::Folder);
    EXPECT_EQ(asked[3].options.startFolder, "/presets");
    EXPECT_EQ(window->pendingDialogAnswers(), 0u);
}

// The message box is recorded with its caption, text and icon. The clipboard starts empty and
// returns what was set.
TEST_F(HeadlessWindowTest, RecordsMessageBoxesAndKeepsTheClipboard) {
    window->showMessage(u"Error when opening bank project", u"bad file", ui::MessageIcon::Error);
    ASSERT_EQ(window->messages().size(), 1u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when opening bank project");
    EXPECT_EQ(window->messages()[0].text, u"bad file");
    EXPECT_EQ(window->messages()[0].icon, ui::MessageIcon::Error);

    EXPECT_EQ(window->clipboardText(), u"");
    EXPECT_TRUE(window->setClipboardText(u"copied"));
    EXPECT_EQ(window->clipboardText(), u"copied");
}

}  // namespace
}  // namespace cw::platform
