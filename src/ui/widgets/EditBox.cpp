/*
 * Implements an editable text box that keeps its text, caret and selection in `state_` and shows
 * the text through a child Label with markup off and no overflow handling. The selection highlight
 * and caret are drawn by the box itself, on top of the label. Indices and points are mapped
 * through lines split at line feeds, each one line advance tall. For x it uses the label's own
 * glyph runs when they match the current text, and shapes the line afresh otherwise. Edits pass
 * through `insert` and `stepText`, which update the label and the undo/redo stacks and then call
 * `textChanged`. Scrolling the caret into view is deferred through the scroller key until all
 * geometry has settled, and blinking is driven by `update` using host time.
 */
#include "ui/widgets/EditBox.h"

#include <algorithm>
#include <cmath>

#include "graphics/Canvas.h"
#include "ui/core/Cursor.h"
#include "ui/core/UI.h"
#include "ui/core/UIWindow.h"
#include "ui/input/KeyCodes.h"
#include "ui/input/KeyCombination.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/Scroller.h"

namespace cw::ui {

namespace {

// True while layout or bounds are still invalid, so any position computed now would be stale.
bool geometryPending(const UIComponent::Keys& keys) {
    return keys.containsAny({keys::kLayout, keys::kBounds});
}

// A line of the box's text as shaped and placed by its label: the glyphs and where they start.
struct PlacedLine {
    graphics::GlyphRun glyphs;
    // The x of the line's first glyph in label coordinates; 0 when the line was shaped afresh.
    float left = 0;
};

// The label's own run where its layout is of the current text (what is on screen); otherwise
// (the text changed and the label has not been laid out again yet) the line shaped afresh, from
// the left edge.
PlacedLine placedLine(const EditBox& box, int32_t start, int32_t length, size_t k) {
    const Label& label = *box.label();
    // The label's visual line k is taken as source line k; this holds only while its display text
    // is exactly the box text.
    if (label.displayText() == box.text() && k < label.visualLines().size()) {
        const auto& runs = label.visualLines()[k].runs;
        // A line with no runs, several runs, or a run that does not start at the line start falls
        // through to fresh shaping.
        if (runs.size() == 1 && runs.front().offset == size_t(start))
            return {runs.front().glyphs, runs.front().rect.left};
    }
    const std::u16string_view text = std::u16string_view(box.text()).substr(start, length);
    // Shaped in the direction of this line's own paragraph and placed from the left edge.
    return {box.layoutText(text, false, graphics::Font::paragraphDirection(text)), 0};
}

}  // namespace

// `build` needs `weak_from_this` and `shared_from_this`, which only work once a `shared_ptr` owns
// the object, so it cannot run in the constructor.
std::shared_ptr<EditBox> EditBox::create() {
    auto box = std::make_shared<EditBox>();
    box->build();
    return box;
}

EditBox::EditBox() : label_(std::make_shared<Label>()) {}

EditBox::~EditBox() = default;

void EditBox::build() {
    setFocusable(true);
    setAccessibleRole(AccessibleRole::TextField);
    setAccessibleState(kAccessibleEditable, true);
    setAccessibleState(kAccessibleMultiLine, state_.multiLine());
    label_->setAccessibleRole(AccessibleRole::None);
    setClipsChildren(true);
    setExtraOutset(1);
    setStyle<styles::MouseCursor>(Cursor::get(Cursor::Shape::Text));

    label_->fill(0);
    // Markup off so typed brackets stay literal, and no overflow handling so each text line stays
    // one visual line. The label receives no mouse, so pointer events reach the box.
    label_->setAlignment(Label::TextAlignment::Start);
    label_->setMarkupEnabled(false);
    label_->setOverflow(Label::Overflow::None);
    label_->setReceivesMouse(false);
    addChild(label_);
    // The box mirrors the label's alignment offset now and again after every label layout.
    setAlignmentOffset(label_->alignmentOffset().x, label_->alignmentOffset().y);
    label_->onTextLaidOut.connect(
        [this](Label& l) { setAlignmentOffset(l.alignmentOffset().x, l.alignmentOffset().y); },
        weak_from_this());

    // A fresh time base, so the first update adds only the time since construction to
    // `blinkTime_`.
    lastTick_ = now();
    blinkTime_ = 0;

    auto self = weak_from_this();
    keySignal(KeyEvent::KeyDown, kBubbling).connect([this](KeyEvent& e) { keyDown(e); }, self);
    keySignal(KeyEvent::Character, kBubbling)
        .connect([this](KeyEvent& e) { characterTyped(e); }, self);
    focusSignal(FocusEvent::Gained, kBubbling)
        .connect([this](FocusEvent& e) { focusGained(e); }, self);
    focusSignal(FocusEvent::Lost, kBubbling).connect([this](FocusEvent& e) { focusLost(e); }, self);
    pointerSignal(MouseEvent::DoubleClick, kBubbling)
        .connect(
            [this](MouseEvent& e) {
                // Only a left double-click on an editable box whose event still propagates selects
                // everything.
                if (!editable_ || e.button != MouseEvent::Button::Left || !e.propagates) return;
                state_.selectAll();
                repaint();
                announceCaret();
                e.handled = true;
            },
            self);
    onAttachedToHost.connect(
        [this](UIComponent&, const std::shared_ptr<UI>& host) { attachedToHost(host); }, self);
    onDetachingFromHost.connect(
        [this](UIComponent&, const std::shared_ptr<UI>&) { detachingFromHost(); }, self);

    dragHandler_.attach(shared_from_this());
    dragHandler_.onDragStart.connect(
        [this](DragHandler&, MouseEvent& e) {
            // A press places the caret, or extends the selection with Shift; a negative index
            // leaves it alone.
            const int32_t index = indexAtPointer(e);
            if (index >= 0) moveCaret(index, (e.modifiers & modifier::kShift) != 0);
        },
        self);
    dragHandler_.onDrag.connect(
        [this](DragHandler&, MouseEvent& e) {
            const int32_t index = indexAtPointer(e);
            // Dragging extends the selection, and only when the pointer reaches a different stop,
            // so moves within one stop cause no repaint or blink restart.
            if (index != state_.caret()) moveCaret(index, true);
        },
        self);

    // Both keys are handled in `propertiesChanged`, which computes the first minimum size and
    // applies the editable state.
    invalidate(sizeKey());
    invalidate(editableKey());
}

// --- Properties

void EditBox::setText(const std::u16string& text) {
    // A value from outside starts the box's own history afresh.
    undoStates_.clear();
    // History is cleared even when the new value equals the old one and nothing else changes.
    redoStates_.clear();
    typingRun_ = false;
    // An unchanged text leaves the label alone and emits no change.
    if (!state_.setText(text)) return;
    label_->setText(text);
    textChanged();
}

void EditBox::setEditable(bool editable) {
    if (editable_ == editable) return;
    editable_ = editable;
    setAccessibleState(kAccessibleEditable, editable_);
    // Mouse, focus and the disabled look are applied later, in `applyEditable`.
    invalidate(editableKey());
}

void EditBox::setMultiLine(bool multiLine) {
    // The flag lives in `state_`; `keyDown` reads it back to decide whether Enter inserts a line
    // feed or emits `onEnter`.
    state_.setMultiLine(multiLine);
    setAccessibleState(kAccessibleMultiLine, multiLine);
}

void EditBox::setMinLines(int32_t lines) {
    if (minLines_ == lines) return;
    minLines_ = lines;
    invalidate(sizeKey());
}

void EditBox::setMinChars(int32_t chars) {
    if (minChars_ == chars) return;
    minChars_ = chars;
    invalidate(sizeKey());
}

void EditBox::selectAll() {
    state_.selectAll();
    restartBlink();
    repaint();
    requestCaretIntoView();
}

void EditBox::setScroller(const std::shared_ptr<Scroller>& scroller) {
    scroller_ = scroller;
    // Cleared first, so a null scroller leaves no resize handler behind.
    scrollerResized_ = {};
    if (!scroller) return;
    scrollerResized_ = scroller->onResized.connect(
        [this](UIComponent& c) {
            // On resize the scroller first jumps to its start, and the caret is brought back into
            // view on a later property pass.
            static_cast<Scroller&>(c).scrollIntoView(0, true);
            requestCaretIntoView();
        },
        weak_from_this());
}

void EditBox::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    if (keys.contains(editableKey())) applyEditable();
    if (keys.containsAny({sizeKey(), keys::kLayout, typeKey<styles::TextSize>(),
                          typeKey<styles::TextTypeFace>()}))
        updateMinimumSize();
    if (keys.contains(scrollerKey())) {
        // The caret's place in the scroller is known only once the box, the scroller and its
        // content have their new sizes.
        const auto scroller = scroller_.lock();
        // Invalidating the scroller key again postpones the scroll to a later pass, repeated until
        // the box, the scroller and its content have no layout or bounds pending.
        if (geometryPending(keys) ||
            (scroller && (geometryPending(scroller->invalidatedKeys()) ||
                          geometryPending(scroller->content()->invalidatedKeys()))))
            invalidate(scrollerKey());
        else
            bringCaretIntoView();
    }
}

