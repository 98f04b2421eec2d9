#include "ui/text/Label.h"

#include <gtest/gtest.h>

#include "ui/core/UiTestSupport.h"
#include "ui/core/UIRoot.h"
#include "ui/style/Styles.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using Overflow = Label::Overflow;
using TextAlignment = Label::TextAlignment;

// HostFixture supplies ui, root() and now. The root's size is fixed so that wrap and tooltip
// widths are known.
class LabelTest : public ::testing::Test, public HostFixture {
protected:
    LabelTest() { root()->setFixedSize(400, 300); }

    // Anchored at (10, 10) inside the root; tests that add several labels remove each one before
    // the next.
    std::shared_ptr<Label> addLabel(std::u16string text) {
        auto label = std::make_shared<Label>(std::move(text));
        label->anchorLeftTop(10, 10);
        root()->addChild(label);
        return label;
    }

    // The texts of the runs, line by line, "|" between runs.
    static std::vector<std::u16string> lineTexts(const Label& label) {
        std::vector<std::u16string> out;
        for (const auto& line : label.visualLines()) {
            std::u16string text;
            for (const auto& run : line.runs) {
                if (!text.empty()) text += u'|';
                // Run offsets index displayText, not the markup source.
                text += label.displayText().substr(run.offset, run.length);
            }
            out.push_back(text);
        }
        return out;
    }
};

// Expected text and flags of one span, which default to plain text with no link.
struct ExpectedSpan {
    ExpectedSpan(std::u16string text, bool underline = false, bool bold = false,
                 std::u16string link = {})
        : text(std::move(text)), underline(underline), bold(bold), link(std::move(link)) {}
    std::u16string text;
    bool underline;
    bool bold;
    std::u16string link;
};

struct ParseCase {
    const char* name;
    std::u16string source;
    bool markup;
    std::u16string display;
    std::vector<ExpectedSpan> spans;
};

