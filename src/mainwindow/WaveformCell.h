#pragma once

#include <filesystem>
#include <memory>

#include "base/Signal.h"
#include "playback/WaveformOverview.h"
#include "ui/core/UIComponent.h"

namespace cw::playback {
class WaveformCache;
}

namespace cw::mainwindow {

// A grid cell that draws a sample's overview: for every device pixel column the span from its
// lowest to its highest value, all channels together, in the text colour at reduced opacity
// (so a selected row's colour carries over). Edges fall on device pixels, so it stays crisp at
// any whole scale. It asks the cache for its overview when made and again when first painted
// (what is on screen goes first), and shows it once it arrives; until then, and for a file
// that cannot be read, it shows nothing.
class WaveformCell : public ui::UIComponent {
public:
    // Opacity of the drawing relative to the text colour.
    static constexpr float kOpacity = 0.6f;
    // Space kept above and below the drawing.
    static constexpr float kVerticalInset = 3;

    WaveformCell(std::shared_ptr<playback::WaveformCache> cache, std::filesystem::path source);

    void paint(graphics::Canvas& canvas) override;
    void propertiesChanged(const Keys& keys) override;

    bool hasOverview() const { return ready_; }
    const playback::WaveformOverview& overview() const { return overview_; }

private:
    void take(const playback::WaveformOverview& overview);

    std::shared_ptr<playback::WaveformCache> cache_;
    std::filesystem::path source_;
    playback::WaveformOverview overview_;
    bool ready_ = false;
    bool askedWhileShown_ = false;
    base::ScopedConnection arrival_;
};

}  // namespace cw::mainwindow
