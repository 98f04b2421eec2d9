#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cw::bank {

// Reads a bank file: checks its header, table and names when opened, then gives the entries
// and their data. A file that is not a well-formed bank throws std::runtime_error with a
// message that names the file and what is wrong with it.
class BankReader {
public:
    struct Entry {
        std::string name;
        std::uint64_t offset = 0;  // absolute position of the data; 0 for a folder
        std::uint64_t size = 0;

        bool isFolder() const { return offset == 0; }
        bool operator==(const Entry&) const = default;
    };

    // Throws std::runtime_error("Error reading file: " + path) when the file cannot be opened
    // and "Not a bank file: " + path + ": " + reason when its layout is broken.
    explicit BankReader(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<Entry>& entries() const { return entries_; }
    std::uint64_t fileSize() const { return fileSize_; }

    // The data of an entry, whole.
    std::vector<std::uint8_t> entryData(std::size_t index);
    // The data of an entry in pieces of at most 1 MiB, in order. Throws "Error reading file: "
    // + path when the file can no longer be read (it shrank since it was opened, say).
    void readEntry(std::size_t index,
                   const std::function<void(std::span<const std::uint8_t>)>& sink);

private:
    void readLayout();
    std::uint64_t readUint64(std::uint64_t offset);
    void readAt(std::uint64_t offset, void* bytes, std::size_t size);
    [[noreturn]] void fail(const std::string& reason) const;
    [[noreturn]] void throwReadError() const;

    std::filesystem::path path_;
    std::ifstream in_;
    std::uint64_t fileSize_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace cw::bank
