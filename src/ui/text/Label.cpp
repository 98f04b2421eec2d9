#include "ui/text/Label.h"

#include <algorithm>
#include <cmath>
#include <locale>

#include "base/GraphemeBreaks.h"
#include "base/ProgramLocale.h"
#include "graphics/Canvas.h"
#include "graphics/CanvasStateGuard.h"
#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/style/Styles.h"

namespace cw::ui {
namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kEllipsis[] = u"\u2026";

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool isSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xE000;
}

// UTF-16 units of the character that starts the text (a surrogate pair is one character).
size_t firstCharacterLength(std::u16string_view text) {
    if (text.empty()) return 0;
    return text.size() > 1 && isHighSurrogate(text[0]) && isSurrogate(text[1]) ? 2 : 1;
}

// Case mapping character by character, so every offset into the text stays valid.
void changeCase(std::u16string& text, bool upper) {
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(base::programLocale());
    for (char16_t& c : text) {
        if (isSurrogate(c)) continue;
        const wchar_t mapped = upper ? ctype.toupper(wchar_t(c)) : ctype.tolower(wchar_t(c));
        if (mapped >= 0 && mapped < 0x10000 && !isSurrogate(char16_t(mapped))) c = char16_t(mapped);
    }
}

}  // namespace

// Where the layout stands, in text coordinates: x along the text, y across the lines.
struct Label::LayoutState {
    float extent = 0;  // the label's length along the text
    float room = 0;    // the room for a line
    float padStart = 0, padEnd = 0, padAcross = 0, padAcrossEnd = 0;
    float lineHeight = 0, lineAdvance = 0;
    float ellipsisWidth = 0;
    float pixelScale = 1;
    graphics::TextDirection direction = graphics::TextDirection::LeftToRight;  // of the paragraph
    float x = 0, y = 0;
    float maxLineWidth = 0;
    bool anyLine = false;
    size_t lineOffset = 0;  // where the visual line being built starts in displayText
    VisualLine current;

    float available() const { return room - x - padStart - padEnd; }
};

Label::Label(std::u16string text) : text_(std::move(text)) {
    setAccessibleRole(AccessibleRole::Label);
    setExtraOutset(2);
    setCachedRendering(true);
    setReceivesMouse(false);
    invalidate(&text_);
    pointerSignal(MouseEvent::Move, kBubbling).connect([this](MouseEvent& e) { pointerMoved(e); });
    pointerSignal(MouseEvent::Leave, kBubbling).connect([this](MouseEvent& e) { pointerLeft(e); });
    pointerSignal(MouseEvent::ButtonDown, kBubbling).connect([this](MouseEvent& e) {
        buttonPressed(e);
    });
    pointerSignal(MouseEvent::ButtonUp, kBubbling).connect([this](MouseEvent& e) {
        buttonReleased(e);
    });
    pointerSignal(MouseEvent::Enter, kBubbling).connect([this](MouseEvent& e) {
        pointerEntered(e);
    });
    onAttachedToHost.connect(
        [this](UIComponent&, const std::shared_ptr<UI>& host) { attached(host); });
    onDetachingFromHost.connect(
        [this](UIComponent&, const std::shared_ptr<UI>&) { hideTooltip(); });
}

std::u16string Label::accessibleDefaultName() const {
    // Markup is taken out when the text is laid out; a text without any is read as it is.
    const bool hasMarkup = markupEnabled_ && text_.find(u'[') != std::u16string::npos;
    return hasMarkup && !displayText_.empty() ? displayText_ : text_;
}

Label::~Label() {
    hideTooltip();
}

void Label::attached(const std::shared_ptr<UI>& host) {
    // Text is measured in whole device pixels, so a new scale needs a new layout.
    scaleConnection_ = host->onScaleChanged.connect([this] { invalidate(keys::kLayout); });
}

void Label::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    const bool reparse = keys.containsAny({&text_, &markupEnabled_, typeKey<styles::TextCase>()});
    if (reparse) parse();
    using namespace styles;
    const bool textStyleChanged =
        keys.containsAny({typeKey<TextSize>(), typeKey<TextWeight>(), typeKey<TextItalic>(),
                          typeKey<TextTypeFace>(), typeKey<TextLineHeight>(),
                          typeKey<TextBaseLine>(), typeKey<TextCapLine>(), typeKey<TextLeading>()});
    // A new size matters only where it changes the room for the lines or the scale.
    const float extent = vertical_ ? height() : width();
    const bool roomChanged =
        std::fabs(extent - laidOutExtent_) > kGeometryTolerance || scale() != laidOutScale_;
    const bool relayout = reparse || textStyleChanged ||
                          (keys.contains(keys::kLayout) && roomChanged) ||
                          keys.containsAny({&alignment_, &overflow_, &breakCharacters_, &vertical_,
                                            horizontalAlignmentKey(), maximumSizeKey()});
    if (relayout) layOut();
    // Colours and underline styles only change the picture.
    if (relayout || keys.contains(styleCollectionKey())) invalidateCache();
}

