/*
 * Tests EditHistory through the model that owns it. An EditHistory::Step records the model changes
 * made while it is alive as one undoable step, and only a step that changed something is kept.
 * rename() wraps one name change in a step of its own, so each call adds one step that undo and
 * redo can act on.
 */
#include <gtest/gtest.h>

#include "model/CratewrightModel.h"
#include "model/EditHistory.h"

namespace cw::model {
namespace {

class EditHistoryTest : public ::testing::Test {
protected:
    void rename(const std::u16string& name) {
        EditHistory::Step step(history(), u"Change Name");
        model->name().setValue(name);
    }
    EditHistory& history() { return model->history(); }
    std::shared_ptr<CratewrightModel> model = CratewrightModel::create();
};

TEST_F(EditHistoryTest, NestedStepsAreOneAndEmptyStepsLeaveNoTrace) {
    {
        EditHistory::Step outer(history(), u"Both");
        model->name().setValue(u"A");
        // Opened inside the outer step, this step adds nothing of its own, and the combined step
        // keeps the outer name "Both".
        EditHistory::Step inner(history(), u"Inner");
        model->author().setValue(u"B");
    }
    { EditHistory::Step nothing(history(), u"Nothing"); }
    // Changes made outside any step are neither recorded nor undone.
    model->description().setValue(u"outside any step");
    EXPECT_EQ(history().stepCount(), 1u);
    EXPECT_EQ(history().undoName(), u"Both");
    history().undo();
    EXPECT_EQ(model->name().value(), u"");
    EXPECT_EQ(model->author().value(), u"");
    EXPECT_EQ(model->description().value(), u"outside any step") << "not recorded, not undone";
}

TEST_F(EditHistoryTest, ANewStepDropsWhatCouldBeRedone) {
    rename(u"A");
    rename(u"B");
    history().undo();
    EXPECT_EQ(history().redoName(), u"Change Name");
    // A new step after an undo drops the redo entry. Undoing C then returns to A, because B is
    // gone.
    rename(u"C");
    EXPECT_FALSE(history().canRedo());
    history().undo();
    EXPECT_EQ(model->name().value(), u"A");
}

TEST_F(EditHistoryTest, OnlyTheLatestStepsAreKept) {
    // Each name is distinct from the one before it (a letter from i % 26 plus i / 26 x's), so
    // every rename is a real change and adds a step.
    for (size_t i = 0; i < EditHistory::kMaxSteps + 5; ++i)
        rename(u"name " + std::u16string(1, char16_t(u'a' + i % 26)) +
               std::u16string(i / 26, u'x'));
    EXPECT_EQ(history().stepCount(), EditHistory::kMaxSteps);
    while (history().canUndo()) history().undo();
    // Because the oldest steps are dropped, undoing everything stops short of the initial empty
    // name.
    EXPECT_NE(model->name().value(), u"") << "the oldest steps are forgotten";
}

TEST_F(EditHistoryTest, ItemsMadeDuringAStepComeAndGoWhole) {
    {
        EditHistory::Step step(history(), u"Add");
        // The item is created, edited and added inside one step, so undo removes it and redo
        // brings it back with its author.
        auto item = model->newItem();
        item->author().setValue(u"Ann");
        item->dstPath().setValue(u"a.flac");
        model->addItems({item});
    }
    EXPECT_EQ(history().stepCount(), 1u);
    history().undo();
    EXPECT_TRUE(model->items().empty());
    history().redo();
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(model->items()[0]->author().value(), u"Ann");
}

}  // namespace
}  // namespace cw::model
