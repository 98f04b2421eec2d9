#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "graphics/GlyphRun.h"
#include "ui/core/UIComponent.h"

namespace cw::ui {

class UI;

// The toolkit's text component. Shows a string with a small inline markup ("[u|underlined]",
// "[b|bold]", "[c=name|a link named name]"), breaks it into lines at line feeds, wraps or elides
// it to the available width, sizes itself to the text and draws it with the text styles.
//
// The text is parsed when it or its interpretation changes and laid out when the room or the
// styles change; painting draws the stored runs through the rendering cache.
class Label : public UIComponent {
public:
    enum class TextAlignment : int32_t { Start = 0, Center = 1, End = 2, Fit = 3 };
    enum class Overflow : int32_t { None = 0, Wrap = 1, Elide = 2 };

    // A piece of parsed markup; offset and length index displayText().
    struct Span {
        bool underline = false;
        bool bold = false;
        std::u16string link;  // empty: not a link
        size_t offset = 0;
        size_t length = 0;
        bool hovered = false;
    };

    // The part of a span laid out on one visual line. The rectangle runs from the pen position
    // to the end of the ink, one line high, in text coordinates (before any rotation). An elided
    // run's glyphs end in "…" (on the left in right-to-left text); its length does not count it.
    struct Run {
        size_t span = 0;  // index into spans()
        size_t offset = 0;
        size_t length = 0;
        graphics::Rect rect;
        bool elided = false;
        graphics::GlyphRun glyphs;
    };

    // Runs stand in logical order; on screen a right-to-left line places them right to left.
    struct VisualLine {
        size_t offset = 0;
        size_t length = 0;
        float width = 0;
        bool rightToLeft = false;  // the direction of its paragraph (source line)
        std::vector<Run> runs;
    };

    explicit Label(std::u16string text = {});
    ~Label() override;

    void paint(graphics::Canvas& canvas) override;
    void propertiesChanged(const Keys& keys) override;
    void update() override;

    const std::u16string& text() const { return text_; }
    void setText(std::u16string text) {
        if (setProperty(text_, std::move(text))) notifyAccessible(AccessibleChange::Name);
    }
    const std::u16string& breakCharacters() const { return breakCharacters_; }
    void setBreakCharacters(std::u16string characters) {
        setProperty(breakCharacters_, std::move(characters));
    }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { setProperty(alignment_, a); }
    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow o) { setProperty(overflow_, o); }
    bool markupEnabled() const { return markupEnabled_; }
    void setMarkupEnabled(bool b) { setProperty(markupEnabled_, b); }
    bool vertical() const { return vertical_; }
    void setVertical(bool b) { setProperty(vertical_, b); }
    bool upsideDown() const { return upsideDown_; }
    void setUpsideDown(bool b) { setProperty(upsideDown_, b); }

    // The text without markup, after the case transform (as of the last validation).
    const std::u16string& displayText() const { return displayText_; }
    const std::vector<Span>& spans() const { return spans_; }
    const std::vector<VisualLine>& visualLines() const { return visualLines_; }
    // Some run was cut short with "…".
    bool isElided() const { return elided_; }
    // The overlay that shows the full text after the pointer rested on an elided label (the
    // label must receive the mouse for that); null while none is shown.
    const std::shared_ptr<UIComponent>& tooltip() const { return tooltip_; }
    // A text the tooltip shows whether or not the label is elided; empty: the full text, and
    // only when elided.
    const std::u16string& tooltipText() const { return tooltipText_; }
    void setTooltipText(std::u16string text) { tooltipText_ = std::move(text); }

    // A press and the following release of the primary button hit the same link run.
    base::Signal<Label&, const Span&> onLinkClicked;
    base::Signal<Label&> onTextLaidOut;

    // Milliseconds of rest on an elided label before its tooltip shows.
    static constexpr uint32_t kTooltipDelay = 500;
    // Shows `text` near the pointer in an overlay over the host's whole window, as the tooltip of
    // an elided label; removing the overlay from its parent hides it.
    static std::shared_ptr<UIComponent> showTooltipOverlay(UI& host, const std::u16string& text);

protected:
    // The text as read, without markup.
    std::u16string accessibleDefaultName() const override;

private:
    struct SourceLine {
        size_t offset = 0;  // in displayText
        size_t firstSpan = 0;
        size_t spanCount = 0;
    };
    struct LayoutState;

    void parse();
    void parseLine(std::u16string_view line);
    void appendSpan(std::u16string_view visible, bool underline, bool bold, std::u16string link);
    void applyTextCase();
    void layOut();
    void layOutSourceLine(const SourceLine& line, LayoutState& state);
    size_t runLength(const Span& span, size_t start, size_t rest, float room,
                     const LayoutState& state, bool& elided) const;
    void finishVisualLine(LayoutState& state);
    void alignFittedRightToLeftLines(float fittedExtent, const LayoutState& state);
    graphics::GlyphRun elidedGlyphs(const Span& span, size_t start, size_t& count, float room,
                                    graphics::TextDirection direction) const;
    // Maps a point of the component into text coordinates (undoing the rotations).
    graphics::Point toTextSpace(graphics::Point local) const;
    const Run* runAt(graphics::Point local) const;
    void pointerMoved(MouseEvent& event);
    void pointerLeft(MouseEvent& event);
    void buttonPressed(MouseEvent& event);
    void buttonReleased(MouseEvent& event);
    void pointerEntered(MouseEvent& event);
    void setHoveredSpans(const std::vector<bool>& hovered);
    void showTooltip();
    void hideTooltip();
    void attached(const std::shared_ptr<UI>& host);
    bool hasTooltip() const { return elided_ || !tooltipText_.empty(); }

    std::u16string text_;
    std::u16string breakCharacters_ = u" ";
    TextAlignment alignment_ = TextAlignment::Fit;
    Overflow overflow_ = Overflow::None;
    bool markupEnabled_ = true;
    bool vertical_ = false;
    bool upsideDown_ = false;
    std::vector<SourceLine> sourceLines_;
    std::vector<Span> spans_;
    std::vector<VisualLine> visualLines_;
    std::optional<size_t> pressedLink_;  // span of the link run under the last press
    std::u16string displayText_;
    uint32_t lastMouseMoveTime_ = 0;
    std::shared_ptr<UIComponent> tooltip_;
    bool elided_ = false;
    std::u16string tooltipText_;
    float laidOutExtent_ = -1;  // the length along the text and the scale of the last layout
    float laidOutScale_ = 0;
    base::ScopedConnection scaleConnection_;
};

}  // namespace cw::ui
