#pragma once

#include "graphics/Canvas.h"

namespace cw::graphics {

// Saves a canvas's state (matrix, clip) when made and restores it when it goes out of scope,
// also when a saveLayer() or another save() made meanwhile was left open, or an exception
// leaves the scope early:
//
//     {
//         CanvasStateGuard saved(canvas);
//         canvas.translate(...);
//         canvas.clipRect(...);
//         ...
//     }  // matrix and clip as before
class CanvasStateGuard {
public:
    explicit CanvasStateGuard(Canvas& canvas) : canvas_(canvas), count_(canvas.save()) {}
    ~CanvasStateGuard() { canvas_.restoreToCount(count_); }
    CanvasStateGuard(const CanvasStateGuard&) = delete;
    CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

private:
    Canvas& canvas_;
    int count_;
};

}  // namespace cw::graphics
