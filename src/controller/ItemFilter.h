#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw::model {
class ContentItem;
}

namespace cw::controller {

// The filter a search box applies to the items: an item is shown when every word of the query
// occurs in its name, folder, author or description, with case and accents ignored ("cafe"
// finds "Café"; compatibility forms such as ligatures and full-width letters match their plain
// letters). An empty query shows everything.
class ItemFilter {
public:
    explicit ItemFilter(std::u16string_view query = {});

    bool empty() const { return words_.empty(); }
    bool operator==(const ItemFilter&) const = default;
    bool matches(const model::ContentItem& item) const;
    // Against searchTextOf() of an item, which a caller may keep while the item is unchanged.
    bool matchesSearchText(std::string_view searchText) const;

    // The item's searched fields, folded, one after the other.
    static std::string searchTextOf(const model::ContentItem& item);
    // Lower case without accents, in UTF-8.
    static std::string fold(std::u16string_view text);

private:
    std::vector<std::string> words_;
};

}  // namespace cw::controller
