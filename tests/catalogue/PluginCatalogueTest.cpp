/*
 * Tests PluginCatalogue, which reads index.json in its folder on reload and keeps the resulting
 * PluginInfo list. load writes the file, builds a fresh catalogue, reloads it and returns the
 * list, so each call sees only that JSON. The cases cover the fields read, the elements skipped,
 * the two shapes of "plugins", exact matching of the snapin format, the decimal color parser and
 * that an unusable file empties a list filled before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TemporaryFolder.h"
#include "catalogue/PluginCatalogue.h"

namespace fs = std::filesystem;
using cw::catalogue::PluginCatalogue;
using cw::catalogue::PluginInfo;

namespace {

class PluginCatalogueTest : public testing::Test {
protected:
    void writeCatalogue(const std::string& json) {
        cw::testing::writeFile(folder / "index.json", json);
    }
    // A new catalogue per call means no state from an earlier load carries over.
    std::vector<PluginInfo> load(const std::string& json) {
        writeCatalogue(json);
        PluginCatalogue catalogue(folder);
        catalogue.reload();
        return catalogue.plugins();
    }

    cw::testing::TemporaryFolder temporary;
    // folder refers to the path inside temporary, which is declared first and so exists before the
    // reference is bound.
    const fs::path& folder = temporary.path();
};

}  // namespace

TEST_F(PluginCatalogueTest, ReadsEveryFieldInFileOrder) {
    const auto plugins = load(R"({"plugins": [
        {"id": "tq.bass", "fileName": "Bassline.vst3", "displayName": "Bassline \u00e9",
         "presetExtension": "tqbass", "color": "255", "formats": ["vst3", "snapin"],
         "other": "ignored"},
        {"id": "tq.pad", "fileName": "Pad.vst3", "displayName": "Pad", "color": 4660}
    ]})");
    ASSERT_EQ(plugins.size(), 2u);
    // The string color "255" is parsed to 255, "snapin" among the formats sets isSnapin, and
    // unknown keys such as "other" are ignored.
    EXPECT_EQ(plugins[0],
              (PluginInfo{u"tq.bass", u"Bassline.vst3", u"Bassline \u00e9", u"tqbass", 255, true}));
    // A numeric color is used as it is, and a missing presetExtension or formats gives an empty
    // string and false.
    EXPECT_EQ(plugins[1], (PluginInfo{u"tq.pad", u"Pad.vst3", u"Pad", u"", 4660, false}));
    PluginCatalogue catalogue(folder);
    // path() names the file even though this catalogue was never reloaded.
    EXPECT_EQ(catalogue.path(), folder / "index.json");
}

TEST_F(PluginCatalogueTest, ElementsWithoutARequiredKeyAreLeftOut) {
    // Only elements that are objects with id, fileName and displayName are kept, in file order;
    // here b, c, d and the string drop out.
    const auto plugins = load(R"({"plugins": [
        {"id": "a", "fileName": "A", "displayName": "A"},
        {"fileName": "B", "displayName": "B"},
        {"id": "c", "displayName": "C"},
        {"id": "d", "fileName": "D"},
        "not an object",
        {"id": "e", "fileName": "E", "displayName": "E"}
    ]})");
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].id, u"a");
    EXPECT_EQ(plugins[1].id, u"e");
}

TEST_F(PluginCatalogueTest, PluginsGivenAsObjectMembersAreRead) {
    // "plugins" may also be an object, whose member values are read like array elements.
    const auto plugins = load(R"({"plugins": {
        "first": {"id": "a", "fileName": "A", "displayName": "A"},
        "second": {"id": "b", "fileName": "B", "displayName": "B"}}})");
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[1].id, u"b");
}

TEST_F(PluginCatalogueTest, SnapinIsMatchedExactly) {
    struct Case {
        const char* formats;
        bool isSnapin;
    };
    // Only an array holding exactly "snapin" counts: a different case, a trailing space or a plain
    // string don't match.
    const Case cases[] = {
        {R"(, "formats": ["vst3", "snapin"])", true},
        {R"(, "formats": ["SnapIn"])", false},
        {R"(, "formats": ["snapin "])", false},
        {R"(, "formats": "snapin")", false},
        {R"(, "formats": [])", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto plugins = load(std::string(R"({"plugins": [{"id": "a", "fileName": "A",)") +
                                  R"("displayName": "A")" + c.formats + "}]}");
        ASSERT_EQ(plugins.size(), 1u) << c.formats;
        EXPECT_EQ(plugins[0].isSnapin, c.isSnapin) << c.formats;
    }
}

TEST(PluginCatalogueColor, DecimalIntegersOnly) {
    struct Case {
        const char* text;
        int32_t color;
    };
    // Surrounding whitespace and a minus sign are accepted; any other character, an empty or blank
    // text, or a value outside int32_t gives 0, so 2147483647 is kept while 2147483648 is not.
    const Case cases[] = {
        {"255", 255},      {" 255 ", 255},    {"\t255\n", 255}, {"-7", -7},
        {"255a", 0},       {"#FF0000", 0},    {"0xFF", 0},      {"", 0},
        {"   ", 0},        {"12 34", 0},      {"2.5", 0},       {"2147483647", 2147483647},
        {"2147483648", 0}, {"4278190080", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginCatalogue::parseColor(c.text), c.color) << '"' << c.text << '"';
}

TEST_F(PluginCatalogueTest, UnusableFilesGiveAnEmptyListAfterAnEarlierFill) {
    const std::string good = R"({"plugins": [{"id": "a", "fileName": "A", "displayName": "A"}]})";
    struct Case {
        const char* name;
        const char* json;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"malformed JSON", R"({"plugins": [{"id": "a")"},
        {"empty file", ""},
        {"no plugins key", R"({"plug-ins": []})"},
        {"array at the top", R"([1, 2])"},
    };
    for (const auto& c : cases) {
        // Each case starts from a list of one plugin, so an empty result shows the failed reload
        // cleared it instead of keeping the old entries.
        writeCatalogue(good);
        PluginCatalogue catalogue(folder);
        catalogue.reload();
        ASSERT_EQ(catalogue.plugins().size(), 1u) << c.name;
        if (c.json)
            writeCatalogue(c.json);
        else
            fs::remove(folder / "index.json");
        // None of these failures throws out of reload.
        EXPECT_NO_THROW(catalogue.reload()) << c.name;
        EXPECT_TRUE(catalogue.plugins().empty()) << c.name;
    }
}

TEST(PluginCatalogueFolder, MissingFolderGivesAnEmptyList) {
    // A folder that doesn't exist is handled like a missing file.
    PluginCatalogue catalogue(fs::path("/nonexistent-cw-folder/sub"));
    EXPECT_NO_THROW(catalogue.reload());
    EXPECT_TRUE(catalogue.plugins().empty());
}
