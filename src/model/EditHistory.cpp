/*
 * Records the model's changes into named steps and replays them backward or forward for undo and
 * redo. A Step object raises depth_, and while depth_ is above zero and no replay runs, the
 * model's reports (textChanged, itemsInserted and the rest) append to open_. When the outermost
 * Step ends, endStep moves open_ into steps_, drops any redo tail and trims to kMaxSteps. cleanAt_
 * holds one entry per state, so it is one longer than steps_; each entry is the project path that
 * state equals, if any. restoreEditedFlag reads it after undo and redo, and markSaved and
 * editedChanged keep it current.
 */
#include "model/EditHistory.h"

#include "model/ContentItem.h"
#include "model/CratewrightModel.h"

namespace cw::model {

// depth_++ == 0 marks the outermost step. Nested steps share the open record, so only the
// outermost one's name is kept.
EditHistory::Step::Step(EditHistory& history, std::u16string name)
    : history_(history), outermost_(history.depth_++ == 0) {
    if (outermost_) history_.open_.name = std::move(name);
}

EditHistory::Step::~Step() {
    // The last Step to end closes the record. This also runs during stack unwinding, so an
    // exception still files whatever changes were recorded.
    if (--history_.depth_ == 0) history_.endStep();
}

void EditHistory::Step::setName(std::u16string name) {
    if (outermost_) history_.open_.name = std::move(name);
}

// cleanAt_ starts with state 0, marked as equal to the empty path, so a fresh model with no
// project path counts as unedited there.
EditHistory::EditHistory(CratewrightModel& model) : model_(model) {
    cleanAt_.emplace_back(std::filesystem::path());
}

std::u16string EditHistory::undoName() const {
    return canUndo() ? steps_[position_ - 1].name : std::u16string();
}

std::u16string EditHistory::redoName() const {
    return canRedo() ? steps_[position_].name : std::u16string();
}

void EditHistory::undo() {
    // No replay while a step is open, because its half-recorded changes would mix with the
    // replayed ones. No replay while applying either, in case a slot calls back in.
    if (!canUndo() || depth_ > 0 || applying_) return;
    applying_ = true;
    auto& changes = steps_[position_ - 1].changes;
    // Changes are undone in reverse. A step that inserted an item and then changed its text
    // reverts the text first and removes the item last.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) apply(*it, false);
    // position_ moves before restoreEditedFlag, so the flag is read from the state just reached.
    --position_;
    restoreEditedFlag();
    applying_ = false;
    // Emitted after applying_ is cleared, so slots may record or replay again.
    changed.emit();
}

void EditHistory::redo() {
    if (!canRedo() || depth_ > 0 || applying_) return;
    applying_ = true;
    // Redo replays in the order the changes were recorded.
    for (Change& change : steps_[position_].changes) apply(change, true);
    ++position_;
    restoreEditedFlag();
    applying_ = false;
    changed.emit();
}

// Each change kind is applied in the direction asked. Text and flag changes set their stored
// before or after value, and item changes call the model's insert, remove or restore methods.
void EditHistory::apply(Change& change, bool forward) {
    std::visit(
        [&](auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, TextChange>) {
                // The raw ModelString pointer stays usable because owner holds the item that
                // contains it.
                c.text->setValue(forward ? c.after : c.before);
            } else if constexpr (std::is_same_v<T, FlagChange>) {
                c.flag->setValue(forward ? c.after : c.before);
            } else if constexpr (std::is_same_v<T, ItemsInserted>) {
                // Undoing an insertion removes the same item objects, matched by identity rather
                // than by place.
                if (forward)
                    model_.insertItems(c.at, c.items);
                else
                    model_.removeItems(c.items);
            } else if constexpr (std::is_same_v<T, ItemsRemoved>) {
                // A forward removal needs only the items. The places recorded with them are used
                // when undoing.
                if (forward) {
                    ItemList items;
                    items.reserve(c.removed.size());
                    for (const auto& entry : c.removed) items.push_back(entry.second);
                    model_.removeItems(items);
                } else {
                    // restoreItems gets the places in ascending order, so each item goes back
                    // where it was.
                    model_.restoreItems(c.removed);
                }
            } else if constexpr (std::is_same_v<T, ItemsReplaced>) {
                // The model's list and c.other are swapped, so one record serves both directions.
                // For example, with the model holding B and other holding A, undo sets A and keeps
                // B, and redo swaps them back.
                ItemList current = model_.items();
                model_.setItems(std::move(c.other));
                c.other = std::move(current);
            } else if constexpr (std::is_same_v<T, HeaderChange>) {
                if (forward)
                    model_.setBackgroundImage(c.afterPath, c.after);
                else
                    model_.setBackgroundImage(c.beforePath, c.before);
            } else if constexpr (std::is_same_v<T, ProjectPathChange>) {
                model_.setProjectPath(forward ? c.after : c.before);
            }
        },
        change);
}

