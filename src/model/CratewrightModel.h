#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "graphics/Image.h"
#include "model/ContentItem.h"
#include "model/EditHistory.h"
#include "model/ModelString.h"
#include "model/Parameter.h"

namespace cw::model {

// One bank project in memory: the bank's metadata, its header image, the ordered items, the
// project file path and whether there are unsaved changes. UI thread only.
class CratewrightModel : public std::enable_shared_from_this<CratewrightModel> {
    struct Passkey {};

public:
    using ItemList = std::vector<std::shared_ptr<ContentItem>>;

    // Models are always shared: the items' connections are tracked on the model.
    static std::shared_ptr<CratewrightModel> create();
    explicit CratewrightModel(Passkey);
    CratewrightModel(const CratewrightModel&) = delete;
    CratewrightModel& operator=(const CratewrightModel&) = delete;

    ModelString& id() { return id_; }
    ModelString& name() { return name_; }
    ModelString& author() { return author_; }
    ModelString& description() { return description_; }
    const ModelString& id() const { return id_; }
    const ModelString& name() const { return name_; }
    const ModelString& author() const { return author_; }
    const ModelString& description() const { return description_; }

    // When on, the bank id follows the author and name. Named "Auto ID", on by default.
    Parameter& autoId() { return autoId_; }
    const Parameter& autoId() const { return autoId_; }
    // Unsaved changes exist. Named "Edited", off by default.
    Parameter& edited() { return edited_; }
    const Parameter& edited() const { return edited_; }

    const std::filesystem::path& backgroundPath() const { return backgroundPath_; }
    // Empty when there is no header image.
    const graphics::Image& headerImage() const { return headerImage_; }
    const std::filesystem::path& projectPath() const { return projectPath_; }
    const ItemList& items() const { return items_; }

    // Undo and redo of the changes made while one of its steps is open.
    EditHistory& history() { return history_; }
    const EditHistory& history() const { return history_; }

    // A new item, not yet in the list, whose changes are reported through itemChanged.
    std::shared_ptr<ContentItem> newItem();
    void addItems(const ItemList& items);
    // Removes the very objects listed, keeping the order of the rest.
    void removeItems(const ItemList& items);
    void setItems(ItemList items);
    // Inserts the items before position `at` (at most the end).
    void insertItems(size_t at, const ItemList& items);
    // Puts removed items back at their places (ascending places in the list they came from).
    void restoreItems(const std::vector<std::pair<size_t, std::shared_ptr<ContentItem>>>& items);

    // Loads and decodes the header image from `path`; a file that cannot be read or decoded
    // leaves no image and an empty background path. The same path (either separator) does nothing.
    void setBackgroundPath(const std::filesystem::path& path);
    // Makes an image already decoded from `path` the header image; an empty image clears the
    // image and the path. Marks the bank edited.
    void setBackgroundImage(const std::filesystem::path& path, graphics::Image image);
    void setProjectPath(std::filesystem::path path);
    void clearProjectPath();

    // The grid's column widths as the user left them (0 or less for a stretching column): kept
    // in the state file, never an edit of the bank.
    const std::vector<float>& columnWidths() const { return columnWidths_; }
    void setColumnWidths(std::vector<float> widths);

    void markEdited();
    // Reports a change of one item's author, description or destination.
    void itemChanged(const std::shared_ptr<ContentItem>& item);

    base::Signal<>& contentChanged() { return contentChanged_; }
    base::Signal<>& headerChanged() { return headerChanged_; }
    base::Signal<>& projectPathChanged() { return projectPathChanged_; }
    base::Signal<>& columnWidthsChanged() { return columnWidthsChanged_; }
    base::Signal<const std::shared_ptr<ContentItem>&>& itemChanged() { return itemChanged_; }

private:
    ModelString id_;
    ModelString name_;
    ModelString author_;
    ModelString description_;
    Parameter autoId_{u"Auto ID", true};
    Parameter edited_{u"Edited", false};
    std::filesystem::path backgroundPath_;
    graphics::Image headerImage_;
    std::filesystem::path projectPath_;
    ItemList items_;
    std::vector<float> columnWidths_;
    EditHistory history_{*this};

    base::Signal<> contentChanged_;
    base::Signal<> headerChanged_;
    base::Signal<> projectPathChanged_;
    base::Signal<> columnWidthsChanged_;
    base::Signal<const std::shared_ptr<ContentItem>&> itemChanged_;
};

}  // namespace cw::model
