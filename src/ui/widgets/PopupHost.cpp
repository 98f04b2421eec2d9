/*
 * Implements a popup that covers its layer and holds one content component. create constructs the
 * host and runs build, which wires closing to a removed content, a backdrop press, Escape and,
 * through hostAttached, a lost window focus. hostAttached takes input and focus once the popup is
 * in a window. closePopup gives them back, detaches the content and removes the host at once or
 * after a fade. The closing_ flag makes closePopup run once, however many triggers fire.
 */
#include "ui/widgets/PopupHost.h"

#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"

namespace cw::ui {

namespace {

bool closesOnPress(const MouseEvent& event) {
    return event.button == MouseEvent::Button::Left || event.button == MouseEvent::Button::Right;
}

}  // namespace

PopupHost::PopupHost(std::shared_ptr<UIComponent> content, int32_t flags)
    : content_(std::move(content)), flags_(flags) {}

std::shared_ptr<PopupHost> PopupHost::create(std::shared_ptr<UIComponent> content, int32_t flags) {
    // Popups are meant to be made through create: the constructor alone leaves them without
    // layout, signals or content.
    auto host = std::make_shared<PopupHost>(std::move(content), flags);
    host->build();
    return host;
}

void PopupHost::build() {
    setHorizontalAlignment(Alignment::Stretch);
    setVerticalAlignment(Alignment::Stretch);
    // Its own tab scope; a press on the backdrop leaves the focus inside the popup.
    setTabScope(true);
    setKeepsFocus(true);
    // A modal popup receives the mouse, so presses on the backdrop stop at it.
    const bool modal = !(flags_ & ClickThrough);
    setReceivesMouse(modal);
    setAccessibleRole(AccessibleRole::Dialog);
    setAccessibleState(kAccessibleModal, modal);
    setAccessibleNameSource([this] { return content_ ? content_->accessibleName() : u""; });
    setVisibility(Visibility::Visible);
    if (content_) addChild(content_);
    invalidate(keys::kLayout);

    contentRemoved_ = onChildRemoved.connect([this](UIComponent&, int, const Ptr& child) {
        // This also fires when closePopup removes the content itself; closing_ is set by then, so
        // it returns at once.
        if (child == content_) closePopup();
    });
    if (flags_ & CloseOnOutsidePress) {
        outsidePress_ =
            pointerSignal(MouseEvent::ButtonDown, kBubbling).connect([this](MouseEvent& e) {
                // Only a press whose target is the host itself, the backdrop outside the content,
                // counts; presses that began inside the content have another target.
                if (!e.propagates || e.handled || e.target.get() != this || !closesOnPress(e))
                    return;
                e.handled = true;
                closePopup();
            });
    }
    escape_ = keySignal(KeyEvent::KeyDown, kBubbling).connect([this](KeyEvent& e) {
        // Listening in the bubbling phase lets the content handle Escape first and mark it
        // handled.
        if (!closesOnEscape_ || !e.propagates || e.handled || e.keyCode != key::kEscape) return;
        e.handled = true;
        closePopup();
    });
    attached_ = onAttachedToHost.connect(
        [this](UIComponent&, const std::shared_ptr<UI>& host) { hostAttached(host); });
    // Completes the fade-in at once, so the popup is opaque from the start.
    if (flags_ & NoFadeIn) fadeTo(1, true);
}

PopupHost::~PopupHost() = default;

void PopupHost::hostAttached(const std::shared_ptr<UI>& host) {
    // A popup closed before it reached a window takes neither input nor focus.
    if (closing_) return;
    if (flags_ & CloseOnWindowFocusLost)
        windowFocusLost_ = host->onWindowFocusLost.connect([this] { closePopup(); });
    if (!(flags_ & ClickThrough)) host->holdInput(shared_from_this());
    // The popup is its own focus scope: keys no longer reach the window underneath.
    auto focused = host->focused();
    bool inside = false;
    for (auto c = focused; c && !inside; c = c->parent()) inside = c.get() == this;
    // Focus already inside the popup stays where it is, and nothing is remembered.
    if (inside) return;
    focusBefore_ = focused;
    host->setFocus(shared_from_this());
}

void PopupHost::closePopup() {
    if (closing_) return;
    closing_ = true;
    // Holds a reference so the popup outlives its own removal from the parent below.
    const Ptr self = shared_from_this();
    setAccessiblyHidden(true);
    setReceivesMouse(false);
    setKeepsFocus(false);
    windowFocusLost_.disconnect();
    if (auto h = host()) {
        h->releaseInput(*this);
        auto focused = h->focused();
        bool inside = false;
        for (auto c = focused; c && !inside; c = c->parent()) inside = c.get() == this;
        // Focus is given back only if it was inside the popup or nowhere; focus that has moved
        // elsewhere is left alone.
        if (inside || !focused) {
            auto before = focusBefore_.lock();
            // The remembered component gets the focus only if it still exists and is in the same
            // window; otherwise the focus is cleared.
            h->setFocus(before && before->host() == h ? before : nullptr);
        }
    }
    // The content is detached only after the focus has moved, and only if it is still this popup's
    // child.
    if (content_ && content_->parent().get() == this) content_->removeFromParent();
    onClosed.emit(*this);
    if (flags_ & NoFadeOut) {
        removeFromParent();
        return;
    }
    // FadeContainer's close fades out and then removes the host from its parent.
    close();
}

std::shared_ptr<PopupHost> showPopup(const std::shared_ptr<UIComponent>& anchor,
                                     const std::shared_ptr<UIComponent>& content, int32_t flags,
                                     graphics::Color backdrop) {
    if (!anchor) return nullptr;
    // The PopupRoot style names the layer; when it is unset or its component is gone, the window's
    // root is used.
    std::shared_ptr<UIComponent> layer = anchor->style<styles::PopupRoot>().lock();
    if (!layer) {
        auto h = anchor->host();
        // With no layer and no window, no popup is created.
        if (!h) return nullptr;
        layer = h->root();
    }
    auto popup = PopupHost::create(content, flags);
    popup->setBackgroundColor(backdrop);
    layer->addChild(popup);
    return popup;
}

}  // namespace cw::ui