// ---------------------------------------------------------------------------------------------
// Parsing

void Label::parse() {
    displayText_.clear();
    pressedLink_.reset();
    spans_.clear();
    sourceLines_.clear();
    std::u16string_view rest = text_;
    for (;;) {
        const size_t feed = rest.find(kLineFeed);
        const size_t end = feed == std::u16string_view::npos ? rest.size() : feed + 1;
        sourceLines_.push_back({displayText_.size(), spans_.size(), 0});
        parseLine(rest.substr(0, end));
        sourceLines_.back().spanCount = spans_.size() - sourceLines_.back().firstSpan;
        if (feed == std::u16string_view::npos) break;
        rest.remove_prefix(end);
    }
    applyTextCase();
    const bool hasLink =
        std::any_of(spans_.begin(), spans_.end(), [](const Span& s) { return !s.link.empty(); });
    if (hasLink) setReceivesMouse(true);
}

void Label::parseLine(std::u16string_view line) {
    if (!markupEnabled_) {
        appendSpan(line, false, false, {});
        return;
    }
    size_t pos = 0;
    for (;;) {
        const size_t open = line.find(u'[', pos);
        if (open == std::u16string_view::npos) break;
        const size_t bar = line.find(u'|', open + 1);
        const size_t close = bar == std::u16string_view::npos ? bar : line.find(u']', bar + 1);
        // Without "|" and then "]" it is no markup: the rest of the line stays as it is.
        if (close == std::u16string_view::npos) break;
        appendSpan(line.substr(pos, open - pos), false, false, {});
        const std::u16string_view attribute = line.substr(open + 1, bar - open - 1);
        const std::u16string_view visible = line.substr(bar + 1, close - bar - 1);
        if (attribute == u"u")
            appendSpan(visible, true, false, {});
        else if (attribute == u"b")
            appendSpan(visible, false, true, {});
        else if (attribute.starts_with(u"c=") && attribute.size() > 2)
            appendSpan(visible, false, false, std::u16string(attribute.substr(2)));
        else
            appendSpan(visible, false, false, {});
        pos = close + 1;
    }
    appendSpan(line.substr(pos), false, false, {});
}

void Label::appendSpan(std::u16string_view visible, bool underline, bool bold,
                       std::u16string link) {
    if (visible.empty()) return;
    Span span;
    span.underline = underline;
    span.bold = bold;
    span.link = std::move(link);
    span.offset = displayText_.size();
    span.length = visible.size();
    displayText_.append(visible);
    spans_.push_back(std::move(span));
}

void Label::applyTextCase() {
    const int32_t textCase = style<styles::TextCase>();
    if (textCase == styles::kTextUpperCase || textCase == styles::kTextLowerCase)
        changeCase(displayText_, textCase == styles::kTextUpperCase);
}

// ---------------------------------------------------------------------------------------------
// Layout

