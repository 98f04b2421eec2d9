#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainWindowHarness.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {
namespace {

using controller::testing::preset;
using controller::testing::silentWav;
using controller::testing::silentWavWithArtist;

// The main window with about thirty items of every kind, sorted by Name with two rows selected,
// painted at scale 1 and 2. The pictures are written beside the test for people to look at.
class MainWindowPictureTest : public testing::MainWindowHarness {
protected:
    void fillBank() {
        const char* kickArtists[] = {"Ann Vale", "", "Ann Vale", "Bo Kirsch"};
        for (int n = 1; n <= 8; ++n) {
            const std::string artist = kickArtists[n % 4];
            content("Drums/Kicks/kick " + std::to_string(n) + ".wav",
                    artist.empty() ? silentWav(1, 2000 * n) : silentWavWithArtist(artist, 2000 * n));
        }
        for (int n = 1; n <= 6; ++n)
            content("Drums/Snares/Snare " + std::to_string(n * 2) + ".wav", silentWav(2, 1500 * n, 48000));
        const char* leads[] = {"Glass Lead", "bright pluck", "Warm Pad", "Sub Bass 2", "Sub Bass 10", "Arp"};
        for (const char* lead : leads) {
            content(std::string("Presets/") + lead + ".glintfield",
                    preset(R"({"author": "Ann Vale", "description": "A )" + std::string(lead) +
                               R"( for the demo bank"})",
                           "BODY"));
        }
        for (const char* pad : {"Drift Pad", "Drift Keys", "Night Drone"})
            content(std::string("Presets/") + pad + ".drift", preset(R"({"author": "Cy"})", "BODY"));
        for (const char* lfo : {"Ramp", "Saw Up", "Wobble"}) content(std::string("Mod/") + lfo + ".lfo", {1, 2, 3});
        for (const char* curve : {"Soft Knee", "Steps"}) content(std::string("Mod/") + curve + ".curve", {4, 5});
        for (const char* remap : {"Invert", "S Curve"}) content(std::string("Mod/") + remap + ".remap", {6});
        controller->addPath(filesFolder());
        settle();
    }
};

TEST_F(MainWindowPictureTest, ThirtyItemsSortedByNameWithTwoSelected) {
    fillBank();
    ASSERT_GE(model->items().size(), 30u);
    click(*main->grid()->header()->children().at(ContentItemGridModel::Name));
    const auto rows = main->grid()->items();
    clickRow(rows[2]);
    clickRow(rows[4], ui::modifier::kControl);
    ASSERT_EQ(main->grid()->selectedItems().size(), 2u);
    host->pointerLeave();

    for (float scale : {1.0f, 2.0f}) {
        host->setUiScale(scale);
        settle();
        window->invalidateAll();
        window->repaint();
        ASSERT_EQ(window->surface().width(), int(1120 * scale));
        ASSERT_EQ(window->surface().height(), int(630 * scale));
        // The selected row is painted in the selection colour, at its left padding.
        const auto bounds = main->grid()->rowOf(rows[2])->windowBounds();
        const graphics::Color selection = main->grid()->style<ui::styles::SelectionBackgroundColor>();
        EXPECT_EQ(window->pixelAt(int((bounds.left + 3) * scale), int((bounds.top + 2) * scale)), selection);
        const auto path = std::filesystem::current_path() /
                          ("main-window-scale" + std::to_string(int(scale)) + ".png");
        EXPECT_TRUE(window->writePng(path));
    }
}

}  // namespace
}  // namespace cw::mainwindow
