/*
 * Built only through create, since build passes shared_from_this to the click handler, which needs
 * the object to be owned by a shared_ptr already. A mouse click and the accessible "click" action
 * both emit clicked. The icon, the accessible name and playing_ are fixed from the flag given at
 * build time.
 */
#include "mainwindow/PlayButton.h"

#include "ui/style/Styles.h"

namespace cw::mainwindow {

std::shared_ptr<PlayButton> PlayButton::create(bool playing) {
    auto button = std::make_shared<PlayButton>();
    button->build(playing);
    return button;
}

void PlayButton::build(bool playing) {
    playing_ = playing;
    loadDrawing(playing ? "icons/stop.vec" : "icons/play.vec");
    // The drawing is 12 units wide, so the scale is kWidth / 12 = 9.6 / 12 = 0.8.
    setDrawScale(kWidth / 12);
    setVerticalAlignment(ui::Alignment::Center);
    setOverrideColorEnabled(true);
    bindOverrideColor<ui::styles::TextColor>();
    click_.attach(std::static_pointer_cast<ui::UIComponent>(shared_from_this()));
    click_.onClick.connect([this](ui::UIComponent&, ui::MouseEvent& e) {
        e.handled = true;
        clicked.emit();
    });
    setAccessibleRole(ui::AccessibleRole::PushButton);
    setAccessibleName(playing ? u"Stop" : u"Play");
    addAccessibleAction(u"click", [this] { clicked.emit(); });
}

}  // namespace cw::mainwindow
