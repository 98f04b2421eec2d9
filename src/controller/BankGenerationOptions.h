#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>

namespace cw::controller {

// How far a bank generation has come: `itemsDone` of `itemsTotal` items are in the bank, and
// `currentFile` is the source of the item written next (empty once all are done). The work is
// counted in bytes of the source files, a FLAC source's twice (what it decodes to, roughly);
// `workDone` of `workTotal` are done.
struct BankProgress {
    std::size_t itemsDone = 0;
    std::size_t itemsTotal = 0;
    std::filesystem::path currentFile;
    std::uint64_t bytesWritten = 0;
    std::uint64_t workDone = 0;
    std::uint64_t workTotal = 0;
};

struct BankGenerationOptions {
    // Worker threads that read and encode items; 0 takes one per core.
    unsigned workers = 0;
    // Requesting a stop ends the generation with BankGenerationCancelled; the bank at the
    // target path is then left as it was.
    std::stop_token stop;
    // Called on the generating thread before the first item and after each item.
    std::function<void(const BankProgress&)> progress;
};

}  // namespace cw::controller
