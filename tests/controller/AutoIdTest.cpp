/*
 * Checks how the controller builds a model's id from its author and name while autoId is on.
 * Switching autoId off keeps the last id until it is switched on again. newProject restores empty
 * texts with autoId on, and a new controller sets the id from the model it is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/TextConversion.h"
#include "controller/support/ControllerFixture.h"

namespace {

using namespace cw::controller::testing;

class AutoId : public ControllerFixture {
protected:
    // Creating the controller here means that each test body's edits to author and name already
    // change the id.
    AutoId() { controller(); }
};

TEST_F(AutoId, IdFollowsAuthorAndName) {
    struct Case {
        std::u16string author;
        std::u16string name;
        std::string id;
    };
    // Each part keeps only lower-case ASCII letters and digits after folding: ö gives o, the
    // full-width letters and the ligature give "fullfi", and Ⅻ gives xii. The dot is written only
    // when both author and name are non-empty, even when the author contributes no characters, as
    // ".drums" shows.
    const Case cases[] = {
        {u"Jöhn Doe", u"My Bank 2", "johndoe.mybank2"},
        {u"", u"My Bank 2", "mybank2"},
        {u"Jöhn Doe", u"", "johndoe"},
        {u"", u"", ""},
        {u"東京", u"Drums", ".drums"},
        {u"Ｆｕｌｌ ﬁ", u"Ⅻ-Crème_Brûlée!", "fullfi.xiicremebrulee"},
    };
    for (const Case& c : cases) {
        model->author().setValue(c.author);
        model->name().setValue(c.name);
        EXPECT_EQ(cw::base::toUtf8(model->id().value()), c.id);
    }
}

TEST_F(AutoId, TurningItOffKeepsTheLastId) {
    model->author().setValue(u"Ann");
    model->name().setValue(u"Kit");
    model->autoId().setValue(0);
    model->name().setValue(u"Other");
    EXPECT_EQ(model->id().value(), u"ann.kit");
    model->autoId().setValue(1);
    EXPECT_EQ(model->id().value(), u"ann.other");
}

TEST_F(AutoId, NewProjectTurnsItBackOnWithEverythingEmpty) {
    model->author().setValue(u"Ann");
    model->autoId().setValue(0);
    model->description().setValue(u"D");
    model->setProjectPath("/p.cratewrightproject");
    controller().newProject();
    EXPECT_TRUE(model->autoId().isOn());
    EXPECT_FALSE(model->edited().isOn());
    EXPECT_TRUE(model->projectPath().empty());
    for (const auto* text : {&model->id(), &model->name(), &model->author(), &model->description()})
        EXPECT_TRUE(text->value().empty());
}

TEST_F(AutoId, ControllerSetsTheIdAtOnce) {
    auto other = cw::model::CratewrightModel::create();
    other->author().setValue(u"Ann");
    other->name().setValue(u"Kit");
    cw::controller::CratewrightController second(exe.path(), other, data.path());
    EXPECT_EQ(other->id().value(), u"ann.kit");
}

}  // namespace
