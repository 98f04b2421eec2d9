#pragma once

#include <cstdint>

namespace cw::model {

// Facts about an item's source file.
struct ContentInformation {
    // Size in bytes; 0 when it cannot be read.
    int64_t fileSize = 0;
    // Whole seconds since 1970-01-01 00:00 UTC; 0 when it cannot be read.
    int64_t lastWriteTime = 0;

    bool operator==(const ContentInformation&) const = default;
};

}  // namespace cw::model
