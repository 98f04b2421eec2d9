// Reads arbitrary bytes as a ".vec" drawing and paints it onto a small surface.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/Canvas.h"
#include "graphics/Surface.h"
#include "ui/resources/Drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cw::ui::Drawing drawing = cw::ui::parseVectorDrawing(std::span(data, size));
    volatile int outset = drawing.extraOutset();
    (void)outset;
    if (drawing.isEmpty()) return 0;
    cw::graphics::Surface surface(16, 16);
    cw::graphics::Canvas canvas(surface);
    cw::ui::paintDrawing(canvas, drawing);
    return 0;
}
