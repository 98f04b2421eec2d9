#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/TextConversion.h"
#include "controller/ItemFilter.h"
#include "model/ContentItem.h"

namespace {

using cw::controller::ItemFilter;
using cw::model::ContentItem;

struct ItemText {
    const char16_t* dstPath;
    const char16_t* author;
    const char16_t* description;
};

// A small project: which of its items each query shows, by index.
TEST(ItemFilter, ShowsItemsHoldingEveryWordInNameFolderAuthorOrDescription) {
    const ItemText texts[] = {
        {u"Drums/Acoustic/Café Kick.wav", u"Zoë", u"Warm room"},
        {u"Drums/Electronic/kick 01.flac", u"Ann", u"909 style"},
        {u"Pads/Straße Pad.wav", u"Ann", u"Slow ﬁlter sweep"},
        {u"Snare.aif", u"", u"bright CRACK"},
    };
    std::vector<std::unique_ptr<ContentItem>> items;
    for (const ItemText& text : texts) {
        auto item = std::make_unique<ContentItem>();
        item->dstPath().setValue(text.dstPath);
        item->author().setValue(text.author);
        item->description().setValue(text.description);
        items.push_back(std::move(item));
    }
    struct Case {
        const char16_t* query;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {u"", {0, 1, 2, 3}},
        {u"   ", {0, 1, 2, 3}},
        {u"cafe", {0}},             // accents ignored
        {u"CAFÉ", {0}},             // and case, on either side
        {u"kick", {0, 1}},          // name
        {u"drums", {0, 1}},         // folder
        {u"acoustic kick", {0}},    // every word, in any field
        {u"kick 909", {1}},         // name and description
        {u"zoe", {0}},              // author
        {u"ann pad", {2}},
        {u"strasse", {2}},          // ß folds to ss
        {u"filter", {2}},           // ligature ﬁ
        {u"ｃｒａｃｋ", {3}},        // full-width letters
        {u"wav", {}},               // the extension is not part of the name
        {u"drums/acoustic", {0}},   // a folder path
        {u"kick pads", {}},
        {u"room zoë cafe", {0}},
        {u"acousticcafe", {}},      // no word spans two fields
        {u"missing", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(cw::base::toUtf8(test.query));
        const ItemFilter filter(test.query);
        std::vector<int> shown;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (filter.matches(*items[i])) shown.push_back(int(i));
        EXPECT_EQ(shown, test.shown);
    }
}

}  // namespace
