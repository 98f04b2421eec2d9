#include "platform/headless/HeadlessWindow.h"

#include <cmath>
#include <span>

#include "base/ReplacementFile.h"
#include "graphics/Canvas.h"

namespace cw::platform {

std::shared_ptr<HeadlessWindow> HeadlessWindow::create(const std::shared_ptr<ui::UI>& host) {
    auto window = std::make_shared<HeadlessWindow>(host);
    host->setWindow(window);
    return window;
}

HeadlessWindow::HeadlessWindow(const std::shared_ptr<ui::UI>& host) : host_(host) {
    sizeConnection_ = host_->onWindowSizeChanged.connect([this](graphics::Size s) { resize(s); });
    repaintConnection_ =
        host_->onRepaintNeeded.connect([this](const graphics::Region& r) { pending_.unite(r); });
    resize(host_->pixelSize());
}

void HeadlessWindow::resize(graphics::Size pixelSize) {
    const int width = std::max(0, int(std::lround(pixelSize.width)));
    const int height = std::max(0, int(std::lround(pixelSize.height)));
    if (width == surface_.width() && height == surface_.height()) return;
    surface_ = graphics::Surface(width, height);
    invalidateAll();
}

void HeadlessWindow::invalidateAll() {
    pending_ = graphics::Region(graphics::IRect{0, 0, surface_.width(), surface_.height()});
}

graphics::Region HeadlessWindow::repaint() {
    host_->validate();
    graphics::Region region = std::move(pending_);
    pending_ = graphics::Region();
    region.intersect(graphics::IRect{0, 0, surface_.width(), surface_.height()});
    if (region.isEmpty() || !surface_.isValid()) return {};
    graphics::Canvas canvas(surface_);
    host_->paint(canvas, region);
    return region;
}

bool HeadlessWindow::writePng(const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> png = surface_.encodePng();
    if (png.empty()) return false;
    base::ReplacementFile file(path);
    return file.write(std::as_bytes(std::span(png))) && file.commit();
}

bool HeadlessWindow::setTitle(const std::u16string& text) {
    title_ = text;
    return true;
}

void HeadlessWindow::destroy() {
    if (!open_) return;
    open_ = false;
    onDestroyed.emit(*this);
}

graphics::Size HeadlessWindow::restoredClientSize() {
    const float k = host_->scale();
    return {float(surface_.width()) / k, float(surface_.height()) / k};
}

}  // namespace cw::platform