void EditBox::applyEditable() {
    // A read-only box takes no mouse or focus and is painted through the disabled color matrix.
    setReceivesMouse(editable_);
    setFocusable(editable_);
    if (editable_)
        clearLayerPaint();
    else
        setLayerPaint(graphics::LayerPaint{1, style<styles::DisabledColorMatrix>()});
    repaint();
}

void EditBox::updateMinimumSize() {
    // Width is the larger of `minChars_` widths of "M" and the widest line plus the caret width.
    // Height is `n` advances less one leading, where `n` is the larger of `minLines_` and the line
    // count. With line height 16 and leading 4, three lines give 3·20−4 = 56.
    const float advance = lineAdvance();
    const float m = measureText(u"M").advance;
    float widest = 0;
    const auto all = lines();
    for (const Line& line : all)
        widest = std::max(
            widest,
            measureText(std::u16string_view(text()).substr(line.start, line.length)).advance);
    // A negative `minLines_` counts as 0.
    const float n = float(std::max<size_t>(size_t(std::max(minLines_, 0)), all.size()));
    const float leading = all.empty() ? 0.0f : style<styles::TextLeading>();
    // One more unit holds the caret line after the last character.
    setMinimumSize(std::ceil(std::max(float(minChars_) * m, widest + kCaretWidth)),
                   std::ceil(n * advance - leading));
}

