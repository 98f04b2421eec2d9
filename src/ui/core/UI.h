#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "graphics/Geometry.h"
#include "graphics/Region.h"
#include "ui/core/Accessibility.h"
#include "ui/core/Cursor.h"
#include "ui/core/FocusEvent.h"
#include "ui/core/KeyEvent.h"
#include "ui/core/MouseEvent.h"

namespace cw::graphics {
class Canvas;
}

namespace cw::ui {

class UIComponent;
class UIRoot;
class UIWindow;
struct FileDragDropMetaModePayload;
struct MetaModePayload;

// The host of one window's component tree: owns the root, holds the drawing scale, collects
// the dirty region, runs validation and the update tick, paints on request and keeps the
// input state (hovered, focused and capturing component, modifiers, meta mode).
class UI : public std::enable_shared_from_this<UI> {
public:
    // Most validation passes one validate() call runs before leaving the rest for the next.
    static constexpr int kMaxValidationPasses = 150;
    // Ticks are at least this many milliseconds apart.
    static constexpr uint32_t kTickInterval = 16;

    using Clock = std::function<uint32_t()>;

    // Creates the host with its root (fixed at 100 x 100) and validates once.
    static std::shared_ptr<UI> create();
    // As create(), reading milliseconds from `clock` (tests drive time with it).
    static std::shared_ptr<UI> create(Clock clock);

    ~UI();
    UI(const UI&) = delete;
    UI& operator=(const UI&) = delete;

    const std::shared_ptr<UIRoot>& root() const { return root_; }
    void setWindow(const std::shared_ptr<UIWindow>& window);
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }

    void setUiScale(float s);
    void setDpiScale(float s);
    float uiScale() const { return uiScale_; }
    float dpiScale() const { return dpiScale_; }
    float scale() const { return uiScale_ * dpiScale_; }

    // Adds a rectangle in component units to the dirty region.
    void invalidateRect(const graphics::Rect& rect);
    const graphics::Region& dirtyRegion() const { return dirtyRegion_; }
    void requestValidation();
    bool validationNeeded() const { return validationNeeded_; }
    bool validating() const { return validating_; }
    void markHoverDirty() { hoverDirty_ = true; }

    void addToUpdateList(const std::shared_ptr<UIComponent>& component);
    void removeFromUpdateList(const UIComponent* component);

    // Brings properties and layout up to date, ticks, and reports what must be repainted.
    void validate();
    // Repaints the given region of device pixels onto a canvas of the window's pixels.
    void paint(graphics::Canvas& canvas, const graphics::Region& pixelRegion);
    float frameTime() const { return frameTime_; }

    graphics::Size pixelSize() const { return pixelSize_; }
    graphics::IRect pixelBounds() const { return {0, 0, pixelWidth_, pixelHeight_}; }

    // Milliseconds of the host's clock; every timer-driven widget reads time here.
    uint32_t now() const { return clock_(); }

    // --- Input entry points of the native window; each returns whether the event was handled.
    // The pointer position in device pixels of the client area.
    bool pointerMove(float x, float y);
    bool buttonDown(MouseEvent::Button button);
    bool buttonUp(MouseEvent::Button button);
    bool doubleClick(MouseEvent::Button button);
    // Wheel amounts in notches as the window reports them, fractions included.
    bool wheel(float deltaX, float deltaY);
    bool pointerLeave();
    bool keyDown(int32_t keyCode);
    bool keyUp(int32_t keyCode);
    bool character(char16_t unit);
    // The state of Shift, Control and Alt (and Command); nothing happens when it is unchanged.
    bool modifiersChanged(int32_t mask);
    // Starts the file-drag meta mode; returns whether some drop target takes the files.
    bool beginFileDrag(const std::shared_ptr<FileDragDropMetaModePayload>& payload);
    // Ends the active meta mode; false when none was active.
    bool endMetaMode();
    void windowFocusGained();
    void windowFocusLost();
    // The window tells where its pointer input comes from (mouse, touch or pen).
    void setPointerSource(MouseEvent::PointerSource source) { pointerSource_ = source; }
    MouseEvent::PointerSource pointerSource() const { return pointerSource_; }

    // --- Hover, cursor, focus, capture and meta modes.
    // Finds the hovered component at mousePosition; sends leave and enter, updates the cursor.
    void updateHover();
    std::shared_ptr<UIComponent> hovered() const { return hovered_.lock(); }
    graphics::Point mousePosition() const { return mousePosition_; }
    void setMousePosition(graphics::Point p) { mousePosition_ = p; }
    const std::shared_ptr<const Cursor>& cursor() const { return cursor_; }
    std::shared_ptr<UIComponent> focused() const { return focused_.lock(); }
    // Focus set this way (by a press, by a widget) shows no focus ring.
    void setFocus(const std::shared_ptr<UIComponent>& component);
    // Focus that came from the keyboard: the focused component gets a ring in the highlight
    // colour until the focus moves by other means.
    void setKeyboardFocus(const std::shared_ptr<UIComponent>& component);
    // Whether the focused component shows its focus ring.
    bool focusRingVisible() const { return focusRing_; }
    // Tab navigation inside the focused component's tab scope; with nothing focused it starts
    // at the first (or last) stop of the modal popup, else of the whole window. True when the
    // focus moved.
    bool moveFocus(bool forward);
    // The same from `reference` (which need not be focusable or focused itself), for widgets
    // that hand Tab on from a part of their own.
    bool moveFocusFrom(const std::shared_ptr<UIComponent>& reference, bool forward);
    void beginCapture(const std::shared_ptr<UIComponent>& component, bool lockPointer);
    void endCapture();
    std::shared_ptr<UIComponent> captureOwner() const { return captureOwner_.lock(); }
    bool pointerLocked() const { return pointerLocked_; }
    int32_t modifiers() const { return modifiers_; }
    void setMetaMode(const std::shared_ptr<MetaModePayload>& record);
    const std::shared_ptr<MetaModePayload>& metaMode() const { return metaMode_; }

