#pragma once

#include "base/Signal.h"
#include "ui/input/ClickHandler.h"
#include "ui/resources/VectorDrawing.h"

namespace cw::mainwindow {

// The small button at the left of an audio row's name: a triangle that plays the row's sample,
// a square while it plays. Drawn in the row's text colour; a click is its own and does not
// select the row.
class PlayButton : public ui::VectorDrawing {
public:
    // Its width in the row: the drawings are 12 units square, drawn at 0.8.
    static constexpr float kWidth = 12 * 0.8f;

    static std::shared_ptr<PlayButton> create(bool playing);
    PlayButton() = default;

    bool playing() const { return playing_; }

    base::Signal<> clicked;

private:
    void build(bool playing);

    bool playing_ = false;
    ui::ClickHandler click_;
};

}  // namespace cw::mainwindow
