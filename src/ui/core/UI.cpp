/*
 * Hosts one component tree for a native window. Pointer, button, wheel, key, character, modifier
 * and file-drag reports become events routed through capturing and bubbling phases. Hover, focus,
 * pointer capture, the input-holder stack and the meta mode are all kept here. Positions are
 * stored in component units; reports arrive in pixels and are converted with scale().
 * Invalidations gather as pixels in dirtyRegion_, and validate ticks, settles properties,
 * refreshes hover, reports the window size and emits the dirty region.
 */
#include "ui/core/UI.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/CanvasStateGuard.h"
#include "ui/core/CollectTabItems.h"
#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/core/FindHovered.h"
#include "ui/core/MetaModePayload.h"
#include "ui/core/Render.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIWindow.h"
#include "ui/core/ValidateProperties.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Styles.h"

namespace cw::ui {

namespace {

// Sentinel for lastTick_: the first validate ticks at once, and that tick reports a frame time of
// 0.
constexpr uint32_t kNeverTicked = uint32_t(-1);
// mousePosition while the pointer is outside the window.
constexpr graphics::Point kOutside{-1, -1};

// Truncated to 32 bits, the count wraps after about 49.7 days; the unsigned differences taken in
// validate and tick still come out right across a wrap.
uint32_t steadyMilliseconds() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::shared_ptr<UI> UI::create() {
    return create(steadyMilliseconds);
}

std::shared_ptr<UI> UI::create(Clock clock) {
    // The host is owned by a shared_ptr before the root exists, so the root can be handed the host
    // and EventScope can call shared_from_this.
    std::shared_ptr<UI> ui(new UI(std::move(clock)));
    ui->root_ = std::make_shared<UIRoot>(ui);
    ui->root_->setFixedSize(100, 100);
    ui->root_->setStyles(ColorScheme::instance().startupStyles());
    ui->validate();
    return ui;
}

UI::UI(Clock clock) : clock_(std::move(clock)) {}

UI::~UI() = default;

void UI::setWindow(const std::shared_ptr<UIWindow>& window) {
    auto old = window_.lock();
    if (old == window) return;
    // beginCapture hid the cursor on the old window while locking, so it is shown again there
    // before the switch.
    if (pointerLocked_ && old) old->showCursor();
    window_ = window;
    onWindowChanged.emit(window);
}

void UI::setScale(float& field, float value, base::Signal<>& changed) {
    if (std::fabs(value - field) <= 1e-10f) return;
    const float oldScale = scale();
    field = value;
    // Keeps the pixel position fixed: with the scale going from 2 to 1, (50, 30) becomes (100,
    // 60), both meaning pixel (100, 60).
    if (mousePosition_ != kOutside) mousePosition_ = mousePosition_ * (oldScale / scale());
    requestValidation();
    changed.emit();
    onScaleChanged.emit();
}

void UI::setUiScale(float s) {
    setScale(uiScale_, s, onUiScaleChanged);
}

void UI::setDpiScale(float s) {
    setScale(dpiScale_, s, onDpiScaleChanged);
}

void UI::invalidateRect(const graphics::Rect& rect) {
    const float k = scale();
    // Left and top truncate while right and bottom round up, so partly covered pixels are
    // included: (0.3, 0.3, 10.2, 5.5) at scale 2 gives (0, 0, 21, 11).
    graphics::IRect pixels{int(std::trunc(rect.left * k)), int(std::trunc(rect.top * k)),
                           int(std::ceil(rect.right * k)), int(std::ceil(rect.bottom * k))};
    // Nothing outside the window is ever shown, and a long list of far-away rectangles would
    // make every union slower.
    const graphics::Size rootPixels = root_ ? root_->size() * k : graphics::Size{};
    pixels.left = std::max(pixels.left, 0);
    pixels.top = std::max(pixels.top, 0);
    // The limit is the larger of the last reported pixel size and the root's current size, so a
    // root that just grew is not cut to the old window size.
    pixels.right = std::min(pixels.right, std::max(pixelWidth_, int(std::ceil(rootPixels.width))));
    pixels.bottom =
        std::min(pixels.bottom, std::max(pixelHeight_, int(std::ceil(rootPixels.height))));
    if (!pixels.isEmpty()) dirtyRegion_.unite(pixels);
    if (!validating_) onValidationRequested.emit();
}

void UI::requestValidation() {
    validationNeeded_ = true;
    if (!validating_) onValidationRequested.emit();
}

void UI::addToUpdateList(const std::shared_ptr<UIComponent>& component) {
    updateList_.push_back(component);
}

void UI::removeFromUpdateList(const UIComponent* component) {
    std::erase_if(updateList_, [component](const std::weak_ptr<UIComponent>& entry) {
        auto c = entry.lock();
        return !c || c.get() == component;
    });
}

// validating_ suppresses onValidationRequested while this runs, so handlers that invalidate do not
// ask for another validate from inside it.
void UI::validate() {
    validating_ = true;
    const uint32_t now = clock_();
    // Ticks only when more than kTickInterval milliseconds have passed, so validations in quick
    // succession share one tick.
    if (lastTick_ == kNeverTicked || now - lastTick_ > kTickInterval) tick(now);
    if (validationNeeded_) {
        // Passes repeat while property validation or hover asks for more. Once the limit is
        // reached, validationNeeded_ may stay true and the next validate carries on.
        for (int pass = 0; pass < kMaxValidationPasses; ++pass) {
            validationNeeded_ = false;
            ValidateProperties().run(root_);
            // Hover is only worked out once properties settled in this pass; a final pass that
            // ends here skips hover.
            if (validationNeeded_) continue;
            if (hoverDirty_)
                synthesizePointerMove();
            else
                updateHover();
            if (!validationNeeded_) break;
        }
    }
    updateWindowSize();
    if (!dirtyRegion_.isEmpty()) {
        // Moved out before the signal, so invalidations made by its handlers start a new region.
        const graphics::Region dirty = std::move(dirtyRegion_);
        dirtyRegion_ = graphics::Region();
        onRepaintNeeded.emit(dirty);
    }
    validating_ = false;
}

void UI::tick(uint32_t now) {
    // Seconds since the previous tick: 1000 then 1033 milliseconds gives 0.033.
    frameTime_ = lastTick_ == kNeverTicked ? 0.0f : float(now - lastTick_) / 1000.0f;
    // The list is taken whole first, so components that ask again from update() land in the next
    // tick instead of the list being walked.
    const auto due = std::exchange(updateList_, {});
    for (const auto& entry : due) {
        if (auto component = entry.lock()) {
            component->updateRequested_ = false;
            component->update();
        }
    }
    onTick.emit();
    lastTick_ = now;
    // Hover is refreshed after the updates, which may have moved components under the pointer.
    if (hoverDirty_) synthesizePointerMove();
}

void UI::updateWindowSize() {
    const graphics::Size size = root_->size() * scale();
    // Changes within 1e-5 pixels are ignored. The integer size rounds to nearest, 100.5 giving
    // 101, and is what invalidateRect clamps against.
    if (std::fabs(size.width - pixelSize_.width) <= 1e-5f &&
        std::fabs(size.height - pixelSize_.height) <= 1e-5f)
        return;
    pixelSize_ = size;
    pixelWidth_ = int(std::lround(size.width));
    pixelHeight_ = int(std::lround(size.height));
    onWindowSizeChanged.emit(pixelSize_);
}

void UI::paint(graphics::Canvas& canvas, const graphics::Region& pixelRegion) {
    if (pixelRegion.isEmpty()) return;
    const float k = scale();
    // The region is turned into component units for culling; the clip below stays in pixels
    // because it is set before the scale.
    const graphics::Region region = pixelRegion.scaledOut(1.0f / k);
    graphics::CanvasStateGuard guard(canvas);
    canvas.clipRegion(pixelRegion);
    canvas.clear(graphics::colors::transparent);
    canvas.scale(k, k);
    Render render(canvas, region, k);
    // The ring is drawn only for focus given by the keyboard, in the focused component's
    // ActiveColor.
    if (const auto ringOwner = focusRing_ ? focused() : nullptr)
        render.setFocusRing(ringOwner.get(), ringOwner->style<styles::ActiveColor>());
    render.run(root_);
}

// ---------------------------------------------------------------------------------------------
// Input entry points

// Brackets one report of the native window with onEventBegin and onEventEnd.
class UI::EventScope {
public:
    explicit EventScope(UI& ui) : ui_(ui.shared_from_this()) { ui_->onEventBegin.emit(); }
    ~EventScope() { ui_->onEventEnd.emit(); }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    std::shared_ptr<UI> ui_;  // handlers may drop the last other reference to the host
};

namespace {

bool isInside(const std::shared_ptr<UIComponent>& component,
              const std::shared_ptr<UIComponent>& ancestor) {
    // A null component is inside nothing; a component counts as inside itself.
    for (auto c = component; c; c = c->parent())
        if (c == ancestor) return true;
    return false;
}

bool takesPart(const UIComponent& component, const MetaModePayload* mode) {
    // Every component takes part when no meta mode or no filter is active; components not marked
    // metaModeFiltered take part in any mode.
    return !component.metaModeFiltered() || !mode || !mode->filter ||
           mode->filter->test(component.styles());
}

// The target and its ancestors, target first.
std::vector<std::shared_ptr<UIComponent>> pathToRoot(const std::shared_ptr<UIComponent>& target) {
    std::vector<std::shared_ptr<UIComponent>> path;
    for (auto c = target; c; c = c->parent()) path.push_back(c);
    return path;
}

// Runs the capturing phase from the root end of the path down, then the bubbling phase up,
// each stopping once the event is handled. `before` runs on each component of the bubbling
// phase before its signal.
template <typename Event, typename SignalOf, typename Before>
void runPhases(Event& event, const std::vector<std::shared_ptr<UIComponent>>& path,
               SignalOf signalOf, Before before) {
    // The path starts at the target, so walking it backwards runs capturing from the root; a
    // capturing handler that handles the event cancels bubbling too.
    for (auto it = path.rbegin(); it != path.rend() && !event.handled; ++it) {
        event.current = *it;
        signalOf(**it, UIComponent::kCapturing).emit(event);
    }
    if (event.handled) return;
    for (auto it = path.begin(); it != path.end() && !event.handled; ++it) {
        event.current = *it;
        before(*it);
        signalOf(**it, UIComponent::kBubbling).emit(event);
    }
}

}  // namespace

bool UI::pointerMove(float x, float y) {
    EventScope scope(*this);
    const float k = scale();
    const graphics::Point pixels{x, y};
    const graphics::Point stored = mousePosition_ * k;
    const bool wasOutside = mousePosition_ == kOutside;
    // Zero for the first move after the pointer enters. Otherwise it is the pixel movement in
    // component units: (104, 60) against (100, 60) at scale 2 gives (2, 0).
    const graphics::Point delta = wasOutside ? graphics::Point{} : (pixels - stored) * (1.0f / k);
    auto w = window();
    if (!pointerLocked_ || (w && w->hasNativePointerLock())) {
        mousePosition_ = pixels * (1.0f / k);
    } else if (w && pixels != stored) {
        w->setMousePosition(stored);
    }
    // Hover is refreshed first so the move goes to the component now under the pointer.
    updateHover();
    MouseEvent event = makePointerEvent(MouseEvent::Move, MouseEvent::kNoButton);
    event.delta = delta;
    return sendPointerEvent(event);
}

bool UI::buttonDown(MouseEvent::Button button) {
    return sendButtonEvent(MouseEvent::ButtonDown, button);
}

bool UI::buttonUp(MouseEvent::Button button) {
    return sendButtonEvent(MouseEvent::ButtonUp, button);
}

bool UI::doubleClick(MouseEvent::Button button) {
    return sendButtonEvent(MouseEvent::DoubleClick, button);
}

bool UI::wheel(float deltaX, float deltaY) {
    return sendButtonEvent(MouseEvent::Wheel, MouseEvent::kNoButton, {deltaX, deltaY});
}

bool UI::sendButtonEvent(MouseEvent::Type type, MouseEvent::Button button, graphics::Point delta) {
    EventScope scope(*this);
    updateHover();
    MouseEvent event = makePointerEvent(type, button);
    event.delta = delta;
    return sendPointerEvent(event);
}

bool UI::pointerLeave() {
    EventScope scope(*this);
    bool handled = false;
    if (auto h = hovered()) {
        hovered_.reset();
        hoveredStylesConnection_.disconnect();
        MouseEvent event = makePointerEvent(MouseEvent::Leave, MouseEvent::kNoButton);
        event.insideWindow = false;
        event.target = h;
        dispatchPointerEvent(event);
        handled = event.handled;
        onHoveredChanged.emit(nullptr);
        updateCursor();
    }
    // While a capture is active the last position is kept, so later moves still get deltas.
    if (!captureOwner()) mousePosition_ = kOutside;
    return handled;
}

bool UI::keyDown(int32_t keyCode) {
    EventScope scope(*this);
    KeyEvent event;
    event.type = KeyEvent::KeyDown;
    event.keyCode = keyCode;
    bool handled = sendKeyEvent(event);
    // Tab moves the focus only when no handler took the key and no capture is active; Shift turns
    // it backwards.
    if (!handled && keyCode == key::kTab && !captureOwner())
        handled = moveFocus((modifiers_ & modifier::kShift) == 0);
    // While an input holder exists every key is reported handled, even one nothing took.
    return handled || inputHolder();
}

bool UI::keyUp(int32_t keyCode) {
    EventScope scope(*this);
    KeyEvent event;
    event.type = KeyEvent::KeyUp;
    event.keyCode = keyCode;
    return sendKeyEvent(event);
}

bool UI::character(char16_t unit) {
    EventScope scope(*this);
    KeyEvent event;
    event.type = KeyEvent::Character;
    event.character = unit;
    return sendKeyEvent(event) || inputHolder();
}

bool UI::modifiersChanged(int32_t mask) {
    EventScope scope(*this);
    if (mask == modifiers_) return false;
    modifiers_ = mask;
    onModifiersChanged.emit(mask);
    KeyEvent event;
    event.type = KeyEvent::ModifiersChanged;
    return sendKeyEvent(event);
}

bool UI::beginFileDrag(const std::shared_ptr<FileDragDropMetaModePayload>& payload) {
    EventScope scope(*this);
    // No drag starts while a component holds input, and a null payload is refused.
    if (!payload || inputHolder()) return false;
    setMetaMode(MetaModePayload::make(payload));
    // Drop targets that just appeared are laid out before the window reports the first move.
    if (!validating_) validate();
    // accepted is whatever drop targets set while the mode began and the tree validated.
    return payload->accepted;
}

bool UI::endMetaMode() {
    EventScope scope(*this);
    auto record = metaMode_;
    if (!record) return false;
    // The hovered component is entered again once the mode is gone, so components that took no
    // part in the mode see it too.
    metaMode_.reset();
    if (auto h = hovered(); h && (!captureOwner() || captureOwner() == h))
        sendHoverEvent(h, MouseEvent::Enter, true);
    updateCursor();
    onMetaModeEnd.emit(record);
    return true;
}

void UI::windowFocusGained() {
    onWindowFocusGained.emit();
}

void UI::windowFocusLost() {
    onWindowFocusLost.emit();
}

// ---------------------------------------------------------------------------------------------
// Pointer dispatch

MouseEvent UI::makePointerEvent(MouseEvent::Type type, MouseEvent::Button button) const {
    MouseEvent event;
    event.type = type;
    event.pointerSource = pointerSource_;
    event.button = button;
    event.position = mousePosition_;
    event.modifiers = modifiers_;
    event.payload = metaMode_;
    return event;
}

// The capture owner takes precedence over the hovered component; with neither, only the unhandled
// signal for the type sees the event.
bool UI::sendPointerEvent(MouseEvent& event) {
    event.target = captureOwner();
    if (!event.target) event.target = hovered();
    if (event.target) {
        dispatchPointerEvent(event);
    } else {
        onUnhandledEvent(event.type).emit(event);
    }
    return event.handled;
}

void UI::dispatchPointerEvent(MouseEvent& event) {
    std::vector<std::shared_ptr<UIComponent>> path;
    // Components outside the meta mode are left out, but the walk continues through them to their
    // ancestors.
    for (auto c = event.target; c; c = c->parent())
        if (takesPart(*c, event.payload.get())) path.push_back(c);

    const bool press = event.type == MouseEvent::ButtonDown;
    // Focus follows the bubbling order. The first component, target first, that keeps focus leaves
    // it as it is, and the first focusable one that receives the mouse takes it without a ring. A
    // press handled while capturing never reaches this hook.
    bool focusSettled = false;
    const auto focusBefore = focused();
    runPhases(
        event, path,
        [&](UIComponent& c, EventPhase phase) -> UIComponent::EventSignal<MouseEvent>& {
            event.localPosition = c.toLocal(event.position);
            return c.pointerSignal(event.type, phase);
        },
        [&](const std::shared_ptr<UIComponent>& c) {
            if (!press || focusSettled) return;
            if (c->keepsFocus()) {
                focusSettled = true;
            } else if (c->focusable() && c->receivesMouse()) {
                focusSettled = true;
                setFocus(c);
            }
        });
    if (!event.handled) {
        event.current.reset();
        onUnhandledEvent(event.type).emit(event);
    }
    // A press that no component took (and that no handler answered by moving the focus itself)
    // takes the focus away from any field.
    if (press && !focusSettled && focused() == focusBefore) setFocus(root_);
}

void UI::sendHoverEvent(const std::shared_ptr<UIComponent>& component, MouseEvent::Type type,
                        bool filtered) {
    MouseEvent event = makePointerEvent(type, MouseEvent::kNoButton);
    if (!filtered) event.payload.reset();
    event.target = component;
    dispatchPointerEvent(event);
}

void UI::updateHover() {
    hoverDirty_ = false;
    std::shared_ptr<UIComponent> found;
    // The hit test runs only while the pointer is in the window.
    if (mousePosition_ != kOutside) found = FindHovered(mousePosition_, true).run(root_);
    // During a capture only the owner's subtree can be hovered; anything else counts as nothing
    // hovered.
    if (auto owner = captureOwner(); owner && !isInside(found, owner)) found.reset();
    auto old = hovered_.lock();
    if (found == old) return;
    if (old) {
        hoveredStylesConnection_.disconnect();
        sendHoverEvent(old, MouseEvent::Leave, true);
    }
    hovered_ = found;
    if (found) {
        sendHoverEvent(found, MouseEvent::Enter, true);
        // The connection follows the hovered component, so its later style changes reach the
        // cursor.
        hoveredStylesConnection_ =
            found->onStylesChanged.connect([this](UIComponent&) { updateCursor(); });
    }
    updateCursor();
    onHoveredChanged.emit(found);
}

void UI::synthesizePointerMove() {
    updateHover();
    if (mousePosition_ == kOutside) return;
    MouseEvent event = makePointerEvent(MouseEvent::Move, MouseEvent::kNoButton);
    event.pointerSource = MouseEvent::PointerSource::Synthesized;
    sendPointerEvent(event);
}

void UI::updateCursor() {
    std::shared_ptr<const Cursor> cursor = Cursor::arrow();
    if (auto h = hovered()) {
        // During a meta mode the hovered component's meta-mode cursor style is used instead; an
        // unset style falls back to the arrow.
        cursor =
            metaMode_ ? h->style<styles::MetaModeMouseCursor>() : h->style<styles::MouseCursor>();
        if (!cursor) cursor = Cursor::arrow();
    }
    if (cursor == cursor_) return;
    cursor_ = cursor;
    onCursorChanged.emit(cursor_);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and focus

bool UI::sendKeyEvent(KeyEvent& event) {
    event.modifiers = modifiers_;
    event.target = captureOwner();
    if (!event.target) event.target = focused();
    // With an input holder, a target outside it, or no target at all, is replaced by the holder.
    if (auto holder = inputHolder(); holder && !isInside(event.target, holder))
        event.target = holder;
    if (event.target) {
        runPhases(
            event, pathToRoot(event.target),
            [&](UIComponent& c, EventPhase phase) -> UIComponent::EventSignal<KeyEvent>& {
                return c.keySignal(event.type, phase);
            },
            [](const std::shared_ptr<UIComponent>&) {});
    }
    // Unhandled events, including those with no target, go to the unhandled signal with current
    // cleared.
    if (!event.handled) {
        event.current.reset();
        onUnhandledEvent(event.type).emit(event);
    }
    return event.handled;
}

void UI::sendFocusEvent(const std::shared_ptr<UIComponent>& component, FocusEvent::Type type) {
    FocusEvent event;
    event.type = type;
    event.target = component;
    runPhases(
        event, pathToRoot(component),
        [&](UIComponent& c, EventPhase phase) -> UIComponent::EventSignal<FocusEvent>& {
            return c.focusSignal(type, phase);
        },
        [](const std::shared_ptr<UIComponent>&) {});
}

void UI::setFocus(const std::shared_ptr<UIComponent>& component) {
    changeFocus(component, false);
}

void UI::setKeyboardFocus(const std::shared_ptr<UIComponent>& component) {
    changeFocus(component, true);
}

void UI::changeFocus(const std::shared_ptr<UIComponent>& component, bool ring) {
    auto old = focused_.lock();
    // Refocusing the same component only switches the ring on or off.
    if (component == old) {
        if (ring != focusRing_) {
            focusRing_ = ring;
            repaintFocusRing();
        }
        return;
    }
    // Repainted before the change to erase the old ring, and after it to draw the new one.
    repaintFocusRing();
    // Lost goes out while focused_ still names the old component; Gained goes out once focused_
    // names the new one.
    if (old) sendFocusEvent(old, FocusEvent::Lost);
    focused_ = component;
    focusRing_ = ring && component;
    if (component) sendFocusEvent(component, FocusEvent::Gained);
    // A handler of the events may have moved the focus on; it announced that itself.
    if (focused_.lock() != component) return;
    repaintFocusRing();
    onFocusChanged.emit(component);
    if (old) old->notifyAccessible(AccessibleChange::States);
    if (component) component->notifyAccessible(AccessibleChange::States);
}

void UI::repaintFocusRing() {
    if (auto c = focused(); c && focusRing_) c->repaint();
}

bool UI::moveFocus(bool forward) {
    return moveFocusFrom(focused(), forward);
}

namespace {

// The outermost tab scope at or below `component`, depth first.
std::shared_ptr<UIComponent> firstTabScope(const std::shared_ptr<UIComponent>& component) {
    // A component is tested before its children, so the first scope found is an outermost one.
    if (component->tabScope()) return component;
    for (const auto& child : component->children())
        if (auto scope = firstTabScope(child)) return scope;
    return nullptr;
}

}  // namespace

bool UI::moveFocusFrom(const std::shared_ptr<UIComponent>& from, bool forward) {
    const auto current = focused();
    std::shared_ptr<UIComponent> scope;
    std::shared_ptr<UIComponent> reference;
    // The walk stops at the nearest tab scope. The nearest focusable component passed before it
    // becomes the reference, so Tab from a label inside a focusable row moves on from the row.
    for (auto c = from; c; c = c->parent()) {
        if (c->tabScope()) {
            scope = c;
            break;
        }
        if (!reference && c->focusable()) reference = c;
    }
    // From nowhere (nothing focused, or a press on no focusable component), Tab starts in the
    // modal popup or else in the window's outermost scope.
    if (!scope && (!from || from == root_)) {
        scope = inputHolder();
        if (!scope) scope = firstTabScope(root_);
    }
    if (!scope) return false;
    auto items = CollectTabItems().run(scope);
    if (items.empty()) return false;
    // Reversing lets backward moves reuse the forward rule: with items a, b, c, backward from b
    // picks a, and backward from a wraps to c.
    if (!forward) std::reverse(items.begin(), items.end());
    if (!reference) reference = from;
    auto it = std::find(items.begin(), items.end(), reference);
    // A reference missing from the list, or the last item, gives the first item.
    auto next = (it == items.end() || it + 1 == items.end()) ? items.front() : *(it + 1);
    setKeyboardFocus(next);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Capture and meta modes

void UI::beginCapture(const std::shared_ptr<UIComponent>& component, bool lockPointer) {
    endCapture();
    if (!component) return;
    captureOwner_ = component;
    pointerLocked_ = lockPointer && pointerSource_ == MouseEvent::PointerSource::Mouse;
    onCaptureChanged.emit(component, pointerLocked_);
    if (auto w = window(); w && pointerLocked_) {
        w->hideCursor();
        if (w->hasNativePointerLock()) w->setNativePointerLock(true);
    }
}

void UI::endCapture() {
    // The lock is undone first, so the cursor is visible again before CaptureLost handlers run;
    // with no owner, only this part happens.
    const bool wasLocked = std::exchange(pointerLocked_, false);
    if (auto w = window(); w && wasLocked) {
        w->showCursor();
        if (w->hasNativePointerLock()) w->setNativePointerLock(false);
    }
    auto owner = captureOwner_.lock();
    captureOwner_.reset();
    if (!owner) return;
    MouseEvent event = makePointerEvent(MouseEvent::CaptureLost, MouseEvent::kNoButton);
    event.target = owner;
    dispatchPointerEvent(event);
    // Hovering was limited to the owner's subtree; let it follow the pointer again.
    markHoverDirty();
    onCaptureChanged.emit(nullptr, wasLocked);
}

void UI::holdInput(const std::shared_ptr<UIComponent>& holder) {
    if (!holder) return;
    releaseInput(*holder);
    inputHolders_.push_back(holder);
    if (auto owner = captureOwner(); owner && !isInside(owner, holder)) endCapture();
    onInputHolderChanged.emit();
}

void UI::releaseInput(const UIComponent& holder) {
    const size_t before = inputHolders_.size();
    std::erase_if(inputHolders_, [&](const std::weak_ptr<UIComponent>& entry) {
        auto c = entry.lock();
        return !c || c.get() == &holder;
    });
    if (inputHolders_.size() != before) onInputHolderChanged.emit();
}

// The most recently held live holder whose host is this UI wins; holders now hosted elsewhere are
// passed over.
std::shared_ptr<UIComponent> UI::inputHolder() const {
    for (auto it = inputHolders_.rbegin(); it != inputHolders_.rend(); ++it)
        if (auto holder = it->lock(); holder && holder->host().get() == this) return holder;
    return nullptr;
}

void UI::setMetaMode(const std::shared_ptr<MetaModePayload>& record) {
    // Ending the previous mode sends Enter to the hovered component, which then gets the Leave
    // below.
    if (metaMode_) endMetaMode();
    metaMode_ = record;
    onMetaModeBegin.emit(record);
    // The leave reaches the hovered component even when it takes no part in the mode, so it
    // does not stay highlighted through the whole mode.
    if (auto h = hovered(); h && (!captureOwner() || captureOwner() == h))
        sendHoverEvent(h, MouseEvent::Leave, false);
    updateCursor();
}

}  // namespace cw::ui