// --- Lines and positions

std::vector<EditBox::Line> EditBox::lines() const {
    // Splits at line feeds only, leaving the feed out of each line; there is always at least one
    // line. "ab\n" gives {0,2} and {3,0}.
    std::vector<Line> out;
    const std::u16string& t = text();
    int32_t start = 0;
    for (int32_t i = 0; i < int32_t(t.size()); ++i) {
        if (t[i] != u'\n') continue;
        out.push_back({start, i - start});
        start = i + 1;
    }
    out.push_back({start, int32_t(t.size()) - start});
    return out;
}

size_t EditBox::lineOf(const std::vector<Line>& lines, int32_t index) const {
    for (size_t k = 0; k < lines.size(); ++k)
        if (index <= lines[k].start + lines[k].length) return k;
    return lines.size() - 1;
}

float EditBox::lineAdvance() const {
    return style<styles::TextLineHeight>() + style<styles::TextLeading>();
}

graphics::Point EditBox::pointOf(int32_t index) const {
    // The result is in label coordinates: y is the top of line k and x is the glyph edge at the
    // index's offset within the line.
    index = std::clamp(index, 0, state_.length());
    const auto all = lines();
    const size_t k = lineOf(all, index);
    const PlacedLine placed = placedLine(*this, all[k].start, all[k].length, k);
    const int32_t offset = std::clamp(index - all[k].start, 0, all[k].length);
    return {placed.left + placed.glyphs.xAt(size_t(offset)), float(k) * lineAdvance()};
}

