#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/Signal.h"
#include "graphics/Image.h"

namespace cw::model {

class ContentItem;
class CratewrightModel;
class ModelString;
class Parameter;

// Undo and redo of the changes made to one model while the program runs. A step gathers every
// change made to the model while a Step object is alive (the outermost one, when they nest):
// each changed text with its old and new value, added or removed items with their places, a
// replaced item list (the other list, held once), the header image and the project path. Steps
// hold what changed, never a copy of the untouched items. Changes made outside a step are not
// recorded. The history also knows which of its states equal the project file they belong to,
// so undoing back to what was saved clears the edited flag again. UI thread only.
class EditHistory {
public:
    using ItemPtr = std::shared_ptr<ContentItem>;
    using ItemList = std::vector<ItemPtr>;
    // The oldest step is forgotten beyond this many.
    static constexpr size_t kMaxSteps = 1000;

    // Records the model's changes until it is destroyed (also by an exception); a step in which
    // nothing changed leaves no trace.
    class Step {
    public:
        Step(EditHistory& history, std::u16string name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        // The name shown as "Undo <name>", when it is known only at the end ("Add 12 Items").
        void setName(std::u16string name);

    private:
        EditHistory& history_;
        bool outermost_;
    };

    explicit EditHistory(CratewrightModel& model);
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The names of the steps that undo and redo would take back or make again; empty when none.
    std::u16string undoName() const;
    std::u16string redoName() const;
    size_t stepCount() const { return steps_.size(); }
    void undo();
    void redo();

    // Forgets every step; the model's state is its project file's when it is not edited.
    void clear();
    // The model's state is now what its project file holds; no other state is any longer.
    void markSaved();

    // Steps were added, undone, redone or forgotten.
    base::Signal<> changed;

    // --- Reports of the model. Each records into the open step, unless undo or redo is applying.
    void textChanged(ModelString& text, const ItemPtr& owner, const std::u16string& before,
                     const std::u16string& after);
    void flagChanged(Parameter& flag, int32_t before, int32_t after);
    void itemCreated(const ContentItem& item);
    void itemsInserted(size_t at, const ItemList& items);
    void itemsRemoved(std::vector<std::pair<size_t, ItemPtr>> removed);
    void itemsReplaced(ItemList before);
    void headerChanged(std::filesystem::path beforePath, graphics::Image before,
                       std::filesystem::path afterPath, graphics::Image after);
    void projectPathChanged(std::filesystem::path before, std::filesystem::path after);
    void editedChanged(bool edited);

private:
    struct TextChange {
        ModelString* text;
        ItemPtr owner;  // keeps an item's text alive; none for the bank's own texts
        std::u16string before, after;
    };
    struct FlagChange {
        Parameter* flag;
        int32_t before, after;
    };
    struct ItemsInserted {
        size_t at;
        ItemList items;
    };
    struct ItemsRemoved {
        std::vector<std::pair<size_t, ItemPtr>> removed;  // ascending places before the removal
    };
    struct ItemsReplaced {
        ItemList other;  // the list not in the model: the old one after the change, else the new
    };
    struct HeaderChange {
        std::filesystem::path beforePath, afterPath;
        graphics::Image before, after;
    };
    struct ProjectPathChange {
        std::filesystem::path before, after;
    };
    using Change = std::variant<TextChange, FlagChange, ItemsInserted, ItemsRemoved, ItemsReplaced,
                                HeaderChange, ProjectPathChange>;
    struct StepRecord {
        std::u16string name;
        std::vector<Change> changes;
    };

    bool recording() const { return depth_ > 0 && !applying_; }
    void endStep();
    void apply(Change& change, bool forward);
    // The edited flag of the state reached by undo or redo.
    void restoreEditedFlag();

    CratewrightModel& model_;
    std::deque<StepRecord> steps_;
    // For each state (0 = before the first step), the project file it equals, if any.
    std::deque<std::optional<std::filesystem::path>> cleanAt_;
    size_t position_ = 0;
    int depth_ = 0;
    bool applying_ = false;
    StepRecord open_;
    std::unordered_set<const ContentItem*> fresh_;  // made during the open step: not yet content
};

}  // namespace cw::model
