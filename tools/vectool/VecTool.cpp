// cw-vectool: builds the program's vector icons.
//
//   cw-vectool compile <source.txt> <out.vec>
//       Turns a readable icon source (one command per line) into the binary ".vec" format.
//   cw-vectool render <in.vec> <pixels> <out.png>
//       Paints a ".vec" drawing centred on a transparent square and writes it as PNG.
//   cw-vectool svg <in.vec> <out.svg>
//       Writes a ".vec" drawing as an SVG file of the same size, painted in the same order.
//
// Icon source commands (coordinates in drawing units, y growing downwards as on screen):
//   size W H                 drawing size; must come first
//   path                     starts a new path (paint state resets)
//   fill #RRGGBB             fills the current path
//   stroke #RRGGBB WIDTH     strokes the current path
//   evenodd | nonzero        fill rule of the current path
//   move X Y | line X Y | cubic X1 Y1 X2 Y2 X Y
//   close                    a line back to the start of the current contour
//   rect X Y W H             a closed rectangle contour
//   roundrect X Y W H R      a closed rectangle contour with rounded corners
//   circle CX CY R           a closed circle contour
// Blank lines, lines starting with '#' and text after " # " are ignored.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ReplacementFile.h"
#include "graphics/Canvas.h"
#include "graphics/Surface.h"
#include "ui/resources/Drawing.h"

namespace {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class VecWriter {
public:
    VecWriter(float width, float height) : height_(height) {
        out_.push_back(1);
        for (float v : {0.f, 0.f, width, height}) putFloat(v);
    }

    void command(char c) { out_.push_back(std::uint8_t(c)); }
    void color(std::uint32_t rgb) {
        out_.push_back(std::uint8_t(rgb >> 16));
        out_.push_back(std::uint8_t(rgb >> 8));
        out_.push_back(std::uint8_t(rgb));
    }
    void putFloat(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(bits >> (8 * i)));
    }
    // Source y grows downwards; the file's grows upwards.
    void point(float x, float y) {
        putFloat(x);
        putFloat(height_ - y);
    }

    const std::vector<std::uint8_t>& bytes() const { return out_; }

private:
    std::vector<std::uint8_t> out_;
    float height_;
};

class IconCompiler {
public:
    std::vector<std::uint8_t> compile(std::istream& in) {
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            try {
                compileLine(line);
            } catch (const SourceError& e) {
                throw SourceError("line " + std::to_string(number) + ": " + e.what());
            }
        }
        if (!out_) throw SourceError("no 'size' command");
        return out_->bytes();
    }