graphics::Point EditBox::caretPoint() const {
    return pointOf(state_.caret());
}

std::optional<graphics::Rect> EditBox::textInputCaret() const {
    // No text-input caret without focus; otherwise a 1-wide, line-high rectangle in window
    // coordinates.
    if (!focused_) return std::nullopt;
    const graphics::Point at = label_->toWindow(caretPoint());
    return graphics::Rect{at.x, at.y, at.x + 1, at.y + style<styles::TextLineHeight>()};
}

int32_t EditBox::indexAt(graphics::Point p) const {
    // Points above the text map to 0; rows past the last line map to the text length.
    if (p.y < 0) return 0;
    const auto all = lines();
    const float advance = lineAdvance();
    const size_t k = advance > 0 ? size_t(p.y / advance) : 0;
    if (k >= all.size()) return state_.length();
    const Line& line = all[k];
    // The caret stop nearest to x, so a click lands the caret where it points.
    const PlacedLine placed = placedLine(*this, line.start, line.length, k);
    // The glyph offset under x is snapped by `state_` to a caret stop.
    return state_.snapToStop(line.start + int32_t(placed.glyphs.offsetAt(p.x - placed.left)));
}

int32_t EditBox::indexAtPointer(const MouseEvent& event) const {
    // Clamping to the label keeps a drag outside the box on the nearest edge, line or end.
    graphics::Point p = label_->toLocal(event.position);
    p.x = std::clamp(p.x, 0.0f, label_->width());
    p.y = std::clamp(p.y, 0.0f, label_->height());
    return indexAt(p);
}

// --- Editing

bool EditBox::moveCaret(int32_t position, bool extend) {
    // When `state_` reports no move, there are no side effects. Any actual move ends the typing
    // run, so the next typed character starts a new undo step.
    if (!state_.moveCaret(position, extend)) return false;
    typingRun_ = false;
    restartBlink();
    repaint();
    requestCaretIntoView();
    return true;
}

void EditBox::insert(std::u16string_view s, bool typed) {
    // The snapshot is taken before the change, so undo restores both the text and the selection it
    // replaced.
    TextState before = currentTextState();
    if (state_.insert(s)) {
        label_->setText(state_.text());
        // Consecutive typed insertions share one undo entry. The first one pushes a snapshot and
        // sets `typingRun_`, and later ones skip the push until a caret move, a non-typed insert
        // or an undo/redo clears the run.
        if (!(typed && typingRun_)) {
            undoStates_.push_back(std::move(before));
            // Only the newest `kMaxTextStates` entries are kept; the oldest is dropped.
            if (undoStates_.size() > kMaxTextStates) undoStates_.erase(undoStates_.begin());
        }
        redoStates_.clear();
        typingRun_ = typed;
    }
    // Runs even when nothing was inserted.
    textChanged();
}

EditBox::TextState EditBox::currentTextState() const {
    return {state_.text(), state_.selectionStart(), state_.selectionEnd()};
}

// Undo passes (undo, redo) and redo passes (redo, undo). The current state is saved onto the
// target stack, then the popped state is restored. An empty source stack does nothing.
void EditBox::stepText(std::vector<TextState>& from, std::vector<TextState>& to) {
    if (from.empty()) return;
    to.push_back(currentTextState());
    const TextState state = std::move(from.back());
    from.pop_back();
    state_.setText(state.text);
    // The caret is placed at the saved start and extended to the saved end, which rebuilds the
    // selection.
    state_.moveCaret(state.selectionStart, false);
    state_.moveCaret(state.selectionEnd, true);
    label_->setText(state_.text());
    typingRun_ = false;
    textChanged();
    restartBlink();
}

