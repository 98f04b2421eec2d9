/*
 * Checks the embedded resource table. Lookups ignore case, while the name is kept as it was asked
 * for. Each lookup is cached, so asking for the same name again yields the same Resource. A
 * missing name gives empty data and is cached as well. The table itself is sorted by upper-case
 * name so that it can be searched.
 */
#include "ui/resources/Resource.h"

#include <gtest/gtest.h>

#include "graphics/Image.h"
#include "ui/resources/Drawing.h"
#include "ui/resources/EmbeddedFiles.h"

using namespace cw::ui;

TEST(Resource, LooksNamesUpWithoutRegardToCase) {
    const Resource& lower = Resource::get("icons/drag.vec");
    const Resource& upper = Resource::get(u"ICONS/Drag.VEC");
    ASSERT_FALSE(lower.data().empty());
    // Equal data pointers show that both spellings resolve to the same embedded bytes.
    EXPECT_EQ(lower.data().data(), upper.data().data());  // the embedded bytes, not copies
    EXPECT_EQ(upper.name(), u"ICONS/Drag.VEC");
    EXPECT_EQ(&Resource::get("icons/drag.vec"), &lower);  // cached
}

TEST(Resource, MissingNamesGiveEmptyDataAndAreCachedToo) {
    // These near misses must not match any entry: an empty name, a directory prefix, a truncated
    // extension and an extra character.
    for (const char* name : {"icons/nothing.vec", "", "icons", "icons/drag.ve", "icons/drag.vecx"}) {
        const Resource& r = Resource::get(name);
        EXPECT_TRUE(r.data().empty()) << name;
        EXPECT_EQ(&Resource::get(name), &r) << name;
    }
    EXPECT_TRUE(parseVectorDrawing(Resource::get("icons/nothing.vec").data()).isEmpty());
}

TEST(Resource, EmbedsTheProgramsIconsFontsAndWindowIcon) {
    for (const char* icon : {"drag", "download", "chevron_up", "chevron_down", "user", "bank_open"}) {
        const std::string name = std::string("icons/") + icon + ".vec";
        const Drawing d = parseVectorDrawing(Resource::get(name).data());
        EXPECT_FALSE(d.isEmpty()) << name;
        EXPECT_GT(d.size.width, 0) << name;
        EXPECT_GT(d.size.height, 0) << name;
    }
    for (const char* font : {"Roboto-Regular", "Roboto-Italic", "Roboto-Bold", "Roboto-BoldItalic"})
        EXPECT_GT(Resource::get(std::string("fonts/") + font + ".ttf").data().size(), 10000u) << font;
    const auto icon = cw::graphics::Image::decode(Resource::get("winicons/window.png").data());
    EXPECT_EQ(icon.width(), 128);
    EXPECT_EQ(icon.height(), 128);
    // The centre is fully opaque and the corner fully transparent.
    EXPECT_EQ(cw::graphics::alphaOf(icon.pixelAt(64, 64)), 255);
    EXPECT_EQ(cw::graphics::alphaOf(icon.pixelAt(0, 0)), 0);  // rounded corner
}

TEST(Resource, EmbeddedTableIsSortedForTheSearch) {
    const auto files = embeddedFiles();
    ASSERT_GE(files.size(), 11u);
    // Strictly ascending, so no two entries share an upper-case name and a binary search finds at
    // most one match.
    for (std::size_t i = 1; i < files.size(); ++i)
        EXPECT_LT(std::string(files[i - 1].upperName), std::string(files[i].upperName));
}
