#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/Signal.h"
#include "graphics/Region.h"
#include "graphics/Surface.h"
#include "ui/core/UI.h"
#include "ui/core/UIWindow.h"

namespace cw::platform {

// A window without a display: a pixel surface of the host's size that is repainted on request.
// Tests and benchmarks build trees in it, paint them and look at the pixels.
class HeadlessWindow : public ui::UIWindow {
public:
    // Attaches a new window to the host and sizes its surface to the host's pixel size.
    static std::shared_ptr<HeadlessWindow> create(const std::shared_ptr<ui::UI>& host);

    explicit HeadlessWindow(const std::shared_ptr<ui::UI>& host);

    // Validates the host and repaints the dirty region; returns the region that was painted.
    graphics::Region repaint();
    // Marks every pixel dirty, so the next repaint() draws the whole window.
    void invalidateAll();

    const graphics::Surface& surface() const { return surface_; }
    // Unpremultiplied ARGB; transparent outside the window.
    graphics::Color pixelAt(int x, int y) const { return surface_.pixelAt(x, y); }
    // Writes the window's pixels as a PNG file, whole or not at all; false on failure.
    bool writePng(const std::filesystem::path& path) const;

    const std::u16string& title() const { return title_; }

    bool setTitle(const std::u16string& text) override;
    void destroy() override;
    bool isOpen() override { return open_; }
    std::shared_ptr<ui::UI> host() override { return host_; }
    graphics::Size restoredClientSize() override;

private:
    void resize(graphics::Size pixelSize);

    std::shared_ptr<ui::UI> host_;
    graphics::Surface surface_{0, 0};
    graphics::Region pending_;
    std::u16string title_;
    bool open_ = true;
    base::ScopedConnection sizeConnection_;
    base::ScopedConnection repaintConnection_;
};

}  // namespace cw::platform
