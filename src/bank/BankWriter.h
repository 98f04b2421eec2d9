#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/SpillBuffer.h"

namespace cw::bank {

// Writes a bank file: a table of named entries followed by their data (layout in
// BankFormat.h). Add every entry first, then write their data in any order; the table and
// the names go to disk with the first data, the final offsets and sizes with finish().
// Nothing is created on disk until the first writeEntry.
class BankWriter {
public:
    explicit BankWriter(std::filesystem::path path);
    // A writer still open completes the file as finish() does; a failure there cannot be
    // reported to anyone and is logged instead.
    ~BankWriter();
    BankWriter(const BankWriter&) = delete;
    BankWriter& operator=(const BankWriter&) = delete;

    // Adds an entry and returns its index (0, 1, 2, ... in call order). An entry added after
    // the first writeEntry does not make it into the file's table. Throws
    // std::invalid_argument for a name with a zero byte.
    std::size_t addEntry(std::string_view name);

    // Writes one entry's data. Writing an entry again leaves both copies in the file and the
    // table pointing at the later one. Throws base::FileError "Error writing file: " + path
    // when the file cannot be created or written, std::out_of_range for an index that is not
    // in the file's table, std::logic_error after finish().
    void writeEntry(std::size_t index, const void* bytes, std::size_t size);
    void writeEntry(std::size_t index, std::span<const std::uint8_t> bytes) {
        writeEntry(index, bytes.data(), bytes.size());
    }
    void writeEntry(std::size_t index, std::string_view bytes) {
        writeEntry(index, bytes.data(), bytes.size());
    }
    // The same for data that may lie in a temporary file; it is copied a piece at a time.
    void writeEntry(std::size_t index, const base::SpillBuffer& data);

    // Writes the final table and closes the file; without any data written it does nothing.
    // Throws base::FileError "Error writing file: " + path when the file could not be
    // completed, so a truncated bank is never reported as written.
    void finish();

    const std::filesystem::path& path() const { return path_; }

private:
    struct Record {
        std::uint64_t nameOffset = 0;
        std::uint64_t dataOffset = 0;
        std::uint64_t dataSize = 0;
    };

    // Opens the file when needed and points the entry at the current end.
    void startEntry(std::size_t index, std::uint64_t size);
    void open();
    // The records of the entries in the file's table, as stored.
    std::string tableBytes() const;
    void writeBytes(const void* bytes, std::size_t size);
    [[noreturn]] void throwWriteError() const;

    std::filesystem::path path_;
    std::vector<Record> records_;
    std::string names_;
    std::unique_ptr<std::ofstream> out_;
    std::size_t recordsOnDisk_ = 0;
    std::uint64_t position_ = 0;
    bool finished_ = false;
};

}  // namespace cw::bank
