#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cw::ui {

// One file compiled into the program from assets/, found by its relative path ("icons/drag.vec",
// "fonts/Roboto-Regular.ttf") without regard to case.
class Resource {
public:
    // The cached resource for this exact name; on the first request the embedded file is looked
    // up and the result kept for the program's lifetime. A name that is not embedded gives a
    // resource with empty data, cached like any other.
    static const Resource& get(std::u16string_view name);
    static const Resource& get(std::string_view name);

    Resource(std::u16string name, std::span<const std::uint8_t> data)
        : data_(data), name_(std::move(name)) {}
    virtual ~Resource() = default;

    // The embedded bytes themselves (never copied).
    std::span<const std::uint8_t> data() const { return data_; }
    const std::u16string& name() const { return name_; }

private:
    std::span<const std::uint8_t> data_;
    std::u16string name_;
};

}  // namespace cw::ui