void Label::layOut() {
    const Edges& p = padding();
    LayoutState state;
    // Vertical text runs upwards from the bottom padding, its lines stacking from the left.
    state.extent = vertical_ ? height() : width();
    state.padStart = vertical_ ? p.bottom : p.left;
    state.padEnd = vertical_ ? p.top : p.right;
    state.padAcross = vertical_ ? p.left : p.top;
    state.padAcrossEnd = vertical_ ? p.right : p.bottom;
    const float maxExtent = vertical_ ? maximumSize().height : maximumSize().width;
    state.room = alignment_ == TextAlignment::Fit ? maxExtent : state.extent;
    state.lineHeight = style<styles::TextLineHeight>();
    const float leading = style<styles::TextLeading>();
    state.lineAdvance = state.lineHeight + leading;
    state.pixelScale = scale();
    state.y = state.padAcross;
    state.ellipsisWidth = overflow_ == Overflow::Elide ? layoutText(kEllipsis).advance : 0;

    visualLines_.clear();
    elided_ = false;
    for (size_t k = 0; k < sourceLines_.size(); ++k) {
        const SourceLine& line = sourceLines_[k];
        state.lineOffset = line.offset;
        const size_t end =
            k + 1 < sourceLines_.size() ? sourceLines_[k + 1].offset : displayText_.size();
        state.direction = graphics::Font::paragraphDirection(
            std::u16string_view(displayText_).substr(line.offset, end - line.offset));
        layOutSourceLine(line, state);
        finishVisualLine(state);
    }
    if (state.anyLine) state.y -= leading;

    const float along = std::ceil(state.maxLineWidth) + state.padStart + state.padEnd;
    const float across = std::ceil(state.y) + state.padAcrossEnd;
    if (alignment_ == TextAlignment::Fit) {
        const float fitted = std::min(along, maxExtent);
        alignFittedRightToLeftLines(fitted, state);
        if (vertical_)
            setFixedSize(across, fitted);
        else
            setFixedSize(fitted, across);
    } else {
        const float minimum = overflow_ == Overflow::None ? along : 0;
        if (vertical_)
            setMinimumSize(across, minimum);
        else
            setMinimumSize(minimum, across);
    }
    // A centred label centres the band between cap line and base line, not its line box.
    const float optical =
        (style<styles::TextCapLine>() - (state.lineHeight - style<styles::TextBaseLine>())) * 0.5f;
    if (vertical_)
        setAlignmentOffset(optical, 0);
    else
        setAlignmentOffset(0, optical);
    laidOutExtent_ = vertical_ ? height() : width();
    laidOutScale_ = state.pixelScale;
    onTextLaidOut.emit(*this);
}

void Label::layOutSourceLine(const SourceLine& line, LayoutState& state) {
    for (size_t s = line.firstSpan; s < line.firstSpan + line.spanCount; ++s) {
        const Span& span = spans_[s];
        size_t start = span.offset, rest = span.length;
        while (rest > 0) {
            bool elided = false;
            const size_t n = runLength(span, start, rest, state.available(), state, elided);
            if (n == 0 && !elided) {  // nothing of the span fits after what the line holds
                finishVisualLine(state);
                continue;
            }
            Run run;
            run.span = s;
            run.offset = start;
            run.elided = elided;
            size_t count = n;
            run.glyphs = elided
                             ? elidedGlyphs(span, start, count, state.available(), state.direction)
                             : layoutText(std::u16string_view(displayText_).substr(start, n),
                                          span.bold, state.direction);
            const bool endsInFeed = count > 0 && displayText_[start + count - 1] == kLineFeed;
            run.length = endsInFeed ? count - 1 : count;
            run.rect = {state.x, state.y, state.x + std::max(0.0f, run.glyphs.bounds.right),
                        state.y + state.lineHeight};
            state.x += run.glyphs.advance;
            state.current.runs.push_back(std::move(run));
            if (elided) {
                elided_ = true;
                return;  // the rest of the source line is dropped
            }
            start += n;
            rest -= n;
            if (rest > 0) finishVisualLine(state);
        }
    }
}

// How many units of the span's rest go into the next run.
size_t Label::runLength(const Span& span, size_t start, size_t rest, float room,
                        const LayoutState& state, bool& elided) const {
    if (overflow_ == Overflow::None) return rest;
    const std::u16string_view text = std::u16string_view(displayText_).substr(start, rest);
    const graphics::GlyphRun run = layoutText(text, span.bold, state.direction);
    const size_t fits = run.fitCount(room);
    if (fits >= rest) return rest;
    if (overflow_ == Overflow::Elide) {
        elided = true;
        return run.fitCount(room - state.ellipsisWidth);
    }
    auto isBreak = [this](char16_t c) { return breakCharacters_.find(c) != std::u16string::npos; };
    // The last break character at or before the first one that does not fit; a break
    // character may hang past the edge.
    for (size_t k = std::min(fits, rest - 1) + 1; k-- > 0;)
        if (isBreak(text[k])) return k + 1;
    // A word that does not fit after a break on a line that holds something moves down whole.
    if (state.x > 0 && start > 0 && isBreak(displayText_[start - 1])) return 0;
    return std::max(fits, firstCharacterLength(text));
}

// The glyphs of an elided run: as much of the span from `start` as fits in `room` together with
// "…", which ends the text in the paragraph's direction. `count` comes in as the units that fit
// by measure and leaves as the units kept: shaping the cut text anew (a letter that joined its
// neighbour takes its final form) may widen it, and then fewer are kept.
graphics::GlyphRun Label::elidedGlyphs(const Span& span, size_t start, size_t& count, float room,
                                       graphics::TextDirection direction) const {
    const std::u16string_view text = std::u16string_view(displayText_).substr(start);
    for (;;) {
        std::u16string shown(text.substr(0, count));
        shown += kEllipsis;
        graphics::GlyphRun glyphs = layoutText(shown, span.bold, direction);
        if (count == 0 || glyphs.advance <= room + 1e-3f) return glyphs;
        count = base::previousGraphemeBoundary(text.substr(0, count), count);
    }
}