void EditBox::textChanged() {
    invalidate(sizeKey());
    repaint();
    notifyAccessible(AccessibleChange::Text);
    announceCaret();
    onTextChanged.emit(*this);
    requestCaretIntoView();
}

// Notifies only when the caret or selection differs from what was last announced, so repeated
// calls raise no duplicate events.
void EditBox::announceCaret() {
    const std::array<int32_t, 3> current{state_.caret(), state_.selectionStart(),
                                         state_.selectionEnd()};
    if (current == announcedCaret_) return;
    announcedCaret_ = current;
    notifyAccessible(AccessibleChange::Caret);
    onCaretMoved.emit(*this);
}

std::u16string EditBox::accessibleTextContent() const {
    return state_.text();
}

int32_t EditBox::accessibleCaret() const {
    return state_.caret();
}

bool EditBox::setAccessibleCaret(int32_t index) {
    return setAccessibleSelection(index, index);
}

std::pair<int32_t, int32_t> EditBox::accessibleSelection() const {
    return {state_.selectionStart(), state_.selectionEnd()};
}

bool EditBox::setAccessibleSelection(int32_t start, int32_t end) {
    // Both ends must lie within the text. `start` may exceed `end`; the caret then ends at `end`.
    if (start < 0 || end < 0 || start > state_.length() || end > state_.length()) return false;
    moveCaret(start, false);
    moveCaret(end, true);
    return true;
}

bool EditBox::replaceAccessibleText(int32_t start, int32_t end, const std::u16string& text) {
    if (!editable_ || start > end || !setAccessibleSelection(start, end)) return false;
    // A non-typed insert, so it gets its own undo entry.
    insert(text);
    return true;
}

void EditBox::restartBlink() {
    announceCaret();
    lastTick_ = now();
    // With `blinkTime_` at 0 the caret shows immediately after any edit or move.
    blinkTime_ = 0;
    if (focused_) requestUpdate();
}

void EditBox::requestCaretIntoView() {
    invalidate(scrollerKey());
}

void EditBox::bringCaretIntoView() {
    const auto scroller = scroller_.lock();
    if (!scroller) return;
    // The caret point is taken through window coordinates into the scroller content's coordinates.
    const graphics::Point p =
        scroller->content()->toLocal(label_->toWindow(pointOf(state_.caret())));
    if (scroller->vertical()) {
        // Vertically both the bottom and the top of the caret line are requested. Horizontally a
        // `kCaretViewMargin` is requested on each side of the caret.
        scroller->scrollIntoView(p.y + lineAdvance(), false);
        scroller->scrollIntoView(p.y, false);
    } else {
        scroller->scrollIntoView(p.x - kCaretViewMargin, false);
        scroller->scrollIntoView(p.x + kCaretViewMargin, false);
    }
}

// --- Keys

