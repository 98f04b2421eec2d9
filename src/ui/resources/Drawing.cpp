/*
 * Parses the binary .vec format into Drawing entries and paints them. ByteReader does bounds-aware
 * little-endian reads over a byte span. DrawingReader reads the header and then a stream of
 * one-byte commands, building the current entry's path and paint, and pushes the entry when a 'p'
 * command or the end of the data closes it. Reading stops at truncated or out-of-range operands
 * but keeps everything finished so far. paintDrawing replays the entries inside a saved canvas
 * state, so its scale does not leak to the caller.
 */
#include "ui/resources/Drawing.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "graphics/CanvasStateGuard.h"

namespace cw::ui {
namespace {

// Little-endian reading that refuses to run past the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Every read is preceded by a has or atEnd check, so pos_ never exceeds the size and the
    // subtraction cannot wrap.
    bool has(std::size_t count) const { return bytes_.size() - pos_ >= count; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    // Unchecked; the caller must have confirmed at least one byte remains.
    std::uint8_t byte() { return bytes_[pos_++]; }
    float float32() {
        // The low byte comes first: bytes 00 00 80 3F give bits 0x3F800000, which is 1.0f.
        std::uint32_t bits = std::uint32_t(bytes_[pos_]) | std::uint32_t(bytes_[pos_ + 1]) << 8 |
                             std::uint32_t(bytes_[pos_ + 2]) << 16 |
                             std::uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return std::bit_cast<float>(bits);
    }
    graphics::Color rgb() {
        const std::uint8_t r = byte(), g = byte(), b = byte();
        // Colours are stored as three bytes, and the result is always fully opaque.
        return graphics::makeColor(0xFF, r, g, b);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// A point is two float32 values, x then y.
constexpr std::size_t pointSize = 8;
// The numbers a drawing may hold: finite, and small enough that sizes, outsets and scaled
// coordinates stay finite and within what the painter handles.
constexpr float maxCoordinate = 1e6f;
constexpr float maxStrokeWidth = 1e3f;

// NaN and infinities fail isfinite; a coordinate of 2e6 fails the limit check.
bool usable(float value, float limit) {
    return std::isfinite(value) && std::fabs(value) <= limit;
}

class DrawingReader {
public:
    explicit DrawingReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    Drawing read() {
        // The header must come first because point() flips y using the height it sets.
        readHeader();
        while (!in_.atEnd() && readCommand()) {
        }
        // This keeps the last entry of a file that does not end with 'p'.
        finishPath();
        return std::move(drawing_);
    }

private:
    void readHeader() {
        // Empty input leaves a 0 x 0 drawing with no entries.
        if (!in_.has(1)) return;
        // The version byte is skipped without being checked.
        in_.byte();  // version
        // Two unused floats followed by width and height. A missing or bad value stops reading;
        // that value and every later one stay 0.
        float header[4] = {};
        for (float& value : header) {
            if (!in_.has(4)) {
                stopped_ = true;
                break;
            }
            value = in_.float32();
            if (!usable(value, maxCoordinate)) {
                value = 0;
                stopped_ = true;
                break;
            }
        }
        // The size is set even after a failure, so a truncated header gives a partial or zero
        // size.
        drawing_.size = {header[2], header[3]};
    }

    // Reads one command; false when its operands run past the end.
    bool readCommand() {
        // After a bad header no command is read at all.
        if (stopped_) return false;
        const char command = char(in_.byte());
        switch (command) {
            case 'p':
                // 'p' closes the current entry and starts a fresh one with no fill and no stroke.
                finishPath();
                current_ = {};
                return true;
            case 'f':
                if (!in_.has(3)) return false;
                current_.hasFill = true;
                current_.fillColor = in_.rgb();
                return true;
            case 's': {
                // 7 bytes: three colour bytes plus a float32 width.
                if (!in_.has(7)) return false;
                const graphics::Color color = in_.rgb();
                const float width = in_.float32();
                // A stroke width that is negative, above 1000 or not finite stops reading;
                // finishPath still keeps the entry built so far.
                if (!usable(width, maxStrokeWidth) || width < 0) return false;
                current_.hasStroke = true;
                current_.strokeColor = color;
                current_.strokeWidth = width;
                return true;
            }
            case 'X':
                if (!in_.has(4)) return false;
                // The float is not range-checked; any value other than zero, NaN included, selects
                // even-odd.
                current_.path.setFillRule(in_.float32() == 0 ? graphics::FillRule::NonZero
                                                             : graphics::FillRule::EvenOdd);
                return true;
            case 'm': {
                if (!in_.has(pointSize)) return false;
                const graphics::Point p = point();
                // point() reads both floats before the check, so the rejected value is consumed
                // but never added to the path.
                if (badNumber_) return false;
                moveTo(p);
                return true;
            }
            case 'L':
            case 'l': {
                if (!in_.has(pointSize)) return false;
                const graphics::Point p = point();
                if (badNumber_) return false;
                lineTo(p);
                return true;
            }
            case 'C':
            case 'c': {
                if (!in_.has(3 * pointSize)) return false;
                const graphics::Point c1 = point(), c2 = point(), end = point();
                if (badNumber_) return false;
                cubicTo(c1, c2, end);
                return true;
            }
            case 'V':
            case 'v': {
                if (!in_.has(2 * pointSize)) return false;
                const graphics::Point c2 = point(), end = point();
                if (badNumber_) return false;
                // The shorthand 'v' takes the previous end point as the first control point.
                cubicTo(lastPoint_, c2, end);
                return true;
            }
            case 'Y':
            case 'y': {
                if (!in_.has(2 * pointSize)) return false;
                const graphics::Point c1 = point(), end = point();
                if (badNumber_) return false;
                // 'y' reuses the end point as the second control point.
                cubicTo(c1, end, end);
                return true;
            }
            // Only the command byte itself is consumed; reading continues with the next byte.
            default: return true;  // unknown byte: skipped
        }
    }

    graphics::Point point() {
        const float x = in_.float32();
        const float y = in_.float32();
        if (!usable(x, maxCoordinate) || !usable(y, maxCoordinate)) badNumber_ = true;
        // File y runs upward from the bottom; with a height of 24, a file y of 4 becomes 20.
        return {x, drawing_.size.height - y};
    }

    void moveTo(graphics::Point p) {
        current_.path.moveTo(p);
        lastPoint_ = p;
    }
    void lineTo(graphics::Point p) {
        current_.path.lineTo(p);
        lastPoint_ = p;
    }
    void cubicTo(graphics::Point c1, graphics::Point c2, graphics::Point end) {
        current_.path.cubicTo(c1, c2, end);
        lastPoint_ = end;
    }

    void finishPath() {
        // Paths with no points, or with neither fill nor stroke, are dropped.
        if (current_.path.pointCount() > 0 && (current_.hasFill || current_.hasStroke))
            drawing_.entries.push_back(std::move(current_));
        current_ = {};
    }

    ByteReader in_;
    Drawing drawing_;
    Drawing::Entry current_;
    // The end of the last segment or move; survives the start of a new path.
    graphics::Point lastPoint_;
    bool stopped_ = false;
    // A coordinate that is not finite or too large was read; reading stops before it is used.
    bool badNumber_ = false;
};

}  // namespace

// With one entry stroked at width 1.5 and another fill-only entry, the result is max(ceil(3.5), 2)
// = 4.
int Drawing::extraOutset() const {
    int outset = 0;
    for (const Entry& e : entries)
        outset = std::max(outset, e.hasStroke ? int(std::ceil(e.strokeWidth + 2)) : 2);
    return outset;
}

Drawing parseVectorDrawing(std::span<const std::uint8_t> bytes) {
    return DrawingReader(bytes).read();
}

void paintDrawing(graphics::Canvas& canvas, const Drawing& drawing,
                  const DrawingPaintOptions& options) {
    // The guard restores the canvas state on return, undoing the scale below.
    graphics::CanvasStateGuard guard(canvas);
    canvas.scale(options.scale, options.scale);
    // Iterates in reverse, so the file's first entry is painted last.
    for (auto it = drawing.entries.rbegin(); it != drawing.entries.rend(); ++it) {
        if (it->hasFill)
            canvas.drawPath(it->path, graphics::Paint::fill(options.overrideColor.value_or(it->fillColor),
                                                            options.antiAlias));
        if (it->hasStroke)
            canvas.drawPath(it->path,
                            graphics::Paint::stroke(options.overrideColor.value_or(it->strokeColor),
                                                    options.overrideStrokeWidth.value_or(it->strokeWidth),
                                                    options.antiAlias));
    }
}

}  // namespace cw::ui