    // --- Modal holding. While a component holds the input (a modal popup), keys go to the focus
    // inside it or else to the holder itself, every key press counts as taken (so no menu
    // shortcut fires behind it), a capture outside it ends and file drags are refused. Holders
    // stack; the latest one still attached to this host holds.
    void holdInput(const std::shared_ptr<UIComponent>& holder);
    void releaseInput(const UIComponent& holder);
    std::shared_ptr<UIComponent> inputHolder() const;

    base::Signal<const std::shared_ptr<MetaModePayload>&> onMetaModeBegin;
    base::Signal<const std::shared_ptr<MetaModePayload>&> onMetaModeEnd;
    base::Signal<graphics::Size> onWindowSizeChanged;
    base::Signal<const graphics::Region&> onRepaintNeeded;
    base::Signal<const std::shared_ptr<UIComponent>&, bool> onCaptureChanged;
    base::Signal<const std::shared_ptr<UIComponent>&> onHoveredChanged;
    base::Signal<const std::shared_ptr<const Cursor>&> onCursorChanged;
    base::Signal<> onWindowFocusGained;
    base::Signal<> onWindowFocusLost;
    base::Signal<> onTick;
    base::Signal<> onValidationRequested;
    base::Signal<> onUiScaleChanged;
    base::Signal<> onDpiScaleChanged;
    base::Signal<> onScaleChanged;
    // An event of this type that no component handled.
    base::Signal<UIEvent&>& onUnhandledEvent(MouseEvent::Type type) {
        return unhandledPointerEvents_.at(type);
    }
    base::Signal<UIEvent&>& onUnhandledEvent(KeyEvent::Type type) {
        return unhandledKeyEvents_.at(type);
    }
    base::Signal<const std::shared_ptr<UIComponent>&> onFocusChanged;
    base::Signal<int32_t> onModifiersChanged;
    base::Signal<const std::shared_ptr<UIWindow>&> onWindowChanged;
    base::Signal<> onEventBegin;
    base::Signal<> onEventEnd;
    // A component began or ended holding the input.
    base::Signal<> onInputHolderChanged;
    // Something an assistive tool sees of the component changed.
    base::Signal<UIComponent&, AccessibleChange> onAccessibleChanged;

private:
    explicit UI(Clock clock);
    void tick(uint32_t now);
    void updateWindowSize();
    void setScale(float& field, float value, base::Signal<>& changed);
    class EventScope;
    MouseEvent makePointerEvent(MouseEvent::Type type, MouseEvent::Button button) const;
    // Sends to the capture owner, else the hovered component, else the unhandled signal.
    bool sendPointerEvent(MouseEvent& event);
    bool sendButtonEvent(MouseEvent::Type type, MouseEvent::Button button,
                         graphics::Point delta = {});
    void dispatchPointerEvent(MouseEvent& event);
    void sendHoverEvent(const std::shared_ptr<UIComponent>& component, MouseEvent::Type type,
                        bool filtered);
    bool sendKeyEvent(KeyEvent& event);
    void sendFocusEvent(const std::shared_ptr<UIComponent>& component, FocusEvent::Type type);
    void changeFocus(const std::shared_ptr<UIComponent>& component, bool ring);
    void repaintFocusRing();
    // A move to the unchanged position, so hovering and drags follow layout changes.
    void synthesizePointerMove();
    void updateCursor();

    Clock clock_;
    graphics::Size pixelSize_{-1, -1};
    int pixelWidth_ = -1;
    int pixelHeight_ = -1;
    std::weak_ptr<UIWindow> window_;
    graphics::Region dirtyRegion_;
    MouseEvent::PointerSource pointerSource_ = MouseEvent::PointerSource::Mouse;
    graphics::Point mousePosition_{-1, -1};
    int32_t modifiers_ = 0;
    bool hoverDirty_ = false;
    uint32_t lastTick_ = uint32_t(-1);
    float frameTime_ = 0;
    std::shared_ptr<UIRoot> root_;
    std::weak_ptr<UIComponent> hovered_;
    std::weak_ptr<UIComponent> captureOwner_;
    std::weak_ptr<UIComponent> focused_;
    bool focusRing_ = false;
    std::shared_ptr<MetaModePayload> metaMode_;
    std::vector<std::weak_ptr<UIComponent>> inputHolders_;
    bool validating_ = false;
    bool pointerLocked_ = false;
    float uiScale_ = 1;
    float dpiScale_ = 1;
    bool validationNeeded_ = true;
    std::vector<std::weak_ptr<UIComponent>> updateList_;
    std::shared_ptr<const Cursor> cursor_ = Cursor::arrow();
    std::array<base::Signal<UIEvent&>, MouseEvent::kTypeCount> unhandledPointerEvents_;
    std::array<base::Signal<UIEvent&>, KeyEvent::kTypeCount> unhandledKeyEvents_;
    base::ScopedConnection hoveredStylesConnection_;
};

}  // namespace cw::ui