void EditBox::keyDown(KeyEvent& event) {
    if (!editable_ || !event.propagates) return;
    const bool shift = (event.modifiers & modifier::kShift) != 0;
    const bool ctrl = (event.modifiers & modifier::kControl) != 0;
    switch (event.keyCode) {
        case key::kBackspace:
            // With nothing selected, the selection is extended one stop back and then replaced by
            // the empty string.
            if (!state_.hasSelection()) moveCaret(state_.previousStop(state_.caret()), true);
            insert(u"");
            restartBlink();
            break;
        case key::kDelete:
            if (!state_.hasSelection()) moveCaret(state_.nextStop(state_.caret()), true);
            insert(u"");
            restartBlink();
            break;
        case key::kEnter:
            if (multiLine())
                insert(u"\n");
            else
                onEnter.emit(*this);
            restartBlink();
            break;
        case key::kEscape:
            onEscape.emit(*this);
            break;
        case key::kTab:
            // Left unhandled, so the host moves the focus on.
            onTab.emit(*this);
            // Returns before `handled` is set, leaving the event to the host.
            return;
        case key::kHome: {
            const auto all = lines();
            moveCaret(all[lineOf(all, state_.caret())].start, shift);
            break;
        }
        case key::kEnd: {
            const auto all = lines();
            const Line& line = all[lineOf(all, state_.caret())];
            moveCaret(line.start + line.length, shift);
            break;
        }
        case key::kLeft:
        case key::kRight:
            arrowKey(event.keyCode, shift, ctrl);
            break;
        case key::kUp:
        case key::kDown: {
            const graphics::Point p = pointOf(state_.caret());
            const float dy = event.keyCode == key::kUp ? -lineAdvance() + 1 : lineAdvance() + 1;
            moveCaret(indexAt({p.x, p.y + dy}), shift);
            break;
        }
        default:
            break;
    }
    // Control alone selects the shortcuts; Control+Shift+Z redoes. Both checks run after the
    // switch, for any key.
    if (event.modifiers == modifier::kControl) controlShortcut(event.keyCode);
    if (event.modifiers == (modifier::kControl | modifier::kShift) &&
        event.keyCode == key::letter('Z'))
        stepText(redoStates_, undoStates_);
    event.handled = true;
}

void EditBox::arrowKey(int32_t key, bool shift, bool ctrl) {
    const int direction = key == key::kLeft ? -1 : +1;
    // Ctrl jumps by word. A plain arrow over a selection collapses it to the edge in the arrow's
    // direction. Otherwise the caret steps one stop.
    if (ctrl) {
        moveCaret(state_.wordBoundary(state_.caret(), direction), shift);
    } else if (!shift && state_.hasSelection()) {
        moveCaret(direction < 0 ? state_.selectionStart() : state_.selectionEnd(), false);
    } else {
        moveCaret(
            direction < 0 ? state_.previousStop(state_.caret()) : state_.nextStop(state_.caret()),
            shift);
    }
}

void EditBox::controlShortcut(int32_t key) {
    const auto host = this->host();
    const auto window = host ? host->window() : nullptr;
    if (key == key::letter('V')) {
        // Without a window nothing is pasted.
        if (window) insert(window->clipboardText());
        restartBlink();
    } else if (key == key::letter('C')) {
        if (window && state_.hasSelection()) window->setClipboardText(state_.selectedText());
    } else if (key == key::letter('X')) {
        // Cut deletes the selection only after the clipboard accepted it.
        if (window && state_.hasSelection() && window->setClipboardText(state_.selectedText())) {
            insert(u"");
            restartBlink();
        }
    } else if (key == key::letter('Z')) {
        stepText(undoStates_, redoStates_);
    } else if (key == key::letter('Y')) {
        stepText(redoStates_, undoStates_);
    } else if (key == key::letter('A')) {
        // Unlike `selectAll`, this does not request the caret into view.
        state_.selectAll();
        restartBlink();
        repaint();
    }
}

void EditBox::characterTyped(KeyEvent& event) {
    if (!editable_ || !event.propagates) return;
    // Marked handled before `takeCharacter`; an empty result inserts nothing.
    event.handled = true;
    const std::u16string typed = state_.takeCharacter(event.character);
    if (typed.empty()) return;
    insert(typed, true);
    restartBlink();
}

// --- Focus and blinking

void EditBox::focusGained(FocusEvent& event) {
    // Focus events bubble, so focus moving to or from a descendant is ignored.
    if (event.target.get() != this) return;
    focused_ = true;
    restartBlink();
    repaint();
    requestUpdate();
}

void EditBox::focusLost(FocusEvent& event) {
    if (event.target.get() != this) return;
    focused_ = false;
    // Any pending surrogate held by `state_` is discarded.
    state_.dropPendingSurrogate();
    restartBlink();
    repaint();
    requestUpdate();
}