// Markup takes the form "[attributes|text]": "c=name" makes a link, "u" underlines and "b" makes
// bold. Unknown attributes or an empty link name keep the text plain, and a bracket without a
// following '|' and ']' stays literal.
TEST_F(LabelTest, ParsesMarkupIntoSpans) {
    const ParseCase cases[] = {
        {"link", u"Open [c=site|the page] now", true, u"Open the page now",
         {{u"Open "}, {u"the page", false, false, u"site"}, {u" now"}}},
        {"underline", u"[u|Note]", true, u"Note", {{u"Note", true}}},
        {"bold", u"a [b|bold] b", true, u"a bold b", {{u"a "}, {u"bold", false, true}, {u" b"}}},
        {"unknown attribute", u"[x|y]", true, u"y", {{u"y"}}},
        {"empty link name", u"[c=|y]", true, u"y", {{u"y"}}},
        {"lone bracket", u"a[b", true, u"a[b", {{u"a[b"}}},
        {"no closing bracket", u"[u|a] [b|c", true, u"a [b|c", {{u"a", true}, {u" [b|c"}}},
        {"markup disabled", u"[u|Note]", false, u"[u|Note]", {{u"[u|Note]"}}},
        {"empty", u"", true, u"", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = addLabel(c.source);
        label->setMarkupEnabled(c.markup);
        ui->validate();
        EXPECT_EQ(label->displayText(), c.display);
        ASSERT_EQ(label->spans().size(), c.spans.size());
        for (size_t i = 0; i < c.spans.size(); ++i) {
            const Label::Span& span = label->spans()[i];
            EXPECT_EQ(label->displayText().substr(span.offset, span.length), c.spans[i].text);
            EXPECT_EQ(span.underline, c.spans[i].underline);
            EXPECT_EQ(span.bold, c.spans[i].bold);
            EXPECT_EQ(span.link, c.spans[i].link);
        }
        // Only the link case has a link, and a label receives the mouse only then.
        const bool hasLink = c.display == u"Open the page now";
        EXPECT_EQ(label->receivesMouse(), hasLink);
        // Removed so that each case starts with one label on the root.
        label->removeFromParent();
    }
}

// Style 1 upper-cases and style 2 lower-cases the shown text character by character, 'ß' staying
// itself. The link name "Go" keeps its source case, and clearing the style restores the source
// text.
TEST_F(LabelTest, TextCaseChangesTheShownTextButNotLinkNames) {
    auto label = addLabel(u"[c=Go|go on] Straße");
    label->setStyle<styles::TextCase>(1);
    ui->validate();
    EXPECT_EQ(label->displayText(), u"GO ON STRAßE");
    EXPECT_EQ(label->spans()[0].link, u"Go");
    label->setStyle<styles::TextCase>(2);
    ui->validate();
    EXPECT_EQ(label->displayText(), u"go on straße");
    label->clearStyle<styles::TextCase>();
    ui->validate();
    EXPECT_EQ(label->displayText(), u"go on Straße");
}

TEST_F(LabelTest, SourceLinesStackByTheLineHeight) {
    auto label = addLabel(u"one\ntwo");
    ui->validate();
    EXPECT_EQ(label->height(), 30);  // the root's line height 15, no leading
    ASSERT_EQ(lineTexts(*label), (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(label->visualLines()[1].runs[0].rect.top, 15);
    // "one\n" is four code units, so the second line starts at offset 4.
    EXPECT_EQ(label->visualLines()[1].offset, 4u);

    // setPadding takes top, right, bottom and left, as this height sum and the alignment test
    // show.
    label->setStyle<styles::TextLeading>(3);
    label->setPadding(2, 0, 5, 0);
    ui->validate();
    EXPECT_EQ(label->height(), 2 + 15 + 3 + 15 + 5);  // no leading below the last line

    label->setText(u"");
    ui->validate();
    EXPECT_EQ(label->height(), 2 + 15 + 5);  // an empty label keeps one line
}

// A label without a fixed size takes the rounded-up advance of its text as its width and one line
// height as its height.
TEST_F(LabelTest, FitLabelTakesTheSizeOfItsText) {
    auto label = addLabel(u"Hello world");
    ui->validate();
    const float advance = label->measureText(u"Hello world").advance;
    EXPECT_EQ(label->width(), std::ceil(advance));
    EXPECT_EQ(label->fixedSize().width, std::ceil(advance));
    EXPECT_EQ(label->height(), 15);
    // The optical centre: (cap line - (line height - base line)) / 2 with the root's 4, 15, 12.
    EXPECT_EQ(label->alignmentOffset(), (graphics::Point{0, 0.5f}));
}

// The kept prefix is as many characters as fit in 50 less the ellipsis advance, and an eliding
// label asks for no minimum width.
TEST_F(LabelTest, ElidesToTheWidthLessTheEllipsis) {
    const std::u16string word = u"Extraordinarily";
    auto label = addLabel(word);
    label->setAlignment(TextAlignment::Start);
    label->setOverflow(Overflow::Elide);
    label->setFixedWidth(50);
    ui->validate();
    ASSERT_EQ(label->visualLines().size(), 1u);
    const auto& runs = label->visualLines()[0].runs;
    ASSERT_EQ(runs.size(), 1u);
    const float ellipsis = label->measureText(u"\u2026").advance;
    EXPECT_EQ(runs[0].length, label->fitCount(word, word.size(), 50 - ellipsis));
    EXPECT_GT(runs[0].length, 2u);
    EXPECT_TRUE(runs[0].elided);
    EXPECT_TRUE(label->isElided());
    EXPECT_LE(label->visualLines()[0].width, 50);
    EXPECT_EQ(label->minimumSize().width, 0);

    // At 300 the whole word fits, so elision goes away again.
    label->setFixedWidth(300);
    ui->validate();
    EXPECT_FALSE(label->isElided());
    EXPECT_EQ(lineTexts(*label), (std::vector<std::u16string>{word}));
}

TEST_F(LabelTest, RightToLeftTextKeepsItsStartAndEndsInAnEllipsisOnTheLeft) {
    // "Arabic drum loop long.wav": a right-to-left paragraph.
    const std::u16string name =
        u"\u0637\u0628\u0644\u0629 \u0639\u0631\u0628\u064A\u0629 \u0637\u0648\u064A\u0644\u0629.wav";
    auto label = addLabel(name);
    label->setAlignment(TextAlignment::Start);
    label->setOverflow(Overflow::Elide);
    label->setFixedWidth(60);
    ui->validate();
    ASSERT_TRUE(label->isElided());
    ASSERT_EQ(label->visualLines().size(), 1u);
    const Label::VisualLine& line = label->visualLines()[0];
    EXPECT_TRUE(line.rightToLeft);
    ASSERT_EQ(line.runs.size(), 1u);
    const Label::Run& run = line.runs[0];
    // The start of the name is kept, whole characters of it.
    EXPECT_EQ(run.offset, 0u);
    EXPECT_GT(run.length, 2u);
    EXPECT_LT(run.length, name.size());
    // "…" is the leftmost glyph (the end of right-to-left text); the kept text reads right to
    // left after it, its first letter rightmost.
    ASSERT_GE(run.glyphs.glyphs.size(), 2u);
    // The ellipsis glyph carries the offset just past the kept text, so it comes first in visual
    // order and the text's first character comes last.
    EXPECT_EQ(run.glyphs.glyphs.front().offset, run.length);
    EXPECT_EQ(run.glyphs.glyphs.back().offset, 0u);
    // The start-aligned right-to-left line stands at the label's right edge, within its width.
    EXPECT_LE(line.width, 60);
    // The run's right edge sits at the label's width of 60.
    EXPECT_NEAR(run.rect.left + run.glyphs.advance, 60, 1.0f);
}

// Start and End resolve for each paragraph from its first strong letter: left for Latin, right for
// Hebrew.
TEST_F(LabelTest, StartAndEndFollowTheDirectionOfEachParagraph) {
    struct Case {
        TextAlignment alignment;
        std::u16string text;
        bool atRight;
    };
    const std::u16string hebrew = u"\u05EA\u05D5\u05E3";
    const Case cases[] = {
        {TextAlignment::Start, u"Kick", false},  {TextAlignment::Start, hebrew, true},
        {TextAlignment::End, u"Kick", true},     {TextAlignment::End, hebrew, false},
        {TextAlignment::Start, u"01 " + hebrew, true},  // digits are no strong letters
    };
    for (const Case& c : cases) {
        auto label = addLabel(c.text);
        label->setAlignment(c.alignment);
        label->setFixedWidth(200);
        ui->validate();
        const Label::Run& run = label->visualLines().at(0).runs.at(0);
        // A run placed at the right begins at 200 less its advance.
        EXPECT_NEAR(run.rect.left, c.atRight ? 200 - run.glyphs.advance : 0, 1.0f)
            << int(c.alignment) << " " << c.atRight;
        label->removeFromParent();
    }
    // A fitted label with two paragraphs: the right-to-left one ends at the right edge.
    auto label = addLabel(u"Kick drum loop\n" + hebrew);
    ui->validate();
    const auto& lines = label->visualLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs.at(0).rect.left, 0);
    EXPECT_NEAR(lines[1].runs.at(0).rect.left + lines[1].width, label->width(), 1.0f);
}

TEST_F(LabelTest, ElidingDropsTheRestOfTheSourceLineOnly) {
    auto label = addLabel(u"[b|Bold] and a long tail\nshort");
    label->setAlignment(TextAlignment::Start);
    label->setOverflow(Overflow::Elide);
    label->setFixedWidth(60);
    ui->validate();
    const auto lines = lineTexts(*label);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with(u"Bold|"));
    EXPECT_TRUE(label->visualLines()[0].runs.back().elided);
    EXPECT_EQ(lines[1], u"short");
}

// Breaks fall after a break character, which stays at the end of the upper line. The 0.5 margin
// fits "alpha b", so "beta" moves down whole and the label is two lines of 15. A wrapping label
// asks only for its height as a minimum.
TEST_F(LabelTest, WrapsAfterBreakCharacters) {
    auto label = addLabel(u"alpha beta");
    label->setAlignment(TextAlignment::Start);
    label->setOverflow(Overflow::Wrap);
    // Room for "alpha b" but not for "alpha beta".
    label->setFixedWidth(label->measureText(u"alpha b").advance + 0.5f);
    ui->validate();
    EXPECT_EQ(lineTexts(*label), (std::vector<std::u16string>{u"alpha ", u"beta"}));
    EXPECT_EQ(label->height(), 30);
    EXPECT_EQ(label->minimumSize(), (graphics::Size{0, 30}));

    // Without a space before the break point the word itself breaks.
    label->setText(u"alphabetagamma");
    label->setFixedWidth(label->measureText(u"alphabe").advance + 0.5f);
    ui->validate();
    EXPECT_EQ(lineTexts(*label)[0], u"alphabe");

    // Other break characters; one may hang past the edge.
    label->setText(u"a-b");
    label->setBreakCharacters(u"-");
    label->setFixedWidth(label->measureText(u"a").advance + 0.5f);
    ui->validate();
    // The hyphen stays on the first line even though only "a" fits, hanging past the edge.
    EXPECT_EQ(lineTexts(*label), (std::vector<std::u16string>{u"a-", u"b"}));

    // A run always takes a character, even where none fits.
    label->setFixedWidth(1);
    ui->validate();
    // With a width of 1 no character fits, so each one gets its own line.
    EXPECT_EQ(lineTexts(*label), (std::vector<std::u16string>{u"a", u"-", u"b"}));
}

// Because a break exists after "Open ", the link word moves down whole instead of being split at
// the width as "alphabetagamma" was.
TEST_F(LabelTest, WrapMovesAWordAfterASpanDownWhole) {
    auto label = addLabel(u"Open [c=site|pagename]");
    label->setAlignment(TextAlignment::Start);
    label->setOverflow(Overflow::Wrap);
    label->setFixedWidth(label->measureText(u"Open page").advance);
    ui->validate();
    EXPECT_EQ(lineTexts(*label), (std::vector<std::u16string>{u"Open ", u"pagename"}));
}

// With no fixed width, a wrapping label wraps at its maximum width and sizes itself within it.
TEST_F(LabelTest, FitLabelWrapsAtItsMaximumWidth) {
    auto label = addLabel(u"the quick brown fox jumps over the lazy dog");
    label->setOverflow(Overflow::Wrap);
    label->setMaximumWidth(100);
    ui->validate();
    EXPECT_LE(label->width(), 100);
    EXPECT_LE(label->fixedSize().width, 100);
    EXPECT_GT(label->visualLines().size(), 2u);
    for (const auto& line : label->visualLines()) {
        const auto& last = line.runs.back();
        // Only a trailing space may reach past the edge.
        EXPECT_LE(last.rect.right, 100);
    }
    // Height is one 15-unit line per visual line, with no leading set.
    EXPECT_EQ(label->height(), 15 * float(label->visualLines().size()));
}

// With padding left 4 and right 6 the inner width is 190: Start puts the run at 4, Center at 4 +
// (190 - w) / 2, and End at 200 - 6 - w.
TEST_F(LabelTest, AlignsLinesInTheLabelWidth) {
    struct Case {
        TextAlignment alignment;
        float left;  // of the line, for a 200 unit label with padding 4 and 6
    };
    auto label = addLabel(u"Hi");
    label->setAlignment(TextAlignment::Start);  // a fit label sizes itself
    label->setFixedWidth(200);
    label->setPadding(0, 6, 0, 4);
    ui->validate();
    const float w = label->measureText(u"Hi").advance;
    for (const Case& c : {Case{TextAlignment::Start, 4}, Case{TextAlignment::Center, 4 + (190 - w) / 2},
                          Case{TextAlignment::End, 194 - w}}) {
        label->setAlignment(c.alignment);
        ui->validate();
        EXPECT_NEAR(label->visualLines()[0].runs[0].rect.left, c.left, 0.5f)
            << int(c.alignment);
    }
}

// Vertical text swaps width and height: the width is one line height of 15 and the height is the
// rounded-up advance. The optical offset moves to x.
TEST_F(LabelTest, VerticalTextSwapsTheAxes) {
    auto label = addLabel(u"Vertical");
    label->setVertical(true);
    ui->validate();
    const float advance = label->measureText(u"Vertical").advance;
    EXPECT_EQ(label->size(), (graphics::Size{15, std::ceil(advance)}));
    EXPECT_EQ(label->alignmentOffset(), (graphics::Point{0.5f, 0}));
}

// Colour changes need no new layout; a new text size or a different text lays out again, and
// setting the same text does not.
TEST_F(LabelTest, RelaysOutOnlyForChangesThatMoveText) {
    auto label = addLabel(u"Some text");
    int layouts = 0;
    label->onTextLaidOut.connect([&](Label&) { ++layouts; });
    ui->validate();
    // Reset after the first layout, so that only the changes below are counted.
    layouts = 0;
    label->setBackgroundColor(0xFF102030);
    label->setStyle<styles::TextColor>(0xFFFF0000);
    ui->validate();
    EXPECT_EQ(layouts, 0);
    label->setStyle<styles::TextSize>(20);
    ui->validate();
    EXPECT_EQ(layouts, 1);
    EXPECT_GT(label->height(), 0);
    label->setText(u"Some other text");
    ui->validate();
    EXPECT_EQ(layouts, 2);
    label->setText(u"Some other text");
    ui->validate();
    EXPECT_EQ(layouts, 2);
}

// At scale 1.5 the text is measured anew. The width stays the rounded-up advance and within 3
// units of the width at scale 1.
TEST_F(LabelTest, MeasuresAgainAtANewScale) {
    auto label = addLabel(u"Scaled text");
    ui->validate();
    const float atOne = label->width();
    ui->setUiScale(1.5f);
    ui->validate();
    EXPECT_EQ(label->width(), std::ceil(label->measureText(u"Scaled text").advance));
    EXPECT_NEAR(label->width(), atOne, 3);
}

// ---------------------------------------------------------------------------------------------
// Links and the tooltip, driven through the host's pointer entry points.

class LabelPointerTest : public LabelTest {
protected:
    // Run 0 is "Open " and run 1 is the link "the page"; 3 units in and 7 down lands inside each.
    // toWindow turns these label coordinates into the pointer's window coordinates.
    void SetUp() override {
        label = addLabel(u"Open [c=site|the page] now");
        ui->validate();
        label->onLinkClicked.connect([this](Label&, const Label::Span& span) {
            clicked.push_back(span.link);
        });
        const auto& runs = label->visualLines()[0].runs;
        onLink = label->toWindow({runs[1].rect.left + 3, 7});
        offLink = label->toWindow({runs[0].rect.left + 3, 7});
    }

    // Validates after every move so that the hover, cursor and tooltip checks see the state that
    // follows it.
    void moveTo(graphics::Point p) {
        ui->pointerMove(p.x, p.y);
        ui->validate();
    }
    // Each returns whether the host handled the left button.
    bool press() { return ui->buttonDown(MouseEvent::Button::Left); }
    bool release() { return ui->buttonUp(MouseEvent::Button::Left); }

    std::shared_ptr<Label> label;
    graphics::Point onLink, offLink;
    std::vector<std::u16string> clicked;
};

// A left press and release on the link are both handled and send its name once to onLinkClicked.
TEST_F(LabelPointerTest, PressAndReleaseOnTheLinkClickIt) {
    moveTo(onLink);
    EXPECT_TRUE(press());
    EXPECT_TRUE(release());
    EXPECT_EQ(clicked, (std::vector<std::u16string>{u"site"}));
    // Other buttons do nothing.
    EXPECT_FALSE(ui->buttonDown(MouseEvent::Button::Right));
    EXPECT_FALSE(ui->buttonUp(MouseEvent::Button::Right));
    EXPECT_EQ(clicked.size(), 1u);
}

// A click needs both the press and the release on the link: releasing off it, or pressing off it
// and releasing on it, gives none.
TEST_F(LabelPointerTest, PressOrReleaseElsewhereIsNoClick) {
    moveTo(onLink);
    EXPECT_TRUE(press());
    moveTo(offLink);
    EXPECT_FALSE(release());
    // Over the plain "Open " run, the press is not handled.
    EXPECT_FALSE(press());
    moveTo(onLink);
    EXPECT_TRUE(release());
    EXPECT_TRUE(clicked.empty());
}

// Hover marks whichever span is under the pointer, plain ones included, but only a link shows the
// hand cursor.
TEST_F(LabelPointerTest, HoveringALinkMarksItAndShowsTheHand) {
    moveTo(onLink);
    EXPECT_TRUE(label->spans()[1].hovered);
    EXPECT_FALSE(label->spans()[0].hovered);
    EXPECT_EQ(ui->cursor(), Cursor::get(Cursor::Shape::Hand));
    moveTo(offLink);
    EXPECT_FALSE(label->spans()[1].hovered);
    EXPECT_TRUE(label->spans()[0].hovered);
    EXPECT_EQ(ui->cursor(), Cursor::arrow());
    moveTo(onLink);
    moveTo({390, 290});  // off the label
    for (const auto& span : label->spans()) EXPECT_FALSE(span.hovered);
    EXPECT_EQ(ui->cursor(), Cursor::arrow());
}

// In each of the three turned layouts the link must be hit where it is drawn. Each pass also
// clicks it, giving 3 clicks in all.
TEST_F(LabelPointerTest, LinksOfTurnedTextAreHitWhereTheyAreDrawn) {
    const auto& run = label->visualLines()[0].runs[1];
    const float along = run.rect.left + 3, across = 7;
    struct Case {
        bool vertical, upsideDown;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        label->setVertical(c.vertical);
        label->setUpsideDown(c.upsideDown);
        ui->validate();
        const float w = label->width(), h = label->height();
        // Text coordinates turned the way painting turns them.
        graphics::Point local = c.vertical ? graphics::Point{across, h - along}
                                           : graphics::Point{along, across};
        if (c.upsideDown) local = {w - local.x, h - local.y};
        moveTo(label->toWindow(local));
        EXPECT_TRUE(label->spans()[1].hovered) << c.vertical << c.upsideDown;
        press();
        release();
        moveTo({390, 290});
    }
    EXPECT_EQ(clicked.size(), 3u);
}

// The rest timer restarts on every move and shows the tooltip once 500 ms pass without one. 300
// falls short; after the move, 400 falls short too; 150 more make 550.
TEST_F(LabelPointerTest, ElidedTextShowsInATooltipAfterHalfASecondOfRest) {
    label->setText(u"A long file name that will not fit.wav");
    label->setAlignment(TextAlignment::Start);
    label->setOverflow(Overflow::Elide);
    label->setFixedWidth(80);
    label->setReceivesMouse(true);  // owners that want the tooltip switch it on
    ui->validate();
    ASSERT_TRUE(label->isElided());
    const graphics::Point inside = label->toWindow({20, 7});

    moveTo(inside);
    now += 300;
    ui->validate();
    EXPECT_FALSE(label->tooltip());
    moveTo(inside + graphics::Point{1, 0});  // moving starts the rest again
    now += 400;
    ui->validate();
    EXPECT_FALSE(label->tooltip());
    now += 150;
    ui->validate();
    ASSERT_TRUE(label->tooltip());
    // The tooltip is added to the root and holds an unelided label of the full text, no wider than
    // the root's 400 less 20.
    EXPECT_EQ(label->tooltip()->parent(), root());
    const auto full = std::dynamic_pointer_cast<Label>(label->tooltip()->children().at(0));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->displayText(), label->displayText());
    EXPECT_FALSE(full->isElided());
    EXPECT_LE(full->width(), 400 - 20);
    EXPECT_EQ(ui->hovered(), label);  // the overlay takes no pointer

    press();  // a press removes it until the pointer comes back
    EXPECT_FALSE(label->tooltip());
    // Once the tooltip goes, only the label is left on the root.
    EXPECT_TRUE(root()->children().size() == 1u);
    release();
    // Resting again after a press shows nothing until the pointer has left and come back.
    now += 600;
    ui->validate();
    EXPECT_FALSE(label->tooltip());

    moveTo({390, 290});
    moveTo(inside);
    now += 600;
    ui->validate();
    ASSERT_TRUE(label->tooltip());
    moveTo({390, 290});  // and so does leaving
    EXPECT_FALSE(label->tooltip());

    moveTo(inside);
    now += 600;
    ui->validate();
    ASSERT_TRUE(label->tooltip());
    label->removeFromParent();  // and leaving the host
    EXPECT_FALSE(label->tooltip());
    EXPECT_TRUE(root()->children().empty());
}

