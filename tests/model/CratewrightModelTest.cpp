/*
 * Tests CratewrightModel's signals and its edited flag. The ModelEvents fixture connects to every
 * model signal and to the edited parameter, appending a name to events in the order the signals
 * fire, so each test compares an exact sequence. clearEdited turns the flag off and then empties
 * the list, which drops the "saved" event that turning it off produces. The tests cover items,
 * bank texts, the project path and the header image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TemporaryFolder.h"
#include "model/CratewrightModel.h"

using cw::model::ContentItem;
using cw::model::CratewrightModel;
using cw::model::Parameter;

namespace {

// Records every model signal and every change of the edited flag, in order.
class ModelEvents : public ::testing::Test {
protected:
    ModelEvents() {
        model->contentChanged().connect([this] { events.push_back("content"); });
        model->headerChanged().connect([this] { events.push_back("header"); });
        model->projectPathChanged().connect([this] { events.push_back("projectPath"); });
        model->itemChanged().connect([this](const std::shared_ptr<ContentItem>& item) {
            events.push_back("item");
            changedItems.push_back(item);
        });
        // A new value of zero is logged as "saved" and any other value as "edited".
        model->edited().valueChanged().connect(
            [this](Parameter&, int32_t, int32_t n) { events.push_back(n ? "edited" : "saved"); });
    }

    void clearEdited() {
        // Must come before the clear so that the "saved" event this call emits is discarded.
        model->edited().setValue(0);
        events.clear();
    }

    std::shared_ptr<CratewrightModel> model = CratewrightModel::create();
    std::vector<std::string> events;
    std::vector<std::shared_ptr<ContentItem>> changedItems;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(ModelEvents, StartsWithDefaults) {
    EXPECT_EQ(model->autoId().name(), u"Auto ID");
    EXPECT_TRUE(model->autoId().isOn());
    EXPECT_EQ(model->edited().name(), u"Edited");
    EXPECT_FALSE(model->edited().isOn());
    EXPECT_TRUE(model->items().empty());
    EXPECT_TRUE(model->headerImage().empty());
    EXPECT_TRUE(model->backgroundPath().empty());
    EXPECT_TRUE(model->projectPath().empty());
}

TEST_F(ModelEvents, ItemChangesAreReportedAndMarkEdited) {
    // newItem does not put the item in the list, yet changes to it already reach the model's
    // itemChanged signal.
    auto item = model->newItem();
    EXPECT_TRUE(model->items().empty());
    item->author().setValue(u"Ann");
    EXPECT_EQ(events, (Events{"item", "edited"}));
    EXPECT_EQ(changedItems.front(), item);
    clearEdited();
    // Setting an equal value emits nothing at all. The next two changes give "edited" only once,
    // because the flag is already on after the first.
    item->author().setValue(u"Ann");
    EXPECT_TRUE(events.empty());
    item->description().setValue(u"d");
    item->setFolder(u"Kicks");
    EXPECT_EQ(events, (Events{"item", "edited", "item"}));
}

TEST_F(ModelEvents, ItemOutlivingTheModelChangesQuietly) {
    auto item = model->newItem();
    // With the model gone, a change to the item fires no model signal.
    model.reset();
    item->author().setValue(u"nobody listens");
    EXPECT_TRUE(events.empty());
}

TEST_F(ModelEvents, AddingRemovingAndReplacingItems) {
    auto a = model->newItem();
    auto b = model->newItem();
    auto c = model->newItem();
    // Duplicates are kept. Each call to addItems, removeItems or setItems emits one "content"
    // event.
    model->addItems({a, b, a});  // the same file twice gives two entries
    EXPECT_EQ(model->items(), (CratewrightModel::ItemList{a, b, a}));
    EXPECT_EQ(events, (Events{"content", "edited"}));
    clearEdited();

    model->addItems({c});
    // Removing a drops both of its entries, leaving b and c.
    model->removeItems({a});
    EXPECT_EQ(model->items(), (CratewrightModel::ItemList{b, c}));
    // An empty removal still emits "content".
    model->removeItems({});
    EXPECT_EQ(events, (Events{"content", "edited", "content", "content"}));
    clearEdited();

    // After the flag has been cleared, even an empty removal sets edited again.
    model->removeItems({});
    EXPECT_EQ(events, (Events{"content", "edited"}));
    model->setItems({c, a});
    EXPECT_EQ(model->items(), (CratewrightModel::ItemList{c, a}));
}

TEST_F(ModelEvents, BankTextsDoNotMarkEditedButAutoIdDoes) {
    // Name, id, author and description changes emit no model signal and leave the flag off.
    model->name().setValue(u"Drums");
    model->id().setValue(u"x");
    model->author().setValue(u"y");
    model->description().setValue(u"z");
    EXPECT_TRUE(events.empty());
    model->autoId().setValue(0);
    EXPECT_EQ(events, (Events{"edited"}));
}

TEST_F(ModelEvents, ProjectPathIsReportedWithoutMarkingEdited) {
    // The path is stored as given, and each change emits "projectPath" without touching the edited
    // flag.
    model->setProjectPath("/home/u/Drums.cratewrightproject");
    EXPECT_EQ(model->projectPath(), "/home/u/Drums.cratewrightproject");
    model->clearProjectPath();
    EXPECT_TRUE(model->projectPath().empty());
    EXPECT_EQ(events, (Events{"projectPath", "projectPath"}));
}

TEST_F(ModelEvents, HeaderImageIsDecodedOrCleared) {
    cw::testing::TemporaryFolder folder;
    const auto png = folder.path() / "header.png";
    // A 3 × 2 image of opaque white pixels, four bytes per pixel.
    const auto bytes =
        cw::graphics::Image::fromPixels(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 255))
            .encodePng();
    cw::testing::writeFile(png, std::string(bytes.begin(), bytes.end()));
    const auto text = folder.path() / "notes.txt";
    cw::testing::writeFile(text, "not an image");

    model->setBackgroundPath(png);
    EXPECT_EQ(model->backgroundPath(), png);
    EXPECT_EQ(model->headerImage().width(), 3);
    EXPECT_EQ(events, (Events{"header", "edited"}));
    clearEdited();

    // The same file written with the other separator is not loaded again.
    std::string backslashed = png.string();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    model->setBackgroundPath(backslashed);
    // No event fires, so the image was not decoded again.
    EXPECT_TRUE(events.empty());

    // Each pass first restores the PNG, so there is an image and a path for the unusable file to
    // clear.
    for (const auto& unusable : {text, folder.path() / "missing.png"}) {
        model->setBackgroundPath(png);
        clearEdited();
        model->setBackgroundPath(unusable);
        EXPECT_TRUE(model->headerImage().empty()) << unusable;
        EXPECT_TRUE(model->backgroundPath().empty()) << unusable;
        EXPECT_EQ(events, (Events{"header", "edited"})) << unusable;
    }
}

TEST_F(ModelEvents, AnImageDecodedElsewhereBecomesTheHeaderImage) {
    const auto image = cw::graphics::Image::fromPixels(1, 1, {0, 0, 0, 255});
    // The path is stored alongside the image even though the file is never opened; an empty image
    // clears the path and emits only "header", since the flag is already on.
    model->setBackgroundImage("/pictures/a.png", image);
    EXPECT_EQ(model->backgroundPath(), "/pictures/a.png");
    EXPECT_EQ(model->headerImage().width(), 1);
    model->setBackgroundImage("/pictures/b.png", {});
    EXPECT_TRUE(model->backgroundPath().empty());
    EXPECT_EQ(events, (Events{"header", "edited", "header"}));
}
