/*
 * Shows a parsed Drawing as a component. Constructors and setters replace the drawing and resize
 * the component to the drawing's size times drawScale_. propertiesChanged keeps the size, outset
 * and cached rendering in step with the drawing, the scale and antiAlias. paint passes the current
 * options to paintDrawing.
 */
#include "ui/resources/VectorDrawing.h"

#include "ui/resources/Resource.h"

namespace cw::ui {

VectorDrawing::VectorDrawing() {
    setCachedRendering(true);
    // setDrawing is not called here, so the size is set directly.
    setFixedSize(0, 0);
}

VectorDrawing::VectorDrawing(std::span<const std::uint8_t> vecBytes)
    : VectorDrawing(parseVectorDrawing(vecBytes)) {}

VectorDrawing::VectorDrawing(Drawing drawing) {
    setCachedRendering(true);
    setDrawing(std::move(drawing));
}

VectorDrawing::~VectorDrawing() = default;

void VectorDrawing::setDrawing(Drawing drawing) {
    drawing_ = std::move(drawing);
    // The size is applied before invalidate, so layout sees the new size at once. Invalidating
    // with &drawing_ as the key makes propertiesChanged also refresh the outset.
    applyScaledSize();
    invalidate(&drawing_);
}

void VectorDrawing::setDrawScale(float s) {
    // Resizes only when setProperty reports that the scale changed.
    if (setProperty(drawScale_, s)) applyScaledSize();
}

void VectorDrawing::applyScaledSize() {
    setFixedSize(drawScale_ * drawing_.size.width, drawScale_ * drawing_.size.height);
}

void VectorDrawing::setDrawingBytes(std::span<const std::uint8_t> vecBytes) {
    setDrawing(parseVectorDrawing(vecBytes));
}

void VectorDrawing::loadDrawing(std::string_view name) {
    setDrawing(parseVectorDrawing(Resource::get(name).data()));
}

void VectorDrawing::propertiesChanged(const Keys& keys) {
    UIComponent::propertiesChanged(keys);
    // The outset depends on the drawing's stroke widths, so it is recomputed together with the
    // size whenever the drawing or scale changes.
    if (keys.containsAny({&drawing_, &drawScale_})) {
        applyScaledSize();
        setExtraOutset(drawing_.extraOutset());
        invalidateCache();
    } else if (keys.contains(&antiAlias_)) {
        invalidateCache();
    }
}

void VectorDrawing::paint(graphics::Canvas& canvas) {
    DrawingPaintOptions options;
    options.scale = drawScale_;
    options.antiAlias = antiAlias_;
    if (overrideColorEnabled_) options.overrideColor = overrideColor_;
    if (overrideStrokeWidthEnabled_) options.overrideStrokeWidth = overrideStrokeWidth_;
    paintDrawing(canvas, drawing_, options);
}

}  // namespace cw::ui
