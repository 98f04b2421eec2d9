#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace cw::ui {

// One file of assets/ compiled into the program (the table is generated at build time).
struct EmbeddedFile {
    const char* upperName;  // the resource name in upper case, e.g. "ICONS/DRAG.VEC"
    const unsigned char* begin;
    const unsigned char* end;

    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(begin), std::size_t(end - begin)};
    }
};

// Every embedded file, sorted by upperName.
std::span<const EmbeddedFile> embeddedFiles();

// The bytes of the file with this name, compared without regard to (ASCII) case; empty when
// there is none.
std::span<const std::uint8_t> findEmbeddedFile(std::string_view name);

}  // namespace cw::ui
