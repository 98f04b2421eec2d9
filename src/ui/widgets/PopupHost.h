#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Color.h"
#include "ui/widgets/FadeContainer.h"

namespace cw::ui {

// Covers the popup layer and holds one popup's content. Unless click-through, it takes every
// pointer event and holds the host's input (UI::holdInput), so nothing underneath acts on a key
// or a click while the popup is shown. It is its own tab scope, and takes the keyboard focus
// when shown, giving it back when it closes.
class PopupHost : public FadeContainer {
public:
    // The flags of showPopup.
    enum Flags : int32_t {
        CloseOnOutsidePress = 0x1,
        CloseOnWindowFocusLost = 0x2,
        NoFadeIn = 0x4,
        NoFadeOut = 0x8,
        ClickThrough = 0x10,
    };

    static std::shared_ptr<PopupHost> create(std::shared_ptr<UIComponent> content, int32_t flags);
    PopupHost(std::shared_ptr<UIComponent> content, int32_t flags);
    ~PopupHost() override;

    const std::shared_ptr<UIComponent>& content() const { return content_; }
    int32_t flags() const { return flags_; }
    bool closing() const { return closing_; }
    // An Escape that nothing inside the content handled closes the popup; on by default.
    bool closesOnEscape() const { return closesOnEscape_; }
    void setClosesOnEscape(bool b) { closesOnEscape_ = b; }
    bool ownsWindow() const { return false; }

    // Stops taking input, lets the content go and fades out (or goes at once with NoFadeOut).
    void closePopup();

    // Emitted once when the popup starts closing.
    base::Signal<PopupHost&> onClosed;

private:
    void build();
    void hostAttached(const std::shared_ptr<UI>& host);

    std::shared_ptr<UIComponent> content_;
    int32_t flags_;
    bool closing_ = false;
    bool closesOnEscape_ = true;
    std::weak_ptr<UIComponent> focusBefore_;
    base::ScopedConnection contentRemoved_;
    base::ScopedConnection outsidePress_;
    base::ScopedConnection escape_;
    base::ScopedConnection attached_;
    base::ScopedConnection windowFocusLost_;
};

// Shows `content` in a new popup host over the anchor's popup layer: the component of the
// anchor's PopupRoot style, else the root of the anchor's window. Returns the host, or none when
// the anchor is in no window.
std::shared_ptr<PopupHost> showPopup(const std::shared_ptr<UIComponent>& anchor,
                                     const std::shared_ptr<UIComponent>& content, int32_t flags,
                                     graphics::Color backdrop);

}  // namespace cw::ui
