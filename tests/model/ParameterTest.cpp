/*
 * Tests Parameter with its default bool mapper and formatter. The Recorded fixture holds "Auto ID"
 * (default true) and records each valueChanged as an old and new pair. The tests cover defaults,
 * silence on equal values, clamping, the beforeChange hook, source flags, rounding of normalised
 * positions, modulation, parsing text, reset, the stream round trip and a mapper and formatter
 * shared by two parameters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "model/Parameter.h"

using cw::model::BoolFormatter;
using cw::model::BoolMapper;
using cw::model::Parameter;

namespace {

// One old-to-new pair; the defaulted == lets whole vectors of changes be compared.
struct Change {
    int32_t oldValue, newValue;
    bool operator==(const Change&) const = default;
};

class Recorded : public ::testing::Test {
protected:
    Recorded() {
        autoId.valueChanged().connect([this](Parameter&, int32_t o, int32_t n) {
            changes.push_back({o, n});
        });
    }
    Parameter autoId{u"Auto ID", true};
    std::vector<Change> changes;
};

}  // namespace

TEST_F(Recorded, ConstructionGivesTheDefault) {
    EXPECT_EQ(autoId.name(), u"Auto ID");
    EXPECT_EQ(autoId.secondText(), u"");
    EXPECT_EQ(autoId.value(), 1);
    EXPECT_EQ(autoId.normalised(), 1.0f);
    EXPECT_EQ(autoId.defaultNormalised(), 1.0f);
    EXPECT_EQ(autoId.text(), u"true");
    // Four bytes, matching what write() puts on the stream.
    EXPECT_EQ(autoId.valueSize(), 4u);
    EXPECT_TRUE(autoId.isOfType(typeid(bool)));
    EXPECT_FALSE(autoId.isOfType(typeid(int)));
    Parameter edited{u"Edited", false};
    EXPECT_EQ(edited.value(), 0);
    EXPECT_EQ(edited.text(), u"false");
}

TEST_F(Recorded, UnchangedValueIsSilentUnlessForced) {
    autoId.setValue(1);
    EXPECT_TRUE(changes.empty());
    // The force flag makes an equal value notify as well.
    autoId.setValue(1, Parameter::kForceNotification | cw::base::kProgramSource);
    EXPECT_EQ(changes, (std::vector<Change>{{1, 1}}));
    autoId.setValue(0);
    EXPECT_EQ(changes.back(), (Change{1, 0}));
    EXPECT_EQ(autoId.normalised(), 0.0f);
    EXPECT_EQ(autoId.text(), u"false");
}

TEST_F(Recorded, ValuesAreLimitedToTheMapperRange) {
    autoId.setValue(0);
    // 7 clamps to 1 and -3 clamps to 0, and each is reported as a change.
    autoId.setValue(7);
    autoId.setValue(-3);
    EXPECT_EQ(changes, (std::vector<Change>{{1, 0}, {0, 1}, {1, 0}}));
}

TEST_F(Recorded, BeforeChangeMayAlterTheIncomingValue) {
    // The hook overwrites the incoming 0 with 1, so the set becomes a no-change and emits nothing.
    autoId.beforeChange().connect([](Parameter&, int32_t& incoming) { incoming = 1; });
    autoId.setValue(0);
    EXPECT_EQ(autoId.value(), 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(Recorded, FlagsSelectTheConnectionsCalled) {
    std::vector<Change> programOnly;
    autoId.valueChanged().connect(
        [&](Parameter&, int32_t o, int32_t n) {
            programOnly.push_back({o, n});
        },
        cw::base::kProgramSource);
    // A set from the stream source reaches the fixture's unfiltered connection but not the one
    // limited to the program source.
    autoId.setValue(0, Parameter::kStreamSource);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_TRUE(programOnly.empty());
}

TEST_F(Recorded, NormalisedPositionsRoundToTheNearestValue) {
    struct Case {
        float position;
        int32_t value;
    };
    // 0.5 rounds up to 1 and 0.49 down to 0; positions outside 0..1 clamp to the nearest end.
    const Case cases[] = {{0.5f, 1}, {0.49f, 0}, {1.0f, 1}, {0.0f, 0}, {2.0f, 1}, {-1.0f, 0}};
    for (const auto& c : cases) {
        autoId.setNormalised(c.position, cw::base::kProgramSource);
        EXPECT_EQ(autoId.value(), c.value) << c.position;
    }
}

TEST_F(Recorded, ModulationIsAddedAndLimited) {
    autoId.setValue(0);
    // The modulation is added to the normalised 0, and -0.5 clamps at 0.
    autoId.setModulation(0.25f);
    EXPECT_EQ(autoId.normalisedWithModulation(), 0.25f);
    autoId.setModulation(-0.5f);
    EXPECT_EQ(autoId.normalisedWithModulation(), 0.0f);
}

TEST(BoolFormatter, ParsesPrefixesOfTheTrueText) {
    struct Case {
        std::u16string_view text;
        int32_t value;
    };
    // A non-empty prefix of "true" matches in any case and gives 1; anything else gives 0,
    // including the empty text, "yes", "1" and the longer "truer".
    const Case cases[] = {{u"T", 1},   {u"tr", 1},    {u"TRUE", 1}, {u"", 0},     {u"f", 0},
                          {u"yes", 0}, {u"false", 0}, {u"1", 0},    {u"truer", 0}};
    BoolFormatter formatter;
    for (const auto& c : cases)
        EXPECT_EQ(formatter.value(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    // Any non-zero value prints as "true".
    EXPECT_EQ(formatter.text(5), u"true");
    EXPECT_EQ(formatter.text(0), u"false");
}

TEST_F(Recorded, SetFromTextGoesThroughFormatterAndMapper) {
    autoId.setFromText(u"f");
    EXPECT_EQ(autoId.value(), 0);
    autoId.setFromText(u"tRu");
    EXPECT_EQ(autoId.value(), 1);
    EXPECT_EQ(changes, (std::vector<Change>{{1, 0}, {0, 1}}));
}

TEST_F(Recorded, ResetGoesBackToTheDefault) {
    autoId.setValue(0);
    autoId.resetToDefault(cw::base::kProgramSource);
    EXPECT_EQ(autoId.value(), 1);
}

TEST_F(Recorded, StreamRoundTripAndShortStreamResets) {
    autoId.setValue(0);
    std::stringstream stream;
    autoId.write(stream);
    // The value 0 is written as four zero bytes.
    EXPECT_EQ(stream.str(), std::string("\0\0\0\0", 4));
    Parameter other{u"Other", true};
    other.read(stream);
    EXPECT_EQ(other.value(), 0);

    // Two bytes are fewer than the four a value needs, so read resets the value to the default 1
    // instead of using them.
    std::stringstream shortStream(std::string("\1\0", 2));
    autoId.read(shortStream);
    EXPECT_EQ(autoId.value(), 1);
}

TEST(Parameter, SharesMapperAndFormatter) {
    // The mapper covers 0..1 in one step: the value 3.0 clamps to position 1, and position 0.2
    // maps to value 0.
    auto mapper = std::make_shared<BoolMapper>(0, 1);
    auto formatter = std::make_shared<BoolFormatter>(u"on", u"off");
    Parameter a{u"A", false, mapper, formatter};
    Parameter b{u"B", true, mapper, formatter};
    EXPECT_EQ(a.mapper(), b.mapper());
    EXPECT_TRUE(a.hasMapper());
    EXPECT_EQ(a.text(), u"off");
    EXPECT_EQ(b.text(), u"on");
    EXPECT_EQ(mapper->numberOfSteps(), 1);
    EXPECT_EQ(mapper->positionOfValue(3.0), 1.0f);
    EXPECT_EQ(mapper->valueAtPosition(0.2f), 0.0);
}
