/*
 * The overview comes from a shared cache. The constructor takes one that is already made, or else
 * listens to the cache's ready signal and requests one. take copies the overview, drops that
 * listener and repaints. paint requests once more the first time it runs without an overview. Once
 * the overview has arrived, it draws one filled rectangle per device pixel column. A change of
 * text colour or style collection clears the drawing cache so the cell is drawn again in the new
 * colour.
 */
#include "mainwindow/WaveformCell.h"

#include <algorithm>
#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/Paint.h"
#include "graphics/Path.h"
#include "playback/WaveformCache.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {

WaveformCell::WaveformCell(std::shared_ptr<playback::WaveformCache> cache,
                           std::filesystem::path source)
    : cache_(std::move(cache)), source_(std::move(source)) {
    setReceivesMouse(false);
    if (!cache_) return;
    if (const playback::WaveformOverview* known = cache_->find(source_)) {
        take(*known);
        return;
    }
    arrival_ = cache_->ready().connect([this](const std::filesystem::path& source) {
        // ready fires for every source the cache finishes, so other paths are ignored.
        if (source != source_) return;
        if (const playback::WaveformOverview* made = cache_->find(source_)) take(*made);
    });
    cache_->request(source_);
}

void WaveformCell::take(const playback::WaveformOverview& overview) {
    overview_ = overview;
    ready_ = true;
    arrival_.disconnect();
    invalidateCache();
    repaint();
}

void WaveformCell::propertiesChanged(const Keys& keys) {
    ui::UIComponent::propertiesChanged(keys);
    if (keys.containsAny({ui::typeKey<ui::styles::TextColor>(), styleCollectionKey()}))
        invalidateCache();
}

void WaveformCell::paint(graphics::Canvas& canvas) {
    ui::UIComponent::paint(canvas);
    if (!ready_) {
        // Painted means on screen: those rows go before the ones made around the view.
        if (cache_ && !askedWhileShown_) cache_->request(source_);
        askedWhileShown_ = true;
        return;
    }
    // The small floor keeps the division back into logical units from dividing by zero.
    const float scale = std::max(canvas.pixelScale(), 1e-3f);
    const auto pixels = std::size_t(std::lround(width() * scale));
    const std::vector<playback::WaveformOverview::Range> columns = overview_.columns(pixels);
    if (columns.empty()) return;
    // Device pixel rows of the middle and of full scale; every column covers at least one.
    const float middle = std::round(height() / 2 * scale);
    const float reach = std::max(std::floor((height() / 2 - kVerticalInset) * scale), 1.0f);
    graphics::Path path;
    for (std::size_t x = 0; x < columns.size(); ++x) {
        // Example with height 20 at scale 2: middle = 20 and reach = floor((10 − 3) × 2) = 14. A
        // column whose maximum is 0.5 then starts at device row 20 − 7 = 13.
        const float top = middle - std::round(columns[x].maximum * reach);
        // Clamping bottom to top and adding one gives a flat column a one-pixel line rather than
        // nothing.
        const float bottom = std::max(middle - std::round(columns[x].minimum * reach), top) + 1;
        path.addRect({float(x) / scale, top / scale, float(x + 1) / scale, bottom / scale});
    }
    const graphics::Color text = style<ui::styles::TextColor>();
    // With an opaque text colour, the alpha is round(255 × 0.6) = 153.
    const auto alpha = std::uint8_t(std::lround(graphics::alphaOf(text) * kOpacity));
    canvas.drawPath(path, graphics::Paint::fill(graphics::withAlpha(text, alpha), false));
}

}  // namespace cw::mainwindow
