/*
 * Tests how style values set on UI components reach their descendants when the UI validates. The
 * fixture builds root → panel → three labels, puts deep under the first label, and gives the third
 * label a local TextSize of 20. It then validates and clears every Probe's record of received
 * keys. Each test sets, clears or binds styles, calls ui->validate(), and checks effective values,
 * reported keys, listener signals and derived state such as the font.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/style/Styles.h"

namespace cw::ui {
namespace {

using namespace styles;
using testing::HostFixture;
using testing::makeProbe;
using testing::Probe;

class ComponentStyleTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        panel = makeProbe();
        root()->addChild(panel);
        for (int i = 0; i < 3; ++i) {
            auto label = makeProbe();
            panel->addChild(label);
            labels.push_back(label);
        }
        deep = makeProbe();
        labels[0]->addChild(deep);
        // This local value on labels[2] lets the tests check that a local setting shadows an
        // inherited one.
        labels[2]->setStyle<TextSize>(20.0f);
        ui->validate();
        // The setup's own validation also records keys, and clearing them limits the receivedKey
        // checks to each test's own changes.
        clearRecords();
    }
    void clearRecords() {
        for (auto* p : all()) p->received.clear();
    }
    // These are non-owning pointers; the shared_ptr members keep the probes alive.
    std::vector<Probe*> all() { return {panel.get(), labels[0].get(), labels[1].get(), labels[2].get(), deep.get()}; }

    std::shared_ptr<Probe> panel;
    std::vector<std::shared_ptr<Probe>> labels;
    std::shared_ptr<Probe> deep;
};

TEST_F(ComponentStyleTest, RootCarriesTheStartupStyles) {
    // No style is set on the path from the root, so deep sees the startup values the root carries.
    EXPECT_EQ(deep->style<TextSize>(), 12.0f);
    EXPECT_EQ(deep->style<TextTypeFace>(), "Sans");
    EXPECT_EQ(deep->style<TextColor>(), ColorScheme::instance().color(ColorScheme::Text));
    EXPECT_FALSE(deep->style<TextItalic>());
}

TEST_F(ComponentStyleTest, SetStyleReachesDescendantsInOneValidation) {
    for (auto* p : {labels[0].get(), labels[1].get(), deep.get()}) EXPECT_EQ(p->font().size(), 12);
    // One setStyle on panel followed by one validate must reach all three levels below it.
    panel->setStyle<TextSize>(14.0f);
    ui->validate();
    for (auto* p : {labels[0].get(), labels[1].get(), deep.get()}) {
        EXPECT_EQ(p->style<TextSize>(), 14.0f);
        EXPECT_TRUE(p->receivedKey(typeKey<TextSize>()));
        EXPECT_TRUE(p->fontDirty());
        EXPECT_EQ(p->font().size(), 14.0f);
    }
    // A local value wins and nothing is reported for it.
    EXPECT_EQ(labels[2]->style<TextSize>(), 20.0f);
    EXPECT_FALSE(labels[2]->receivedKey(typeKey<TextSize>()));
    EXPECT_TRUE(panel->receivedKey(typeKey<TextSize>()));
}

TEST_F(ComponentStyleTest, SettingAnEqualValueInvalidatesNothing) {
    labels[1]->setStyle<ActiveColor>(0xFF123456);
    // A changed value invalidates two keys, but setting the same value again invalidates none and
    // leaves no validation pending.
    EXPECT_EQ(labels[1]->invalidatedKeys().size(), 2u);
    ui->validate();
    labels[1]->setStyle<ActiveColor>(0xFF123456);
    EXPECT_TRUE(labels[1]->invalidatedKeys().empty());
    EXPECT_FALSE(ui->validationNeeded());
}

TEST_F(ComponentStyleTest, ClearingMakesTheInheritedValueEffective) {
    // Clearing the local 20 makes labels[2] inherit 12 from the root, and both the style key and
    // its style-collection key are reported.
    labels[2]->clearStyle<TextSize>();
    ui->validate();
    EXPECT_EQ(labels[2]->style<TextSize>(), 12.0f);
    EXPECT_TRUE(labels[2]->receivedKey(typeKey<TextSize>()));
    EXPECT_TRUE(labels[2]->receivedKey(labels[2]->styleCollectionKey()));
}

TEST_F(ComponentStyleTest, StyleListenersAndStylesChangedFire) {
    int colorChanges = 0, stylesChanged = 0;
    // Both listened keys change in one validation, yet this listener is expected to fire only
    // once.
    deep->onStyleChanged({typeKey<AlertColor>(), typeKey<ActiveColor>()})
        .connect([&](UIComponent&) { ++colorChanges; });
    deep->onStylesChanged.connect([&](UIComponent&) { ++stylesChanged; });
    // Key order does not matter, because both orders return the same signal object.
    EXPECT_EQ(&deep->onStyleChanged({typeKey<ActiveColor>(), typeKey<AlertColor>()}),
              &deep->onStyleChanged({typeKey<AlertColor>(), typeKey<ActiveColor>()}));
    panel->setStyle<ActiveColor>(0xFF000001);
    panel->setStyle<AlertColor>(0xFF000002);
    ui->validate();
    EXPECT_EQ(colorChanges, 1);
    EXPECT_EQ(stylesChanged, 1);
    // TextItalic is not in the listened set, so colorChanges stays at 1.
    panel->setStyle<TextItalic>(true);
    ui->validate();
    EXPECT_EQ(colorChanges, 1);
}

TEST_F(ComponentStyleTest, AttachingInheritsAtOnce) {
    auto detached = makeProbe();
    auto child = makeProbe();
    detached->addChild(child);
    detached->setStyle<PassiveColor>(0xFF0000AA);
    panel->setStyle<TextSize>(16.0f);
    ui->validate();
    // There is no validate after attaching, so the subtree must see the inherited 16 at once while
    // keeping its own local PassiveColor.
    labels[1]->addChild(detached);
    EXPECT_EQ(child->style<TextSize>(), 16.0f);
    EXPECT_EQ(child->style<PassiveColor>(), 0xFF0000AAu);
}

TEST_F(ComponentStyleTest, BoundColourFollowsItsStyleUntilSetDirectly) {
    labels[1]->bindBackgroundColor<PanelBackgroundColor>();
    EXPECT_EQ(labels[1]->backgroundColor(), ColorScheme::instance().color(ColorScheme::PanelBackground));
    panel->setStyle<PanelBackgroundColor>(0xFF445566);
    ui->validate();
    EXPECT_EQ(labels[1]->backgroundColor(), 0xFF445566u);
    // Setting the colour directly ends the binding, and later style changes leave it black.
    labels[1]->setBackgroundColor(0xFF000000);
    panel->setStyle<PanelBackgroundColor>(0xFF778899);
    ui->validate();
    EXPECT_EQ(labels[1]->backgroundColor(), 0xFF000000u);
}

}  // namespace
}  // namespace cw::ui