// A label that is not elided never shows the tooltip, however long the pointer rests.
TEST_F(LabelPointerTest, LabelThatFitsShowsNoTooltip) {
    label->setReceivesMouse(true);
    moveTo(offLink);
    now += 2000;
    ui->validate();
    now += 20;
    ui->validate();
    EXPECT_FALSE(label->tooltip());
}

// ---------------------------------------------------------------------------------------------
// The font and text paint every component takes from its text styles.

TEST_F(LabelTest, ComponentFontFollowsTheTextStyles) {
    // A plain component resolves its font and text paint from the root's text styles: weight 400,
    // size 12 and the scheme's Text colour.
    auto c = std::make_shared<UIComponent>();
    root()->addChild(c);
    ui->validate();
    EXPECT_EQ(c->font().typeface()->familyName(), "Roboto");
    EXPECT_EQ(c->font().typeface()->style().weight, 400);
    EXPECT_EQ(c->font().size(), 12);
    EXPECT_EQ(c->textPaint().color, ColorScheme::instance().color(ColorScheme::Text));

    // Bold weight and italic select the weight-700 italic face, and the new colour reaches the
    // text paint.
    c->setStyle<styles::TextWeight>(styles::TextWeightValue::Bold);
    c->setStyle<styles::TextItalic>(true);
    c->setStyle<styles::TextColor>(0xFF00FF00);
    ui->validate();
    EXPECT_EQ(c->font().typeface()->style(),
              (graphics::FontStyle{700, 5, graphics::FontSlant::Italic}));
    EXPECT_EQ(c->textPaint().color, 0xFF00FF00u);
    EXPECT_TRUE(c->textPaint().antiAlias);

    // Measuring at scale 2 gives whole device pixels, in component units.
    ui->setUiScale(2);
    // At scale 2, advances are rounded to whole device pixels and returned in component units.
    // Measuring the first 4 characters equals measuring "Meas", and fitCount gives back 4 for that
    // advance.
    const graphics::TextMeasure m = c->measureText(u"Measure", 4);
    EXPECT_EQ(m.advance * 2, std::round(m.advance * 2));
    EXPECT_EQ(m, c->measureText(u"Meas"));
    EXPECT_EQ(c->fitCount(u"Measure", 7, m.advance), 4u);
}

}  // namespace
}  // namespace cw::ui
