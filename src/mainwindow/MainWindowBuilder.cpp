/*
 * Builds the main window's content for a host. It creates the CratewrightUI component and hands it
 * the model and controller, then prepares the host's root to stretch with the window, with a
 * minimum size and the scheme's text colour, and adds the component to it. When a window is given,
 * it also wires the native menu, the recent projects and close requests.
 */
#include "mainwindow/MainWindowBuilder.h"

#include "ui/core/UIRoot.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {

std::shared_ptr<CratewrightUI> buildMainWindow(
    const std::shared_ptr<ui::UI>& host, const std::shared_ptr<ui::UIWindow>& window,
    std::shared_ptr<model::CratewrightModel> model,
    std::shared_ptr<controller::CratewrightController> controller) {
    auto main = CratewrightUI::create();
    main->setup(std::move(model), std::move(controller));

    const auto& root = host->root();
    root->setMinimumSize(kMinimumWindowSize.width, kMinimumWindowSize.height);
    root->setStyle<ui::styles::TextColor>(ui::ColorScheme::instance().color(ui::ColorScheme::Text));
    // The host starts the root at a fixed 100 x 100; from now on the window sizes it.
    root->clearFixedSize();
    root->setHorizontalAlignment(ui::Alignment::Stretch);
    root->setVerticalAlignment(ui::Alignment::Stretch);
    root->setSize(1120, 630);
    root->addChild(main);

    // Without a window, only the component tree is built, and no menu or close handling is
    // attached.
    if (window) {
        window->setMenu(main->buildNativeMenu());
        main->showRecentProjects(window);
        main->handleCloseRequests(window);
    }
    return main;
}

}  // namespace cw::mainwindow