void Label::finishVisualLine(LayoutState& state) {
    VisualLine& line = state.current;
    line.width = state.x;
    line.rightToLeft = state.direction == graphics::TextDirection::RightToLeft;
    // A right-to-left paragraph places its runs from the right.
    if (line.rightToLeft)
        for (Run& run : line.runs) {
            const float left = line.width - (run.rect.left + run.glyphs.advance);
            run.rect = run.rect.offsetBy(left - run.rect.left, 0);
        }
    // Start and end follow the paragraph's direction; a fitted label aligns its right-to-left
    // lines once its width is known.
    const bool startIsRight = line.rightToLeft && alignment_ != TextAlignment::Fit;
    float shift = state.padStart;
    if (alignment_ == TextAlignment::Center)
        shift = (state.extent - state.padStart - state.padEnd - line.width) * 0.5f + state.padStart;
    else if ((alignment_ == TextAlignment::End) != startIsRight)
        shift = state.extent - state.padEnd - line.width;
    // Glyphs sit on whole device pixels as they were measured.
    shift = std::round(shift * state.pixelScale) / state.pixelScale;
    for (Run& run : line.runs) run.rect = run.rect.offsetBy(shift, 0);
    line.offset = state.lineOffset;
    if (!line.runs.empty()) {
        line.offset = line.runs.front().offset;
        line.length = line.runs.back().offset + line.runs.back().length - line.offset;
    }
    state.maxLineWidth = std::max(state.maxLineWidth, line.width);
    visualLines_.push_back(std::move(line));
    state.current = {};
    state.anyLine = true;
    state.x = 0;
    state.y += state.lineAdvance;
}

