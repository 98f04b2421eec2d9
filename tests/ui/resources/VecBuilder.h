#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace cw::ui::testing {

// Writes ".vec" bytes by hand, so tests can make well-formed and broken files alike.
class VecBuilder {
public:
    VecBuilder(float width, float height) {
        bytes.push_back(1);
        for (float v : {0.f, 0.f, width, height}) f(v);
    }

    // Commands without a header, to append to another drawing's bytes.
    static VecBuilder empty() {
        VecBuilder b(0, 0);
        b.bytes.clear();
        return b;
    }

    VecBuilder& c(char command) {
        bytes.push_back(std::uint8_t(command));
        return *this;
    }
    VecBuilder& f(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(bits >> (8 * i)));
        return *this;
    }
    VecBuilder& pt(float x, float y) { return f(x).f(y); }
    VecBuilder& rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        bytes.insert(bytes.end(), {r, g, b});
        return *this;
    }
    // A filled, closed square from file coordinates (x, y) with side s.
    VecBuilder& square(float x, float y, float s) {
        c('m').pt(x, y).c('L').pt(x + s, y).c('L').pt(x + s, y + s).c('L').pt(x, y + s);
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace cw::ui::testing