void EditBox::attachedToHost(const std::shared_ptr<UI>& host) {
    auto self = weak_from_this();
    // Window focus is tracked separately. Regaining it restarts the blink; losing it only
    // repaints, since `caretVisible` then returns false.
    windowFocusGained_ = host->onWindowFocusGained.connect(
        [this] {
            windowFocused_ = true;
            restartBlink();
            repaint();
            requestUpdate();
        },
        self);
    windowFocusLost_ = host->onWindowFocusLost.connect(
        [this] {
            windowFocused_ = false;
            repaint();
        },
        self);
    lastTick_ = now();
}

void EditBox::detachingFromHost() {
    windowFocusGained_ = {};
    windowFocusLost_ = {};
}

uint32_t EditBox::now() const {
    const auto host = this->host();
    // Without a host, time reads as 0.
    return host ? host->now() : 0;
}

bool EditBox::caretVisible() const {
    // The caret is visible during the first half of each `kBlinkPeriod` of accumulated time and
    // hidden during the second half.
    return focused_ && windowFocused_ && blinkTime_ % kBlinkPeriod < kBlinkPeriod / 2;
}

void EditBox::update() {
    UIComponent::update();
    const uint32_t t = now();
    blinkTime_ += t - lastTick_;
    lastTick_ = t;
    const auto host = this->host();
    // If the host's focus is elsewhere, the box drops its focus flag and collapses the selection
    // to its end.
    if (!host || host->focused().get() != this) {
        focused_ = false;
        state_.collapseToEnd();
        repaint();
        announceCaret();
    } else if (windowFocused_) {
        // Keeps requesting updates while focused in a focused window, which keeps the blink
        // running.
        requestUpdate();
    }
    // Repaints only when visibility differs from what was last painted.
    if (caretVisible() != caretShown_) repaint();
}

// --- Painting

void EditBox::paint(graphics::Canvas& canvas) {
    UIComponent::paint(canvas);
    // Recorded so `update` can tell when visibility flips.
    caretShown_ = caretVisible();
    const float advance = lineAdvance();
    const float lineHeight = style<styles::TextLineHeight>();
    graphics::Color selection = style<styles::SelectionBackgroundColor>();
    // With no selection color styled, the text color is used with its top byte replaced by 48.
    if (selection == 0) selection = (style<styles::TextColor>() & 0x00FFFFFF) | (48u << 24);
    const graphics::Point origin = label_->position();
    const auto all = lines();
    for (size_t k = 0; k < all.size(); ++k) {
        const Line& line = all[k];
        const int32_t s = line.start;
        const int32_t e = line.start + line.length;
        const float y = origin.y + float(k) * advance;
        const PlacedLine placed = placedLine(*this, s, line.length, k);
        const float left = origin.x + placed.left;
        // Across a change of direction the selected text is several stretches on screen.
        if (state_.hasSelection() && e >= state_.selectionStart() && state_.selectionEnd() >= s) {
            // The selection is clipped to this line and made relative to its start.
            const size_t from = size_t(std::max(s, state_.selectionStart()) - s);
            const size_t to = size_t(std::min(state_.selectionEnd(), e) - s);
            for (const auto& [x1, x2] : placed.glyphs.rangeExtents(from, to))
                canvas.drawRect({left + x1, y, left + x2, y + lineHeight},
                                graphics::Paint::fill(selection));
        }
        const int32_t c = state_.caret();
        if (caretShown_ && s <= c && c <= e) {
            // Floor plus 0.5 centres the 1-wide line on a pixel; with anti-aliasing off it stays
            // crisp.
            const float x = std::floor(left + placed.glyphs.xAt(size_t(c - s))) + 0.5f;
            graphics::Paint paint = textPaint();
            paint.antiAlias = false;
            canvas.drawLine({x, y}, {x, y + lineHeight}, paint);
        }
    }
}

}  // namespace cw::ui