void Label::alignFittedRightToLeftLines(float fittedExtent, const LayoutState& state) {
    for (VisualLine& line : visualLines_) {
        if (!line.rightToLeft) continue;
        float shift = fittedExtent - state.padStart - state.padEnd - line.width;
        shift = std::round(shift * state.pixelScale) / state.pixelScale;
        for (Run& run : line.runs) run.rect = run.rect.offsetBy(shift, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void Label::paint(graphics::Canvas& canvas) {
    if (visualLines_.empty()) return;
    const graphics::Color textColor = textPaint().color;
    const graphics::Color linkColor = style<styles::TextColorLink>();
    const graphics::Color hoverColor = style<styles::TextColorHover>();
    const bool underlineAll = style<styles::TextUnderline>();
    const int32_t linkUnderline = style<styles::TextLinkUnderline>();
    const float baseLine = style<styles::TextBaseLine>();
    // At least one device pixel, so a thin underline stays visible at small sizes.
    const float thickness =
        std::max(fontMetrics().underlineThickness.value_or(1.0f), 1.0f / scale());

    graphics::CanvasStateGuard guard(canvas);
    if (upsideDown_) {
        canvas.translate(width(), height());
        canvas.rotate(-180);
    }
    if (vertical_) {
        canvas.translate(0, height());
        canvas.rotate(-90);
    }
    graphics::Paint paint = textPaint();
    for (const VisualLine& line : visualLines_) {
        for (const Run& run : line.runs) {
            const Span& span = spans_[run.span];
            const bool link = !span.link.empty();
            paint.color = !link          ? textColor
                          : span.hovered ? hoverColor
                          : linkColor    ? linkColor
                                         : textColor;
            const float y = run.rect.top + baseLine;
            canvas.drawGlyphRun(run.glyphs, {run.rect.left, y}, paint);
            const bool underline =
                underlineAll || span.underline ||
                (link && (linkUnderline == 0 || (linkUnderline == 1 && span.hovered)));
            if (underline && run.rect.right > run.rect.left) {
                graphics::Paint stroke = graphics::Paint::stroke(paint.color, thickness);
                canvas.drawLine({run.rect.left, y + 1.5f}, {run.rect.right, y + 1.5f}, stroke);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Links and hovering

graphics::Point Label::toTextSpace(graphics::Point p) const {
    if (upsideDown_) p = {width() - p.x, height() - p.y};
    if (vertical_) p = {height() - p.y, p.x};
    return p;
}

const Label::Run* Label::runAt(graphics::Point local) const {
    const graphics::Point p = toTextSpace(local);
    const graphics::Rect probe{p.x, p.y, p.x + 1, p.y + 1};
    for (const VisualLine& line : visualLines_)
        for (const Run& run : line.runs)
            if (run.rect.intersects(probe)) return &run;
    return nullptr;
}

void Label::setHoveredSpans(const std::vector<bool>& hovered) {
    bool changed = false, overLink = false;
    for (size_t i = 0; i < spans_.size(); ++i) {
        changed = changed || spans_[i].hovered != hovered[i];
        spans_[i].hovered = hovered[i];
        overLink = overLink || (hovered[i] && !spans_[i].link.empty());
    }
    if (!changed) return;
    setStyle<styles::MouseCursor>(
        Cursor::get(overLink ? Cursor::Shape::Hand : Cursor::Shape::Arrow));
    invalidateCache();
}

void Label::pointerMoved(MouseEvent& event) {
    // Moves the host makes up after layout changes are no motion of the pointer.
    if (auto h = host(); h && event.pointerSource != MouseEvent::PointerSource::Synthesized)
        lastMouseMoveTime_ = h->now();
    const graphics::Point p = toTextSpace(toLocal(event.position));
    const graphics::Rect probe{p.x, p.y, p.x + 1, p.y + 1};
    std::vector<bool> hovered(spans_.size(), false);
    for (const VisualLine& line : visualLines_)
        for (const Run& run : line.runs)
            if (run.rect.intersects(probe)) hovered[run.span] = true;
    setHoveredSpans(hovered);
}

void Label::pointerLeft(MouseEvent&) {
    setHoveredSpans(std::vector<bool>(spans_.size(), false));
    hideTooltip();
}

void Label::buttonPressed(MouseEvent& event) {
    hideTooltip();
    if (static_cast<int32_t>(event.button) != 0) return;
    const Run* run = runAt(toLocal(event.position));
    if (!run || spans_[run->span].link.empty()) return;
    pressedLink_ = run->span;
    event.handled = true;
}

void Label::buttonReleased(MouseEvent& event) {
    hideTooltip();
    if (static_cast<int32_t>(event.button) != 0) return;
    const Run* run = runAt(toLocal(event.position));
    const std::optional<size_t> pressed = std::exchange(pressedLink_, std::nullopt);
    if (!run || spans_[run->span].link.empty()) return;
    event.handled = true;
    if (pressed == run->span) {
        const Span span = spans_[run->span];  // a handler may change the text
        onLinkClicked.emit(*this, span);
    }
}

// ---------------------------------------------------------------------------------------------
// The tooltip of an elided label

void Label::pointerEntered(MouseEvent&) {
    auto h = host();
    if (!hasTooltip() || !h) return;
    lastMouseMoveTime_ = h->now();
    requestUpdate();
}

void Label::update() {
    UIComponent::update();
    auto h = host();
    if (!h || tooltip_ || !hasTooltip() || h->hovered().get() != this) return;
    if (h->now() - lastMouseMoveTime_ <= kTooltipDelay)
        requestUpdate();
    else
        showTooltip();
}

void Label::showTooltip() {
    if (auto h = host())
        tooltip_ = showTooltipOverlay(*h, tooltipText_.empty() ? displayText_ : tooltipText_);
}

std::shared_ptr<UIComponent> Label::showTooltipOverlay(UI& host, const std::u16string& text) {
    const auto& root = host.root();
    auto overlay = std::make_shared<UIComponent>();
    overlay->fill(0);
    overlay->setPadding(5);
    overlay->setClampsChildren(true);
    overlay->setReceivesMouse(false);
    // The shown text, not markup: brackets in it stay as they are.
    auto full = std::make_shared<Label>(text);
    full->setMarkupEnabled(false);
    full->setOverflow(Overflow::Wrap);
    const graphics::Point mouse = host.mousePosition();
    full->anchorLeftTop(mouse.x, mouse.y - 20);
    full->setBackgroundColor(0xC0000000);
    full->setPadding(3, 5, 3, 5);
    full->setBorderWidth(1);
    full->setCornerRadius(3);
    full->setMaximumWidth(std::min(root->width() - 20, 600.0f));
    overlay->addChild(full);
    root->addChild(overlay);
    return overlay;
}

void Label::hideTooltip() {
    if (!tooltip_) return;
    const auto overlay = std::move(tooltip_);
    tooltip_.reset();
    overlay->removeFromParent();
}

}  // namespace cw::ui