void EditHistory::restoreEditedFlag() {
    // The state is clean only if it is marked with a path and that path is the model's current
    // one. For example, a state saved to P and reached again while the project path is still P
    // turns the edited flag off.
    const auto& clean = cleanAt_[position_];
    const bool edited = !(clean && *clean == model_.projectPath());
    model_.edited().setValue(edited ? 1 : 0);
}

void EditHistory::endStep() {
    // Items made during this step count as content from now on.
    fresh_.clear();
    // open_ is emptied before anything else, so the next step starts with no leftovers.
    StepRecord step = std::move(open_);
    open_ = {};
    const bool edited = model_.edited().isOn();
    // A step with no changes files nothing. If the model is edited anyway, the current state can
    // no longer be taken to equal its file.
    if (step.changes.empty()) {
        if (edited) cleanAt_[position_].reset();
        return;
    }
    // Any new step drops the states that redo could still reach.
    steps_.erase(steps_.begin() + std::ptrdiff_t(position_), steps_.end());
    // This keeps states 0 through position_, that is, position_ + 1 entries.
    cleanAt_.erase(cleanAt_.begin() + std::ptrdiff_t(position_) + 1, cleanAt_.end());
    steps_.push_back(std::move(step));
    ++position_;
    // The new state is marked clean only if the edited flag is off once the step ends.
    if (edited)
        cleanAt_.emplace_back();
    else
        cleanAt_.emplace_back(model_.projectPath());
    // The oldest step and the oldest state are dropped together, and position_ drops by one, so it
    // still names the same state. For example, 1001 steps at position 1001 become 1000 steps at
    // position 1000.
    while (steps_.size() > kMaxSteps) {
        steps_.pop_front();
        cleanAt_.pop_front();
        --position_;
    }
    changed.emit();
}

void EditHistory::clear() {
    steps_.clear();
    cleanAt_.clear();
    // State 0 of the emptied history is clean only if the model is not edited now.
    if (model_.edited().isOn())
        cleanAt_.emplace_back();
    else
        cleanAt_.emplace_back(model_.projectPath());
    position_ = 0;
    changed.emit();
}

void EditHistory::markSaved() {
    const std::filesystem::path& saved = model_.projectPath();
    // The file now holds the current state, so earlier states marked with the same path no longer
    // equal it.
    for (auto& clean : cleanAt_)
        if (clean && *clean == saved) clean.reset();
    cleanAt_[position_] = saved;
}

void EditHistory::textChanged(ModelString& text, const ItemPtr& owner, const std::u16string& before,
                              const std::u16string& after) {
    // A text change on an item made in this step is skipped. Reports with no owner are still
    // recorded.
    if (!recording() || (owner && fresh_.contains(owner.get()))) return;
    open_.changes.emplace_back(TextChange{&text, owner, before, after});
}

void EditHistory::flagChanged(Parameter& flag, int32_t before, int32_t after) {
    if (recording()) open_.changes.emplace_back(FlagChange{&flag, before, after});
}

void EditHistory::itemCreated(const ContentItem& item) {
    // Only items made while a step records are tracked as fresh.
    if (recording()) fresh_.insert(&item);
}

void EditHistory::itemsInserted(size_t at, const ItemList& items) {
    if (!recording() || items.empty()) return;
    // Once inserted, the items are content. Text changes after this point are recorded, so undo
    // reverts them before it removes the items.
    for (const auto& item : items) fresh_.erase(item.get());
    open_.changes.emplace_back(ItemsInserted{at, items});
}

void EditHistory::itemsRemoved(std::vector<std::pair<size_t, ItemPtr>> removed) {
    if (recording() && !removed.empty())
        open_.changes.emplace_back(ItemsRemoved{std::move(removed)});
}

void EditHistory::itemsReplaced(ItemList before) {
    if (!recording()) return;
    // Every item of the new list leaves fresh_, because the list now holds them.
    for (const auto& item : model_.items()) fresh_.erase(item.get());
    open_.changes.emplace_back(ItemsReplaced{std::move(before)});
}

void EditHistory::headerChanged(std::filesystem::path beforePath, graphics::Image before,
                                std::filesystem::path afterPath, graphics::Image after) {
    if (recording())
        open_.changes.emplace_back(HeaderChange{std::move(beforePath), std::move(afterPath),
                                                std::move(before), std::move(after)});
}

void EditHistory::projectPathChanged(std::filesystem::path before, std::filesystem::path after) {
    // A report whose path did not change adds nothing.
    if (recording() && before != after)
        open_.changes.emplace_back(ProjectPathChange{std::move(before), std::move(after)});
}

void EditHistory::editedChanged(bool edited) {
    // An edit made outside any step and outside a replay unmarks the current state. Inside a step,
    // endStep decides instead, and during a replay restoreEditedFlag sets the flag itself.
    if (edited && !applying_ && depth_ == 0) cleanAt_[position_].reset();
}

}  // namespace cw::model
