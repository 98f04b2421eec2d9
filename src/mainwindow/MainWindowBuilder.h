#pragma once

#include <memory>

#include "controller/CratewrightController.h"
#include "graphics/Geometry.h"
#include "mainwindow/ContentItemGridModel.h"
#include "mainwindow/CratewrightUI.h"
#include "model/CratewrightModel.h"
#include "ui/core/UI.h"
#include "ui/core/UIWindow.h"

namespace cw::mainwindow {

// The window's smallest size: 890 units leave the Description column about 80 units beside the
// other columns; the Waveform column and its gap come on top.
inline constexpr graphics::Size kMinimumWindowSize{890 + ContentItemGridModel::kWaveformWidth + 5,
                                                   342};

// The one call that start-up makes to build the main window: creates CratewrightUI and sets it
// up with the model and the controller, prepares the host's root (kMinimumWindowSize, the
// scheme's text colour, size 1120 x 630 in place of the host's initial fixed size) with the main
// component as its child, and gives the window the File and Edit menus. Works with any
// UIWindow: the GTK window of the program or the headless window of the tests.
std::shared_ptr<CratewrightUI> buildMainWindow(
    const std::shared_ptr<ui::UI>& host, const std::shared_ptr<ui::UIWindow>& window,
    std::shared_ptr<model::CratewrightModel> model,
    std::shared_ptr<controller::CratewrightController> controller);

}  // namespace cw::mainwindow