private:
    // A comment starts at a '#' that opens the line or is followed by a space; colours such
    // as "#FFFFFF" are not comments.
    static std::string withoutComment(const std::string& line) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') return {};
        for (std::size_t i = line.find('#'); i != std::string::npos; i = line.find('#', i + 1))
            if (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')
                return line.substr(0, i);
        return line;
    }

    void compileLine(const std::string& raw) {
        std::istringstream words(withoutComment(raw));
        std::string command;
        if (!(words >> command)) return;
        if (command == "size") {
            const auto v = numbers(words, 2);
            out_.emplace(v[0], v[1]);
            return;
        }
        if (!out_) throw SourceError("'size' must come first");
        VecWriter& out = *out_;
        if (command == "path") {
            out.command('p');
        } else if (command == "fill") {
            out.command('f');
            out.color(colour(words));
            numbers(words, 0);
        } else if (command == "stroke") {
            out.command('s');
            out.color(colour(words));
            out.putFloat(numbers(words, 1)[0]);
        } else if (command == "evenodd" || command == "nonzero") {
            numbers(words, 0);
            out.command('X');
            out.putFloat(command == "evenodd" ? 1.f : 0.f);
        } else if (command == "move") {
            const auto v = numbers(words, 2);
            move(v[0], v[1]);
        } else if (command == "line") {
            const auto v = numbers(words, 2);
            line2(v[0], v[1]);
        } else if (command == "cubic") {
            const auto v = numbers(words, 6);
            cubic(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (command == "close") {
            numbers(words, 0);
            line2(start_[0], start_[1]);
        } else if (command == "rect") {
            const auto v = numbers(words, 4);
            roundRect(v[0], v[1], v[2], v[3], 0);
        } else if (command == "roundrect") {
            const auto v = numbers(words, 5);
            roundRect(v[0], v[1], v[2], v[3], v[4]);
        } else if (command == "circle") {
            const auto v = numbers(words, 3);
            circle(v[0], v[1], v[2]);
        } else {
            throw SourceError("unknown command '" + command + "'");
        }
    }

    static std::vector<float> numbers(std::istringstream& words, std::size_t count) {
        std::vector<float> values;
        std::string word;
        while (words >> word) {
            std::size_t used = 0;
            float v = 0;
            try {
                v = std::stof(word, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != word.size() || !std::isfinite(v))
                throw SourceError("'" + word + "' is not a number");
            values.push_back(v);
        }
        if (values.size() != count)
            throw SourceError("expected " + std::to_string(count) + " numbers, found " +
                              std::to_string(values.size()));
        return values;
    }

    static std::uint32_t colour(std::istringstream& words) {
        std::string word;
        if (!(words >> word) || word.size() != 7 || word[0] != '#' ||
            word.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw SourceError("expected a colour #RRGGBB");
        return std::uint32_t(std::stoul(word.substr(1), nullptr, 16));
    }

    void move(float x, float y) {
        out_->command('m');
        out_->point(x, y);
        start_[0] = x;
        start_[1] = y;
    }
    void line2(float x, float y) {
        out_->command('L');
        out_->point(x, y);
    }
    void cubic(float x1, float y1, float x2, float y2, float x, float y) {
        out_->command('C');
        out_->point(x1, y1);
        out_->point(x2, y2);
        out_->point(x, y);
    }

    // Clockwise from the top edge; corners as quarter-circle cubics.
    void roundRect(float x, float y, float w, float h, float r) {
        constexpr float k = 0.5522847498f;
        r = std::min({r, w / 2, h / 2});
        const float right = x + w, bottom = y + h, c = r * (1 - k);
        move(x + r, y);
        line2(right - r, y);
        if (r > 0) cubic(right - c, y, right, y + c, right, y + r);
        line2(right, bottom - r);
        if (r > 0) cubic(right, bottom - c, right - c, bottom, right - r, bottom);
        line2(x + r, bottom);
        if (r > 0) cubic(x + c, bottom, x, bottom - c, x, bottom - r);
        line2(x, y + r);
        if (r > 0) cubic(x, y + c, x + c, y, x + r, y);
        if (r == 0) line2(x, y);
    }

    void circle(float cx, float cy, float r) {
        constexpr float k = 0.5522847498f;
        const float d = r * k;
        move(cx + r, cy);
        cubic(cx + r, cy + d, cx + d, cy + r, cx, cy + r);
        cubic(cx - d, cy + r, cx - r, cy + d, cx - r, cy);
        cubic(cx - r, cy - d, cx - d, cy - r, cx, cy - r);
        cubic(cx + d, cy - r, cx + r, cy - d, cx + r, cy);
    }

    std::optional<VecWriter> out_;
    float start_[2] = {0, 0};
};

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed run never leaves half a file.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    cw::base::ReplacementFile file(path);
    if (!file.created() || !file.write(std::as_bytes(std::span(bytes))) || !file.commit())
        throw std::runtime_error("cannot write " + path.string() + ": " + file.error().message());
}

int compile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::ifstream in(source);
    if (!in) throw std::runtime_error("cannot read " + source.string());
    try {
        writeFile(target, IconCompiler().compile(in));
    } catch (const SourceError& e) {
        throw std::runtime_error(source.string() + ": " + e.what());
    }
    return 0;
}

int render(const std::filesystem::path& source, int pixels, const std::filesystem::path& target) {
    const auto drawing = cw::ui::parseVectorDrawing(readFile(source));
    const float longest = std::max(drawing.size.width, drawing.size.height);
    if (drawing.isEmpty() || longest <= 0 || pixels <= 0)
        throw std::runtime_error(source.string() + ": nothing to render");
    cw::graphics::Surface surface(pixels, pixels);
    {
        cw::graphics::Canvas canvas(surface);
        const float scale = float(pixels) / longest;
        canvas.translate((pixels - drawing.size.width * scale) / 2,
                         (pixels - drawing.size.height * scale) / 2);
        cw::ui::paintDrawing(canvas, drawing, {scale, true, std::nullopt, std::nullopt});
    }
    writeFile(target, surface.encodePng());
    return 0;
}

std::string svgColour(cw::graphics::Color c) {
    std::ostringstream out;
    out << '#' << std::hex << std::setfill('0') << std::setw(6) << (c & 0xFFFFFFu);
    return out.str();
}

std::string svgPathData(const cw::graphics::Path& path) {
    using Verb = cw::graphics::Path::Verb;
    std::ostringstream out;
    out << std::setprecision(7);
    const auto& points = path.points();
    std::size_t next = 0;
    const auto point = [&] {
        const auto p = points[next++];
        out << ' ' << p.x << ' ' << p.y;
    };
    for (const Verb verb : path.verbs()) {
        if (out.tellp() > 0) out << ' ';
        switch (verb) {
            case Verb::Move:
                out << 'M';
                point();
                break;
            case Verb::Line:
                out << 'L';
                point();
                break;
            case Verb::Cubic:
                out << 'C';
                point();
                point();
                point();
                break;
            case Verb::Close:
                out << 'Z';
                break;
        }
    }
    return out.str();
}

// The drawing paints its entries from last to first, so the SVG lists them in that order.
std::string svgDocument(const cw::ui::Drawing& drawing) {
    std::ostringstream out;
    out << std::setprecision(7);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        << drawing.size.width << "\" height=\"" << drawing.size.height << "\" viewBox=\"0 0 "
        << drawing.size.width << ' ' << drawing.size.height << "\">\n";
    for (auto it = drawing.entries.rbegin(); it != drawing.entries.rend(); ++it) {
        out << "  <path d=\"" << svgPathData(it->path) << "\" fill=\""
            << (it->hasFill ? svgColour(it->fillColor) : "none") << '"';
        if (it->hasFill && it->path.fillRule() == cw::graphics::FillRule::EvenOdd)
            out << " fill-rule=\"evenodd\"";
        if (it->hasStroke)
            out << " stroke=\"" << svgColour(it->strokeColor) << "\" stroke-width=\""
                << it->strokeWidth << '"';
        out << "/>\n";
    }
    out << "</svg>\n";
    return out.str();
}

int svg(const std::filesystem::path& source, const std::filesystem::path& target) {
    const auto drawing = cw::ui::parseVectorDrawing(readFile(source));
    if (drawing.isEmpty() || drawing.size.width <= 0 || drawing.size.height <= 0)
        throw std::runtime_error(source.string() + ": nothing to write");
    const std::string text = svgDocument(drawing);
    writeFile(target, {text.begin(), text.end()});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "compile") return compile(args[1], args[2]);
        if (args.size() == 4 && args[0] == "render")
            return render(args[1], std::stoi(args[2]), args[3]);
        if (args.size() == 3 && args[0] == "svg") return svg(args[1], args[2]);
    } catch (const std::exception& e) {
        std::cerr << "cw-vectool: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: cw-vectool compile <source.txt> <out.vec>\n"
                 "       cw-vectool render <in.vec> <pixels> <out.png>\n"
                 "       cw-vectool svg <in.vec> <out.svg>\n";
    return 2;
}
