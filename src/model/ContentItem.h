#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "model/ModelString.h"

namespace cw::model {

// One file of the bank: where it comes from, its content type's key (the category), and where
// it goes inside its category folder ("/" separated, for example Kicks/kick 01.flac).
class ContentItem {
public:
    ContentItem();
    ContentItem(const ContentItem&) = delete;
    ContentItem& operator=(const ContentItem&) = delete;

    ModelString& author() { return author_; }
    const ModelString& author() const { return author_; }
    ModelString& description() { return description_; }
    const ModelString& description() const { return description_; }
    ModelString& dstPath() { return dstPath_; }
    const ModelString& dstPath() const { return dstPath_; }

    const std::filesystem::path& srcPath() const { return srcPath_; }
    void setSrcPath(std::filesystem::path path) { srcPath_ = std::move(path); }
    const std::u16string& category() const { return category_; }
    void setCategory(std::u16string category);

    // The entry name inside the bank: category joined with dstPath.
    std::filesystem::path bankPath() const;

    // Orders items by category, then folder, then name, with runs of digits compared by their
    // numeric value ("kick 2" before "kick 10") and other text by the program locale's collation.
    const std::u16string& sortKey() const;

    // Renames the file within its folder; the current extension is kept.
    void setFileName(std::u16string_view name);
    // Moves the file to another folder inside its category.
    void setFolder(std::u16string_view folder);
    // dstPath := folder + "/" + stem + the current extension, with leading "/" of the folder,
    // any "/" in the stem and doubled separators removed.
    void setDestination(std::u16string_view folder, std::u16string_view stem);

private:
    ModelString author_;
    ModelString description_;
    ModelString dstPath_;
    std::filesystem::path srcPath_;
    std::u16string category_;
    mutable std::u16string sortKey_;
};

}  // namespace cw::model
