#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/Color.h"
#include "ui/core/UIComponent.h"
#include "ui/resources/Drawing.h"

namespace cw::ui {

// Shows one vector drawing, optionally tinted with a single colour. Sized by the drawing times
// its draw scale, and drawn through the rendering cache.
class VectorDrawing : public UIComponent {
public:
    // An empty drawing of fixed size 0 x 0.
    VectorDrawing();
    explicit VectorDrawing(std::span<const std::uint8_t> vecBytes);
    explicit VectorDrawing(Drawing drawing);
    ~VectorDrawing() override;

    void paint(graphics::Canvas& canvas) override;
    void propertiesChanged(const Keys& keys) override;

    const Drawing& drawing() const { return drawing_; }
    void setDrawing(Drawing drawing);
    void setDrawingBytes(std::span<const std::uint8_t> vecBytes);
    // Loads the embedded drawing of that name, e.g. "icons/drag.vec".
    void loadDrawing(std::string_view name);

    graphics::Color overrideColor() const { return overrideColor_; }
    void setOverrideColor(graphics::Color c) { setProperty(overrideColor_, c); }
    // Makes the override colour follow a colour style (for example the text colour, so an icon
    // takes the colour of the text beside it) until it is set directly.
    template <typename Tag>
    void bindOverrideColor() {
        bindToStyle<Tag>(overrideColor_);
    }
    bool overrideColorEnabled() const { return overrideColorEnabled_; }
    void setOverrideColorEnabled(bool b) { setProperty(overrideColorEnabled_, b); }
    float overrideStrokeWidth() const { return overrideStrokeWidth_; }
    void setOverrideStrokeWidth(float w) { setProperty(overrideStrokeWidth_, w); }
    bool overrideStrokeWidthEnabled() const { return overrideStrokeWidthEnabled_; }
    void setOverrideStrokeWidthEnabled(bool b) { setProperty(overrideStrokeWidthEnabled_, b); }
    float drawScale() const { return drawScale_; }
    // Takes effect on the size at once, so a parent never lays out around the old size.
    void setDrawScale(float s);
    bool antiAlias() const { return antiAlias_; }
    void setAntiAlias(bool b) { setProperty(antiAlias_, b); }

private:
    void applyScaledSize();

    graphics::Color overrideColor_ = 0xFFFFFFFF;
    bool overrideColorEnabled_ = false;
    float overrideStrokeWidth_ = 1;
    bool overrideStrokeWidthEnabled_ = false;
    float drawScale_ = 1;
    bool antiAlias_ = true;
    Drawing drawing_;
};

}  // namespace cw::ui
