/*
 * Checks how ContentItem edits its destination path, builds its bank path and orders itself by
 * sort key. The helper item() makes an item from a category and a destination; the table test
 * applies setFileName or setFolder to one path and compares the resulting dstPath, and the
 * ordering tests compare neighbouring items' sort keys in lists already given in the expected
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/TextConversion.h"
#include "model/ContentItem.h"

using cw::model::ContentItem;

namespace {

// Used only to print the failing case.
std::string utf8(std::u16string_view text) {
    return cw::base::toUtf8(text);
}

// The category goes through its setter, while the destination is set directly on the dstPath
// field.
std::shared_ptr<ContentItem> item(std::u16string category, std::u16string dstPath) {
    auto result = std::make_shared<ContentItem>();
    result->setCategory(std::move(category));
    result->dstPath().setValue(std::move(dstPath));
    return result;
}

}  // namespace

TEST(ContentItem, DestinationKeepsTheExtensionAndCleansSeparators) {
    enum Operation { fileName, folder };
    struct Case {
        std::u16string_view dstPath;
        Operation operation;
        std::u16string_view argument, expected;
    };
    // The table shows several rules. A new name keeps the old last extension ("boom.wav" gives
    // "boom.wav.flac"), and separators are dropped from it. Folders are trimmed and have repeated
    // slashes merged and backslashes turned into slashes, and an empty folder or "///" leaves just
    // the file name. A path with no extension gains none.
    const Case cases[] = {
        {u"Kicks/kick.flac", fileName, u"boom", u"Kicks/boom.flac"},
        {u"Kicks/kick.flac", fileName, u"boom.wav", u"Kicks/boom.wav.flac"},
        {u"Kicks/kick.flac", fileName, u"a/b", u"Kicks/ab.flac"},
        {u"Kicks/kick.flac", fileName, u"", u"Kicks/.flac"},
        {u"Kicks/kick.flac", folder, u"/Drums/808", u"Drums/808/kick.flac"},
        {u"Kicks/kick.flac", folder, u"Drums//808/", u"Drums/808/kick.flac"},
        {u"Kicks/kick.flac", folder, u"Drums\\808", u"Drums/808/kick.flac"},
        {u"Kicks/kick.flac", folder, u"", u"kick.flac"},
        {u"Kicks/kick.flac", folder, u"///", u"kick.flac"},
        {u"kick.tar.gz", folder, u"x", u"x/kick.tar.gz"},
        {u"noext", fileName, u"other", u"other"},
        {u"a/..", fileName, u"up", u"a/up"},
        {u"", fileName, u"new", u"new"},
    };
    // Each case gets a fresh item, so no case depends on the one before.
    for (const auto& c : cases) {
        auto subject = item(u"samples", std::u16string(c.dstPath));
        if (c.operation == fileName)
            subject->setFileName(c.argument);
        else
            subject->setFolder(c.argument);
        EXPECT_EQ(subject->dstPath().value(), c.expected)
            << utf8(c.dstPath) << " with " << utf8(c.argument);
    }
}

TEST(ContentItem, BankPathIsCategoryThenDestination) {
    EXPECT_EQ(item(u"samples", u"Kicks/k1.flac")->bankPath(), "samples/Kicks/k1.flac");
}

TEST(ContentItem, SortKeysOrderByCategoryFolderThenNaturalName) {
    // Listed in the expected order.
    const std::vector<std::pair<std::u16string, std::u16string>> ordered = {
        {u"presets", u"zzz.preset"},      {u"samples", u"top.flac"},
        {u"samples", u"A/z.flac"},        {u"samples", u"B/a.flac"},
        {u"samples", u"B/kick 2.flac"},   {u"samples", u"B/kick 10.flac"},
        {u"samples", u"B/kick 10b.flac"}, {u"samples", u"B/kick 100.flac"},
        {u"samples", u"B2/a.flac"},       {u"samples", u"B10/a.flac"},
    };
    std::vector<std::shared_ptr<ContentItem>> items;
    for (const auto& [category, path] : ordered) items.push_back(item(category, path));
    // Checks only neighbouring pairs, with a strict less-than, so equal keys would fail as well.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        EXPECT_LT(items[i]->sortKey(), items[i + 1]->sortKey())
            << utf8(ordered[i].second) << " before " << utf8(ordered[i + 1].second);
}

TEST(ContentItem, SortKeyFollowsDestinationAndCategoryChanges) {
    // Numbers in names compare by value, so "kick 2" sorts before "kick 10".
    auto a = item(u"samples", u"kick 2.flac");
    auto b = item(u"samples", u"kick 10.flac");
    EXPECT_LT(a->sortKey(), b->sortKey());
    // Renamed to "kick 20", a now sorts after "kick 10"; moving it to "presets" puts it first
    // again, because the category is compared before the name.
    a->setFileName(u"kick 20");
    EXPECT_GT(a->sortKey(), b->sortKey());
    a->setCategory(u"presets");
    EXPECT_LT(a->sortKey(), b->sortKey());
}
