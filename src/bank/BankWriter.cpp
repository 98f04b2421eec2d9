#include "bank/BankWriter.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "bank/BankFormat.h"
#include "base/FileError.h"
#include "log/Log.h"

namespace cw::bank {

namespace {

using format::storeUint64;

std::array<std::uint8_t, 8> uint64Bytes(std::uint64_t value) {
    std::array<std::uint8_t, 8> bytes;
    storeUint64(bytes.data(), value);
    return bytes;
}

}  // namespace

BankWriter::BankWriter(std::filesystem::path path) : path_(std::move(path)) {}

BankWriter::~BankWriter() {
    if (!out_) return;
    try {
        finish();
    } catch (const std::exception& e) {
        log::logWarning(e.what());
    }
}

std::size_t BankWriter::addEntry(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("BankWriter: entry name contains a zero byte");
    }
    records_.push_back({names_.size(), 0, 0});
    names_.append(name);
    names_.push_back('\0');
    return records_.size() - 1;
}

void BankWriter::writeEntry(std::size_t index, const void* bytes, std::size_t size) {
    startEntry(index, size);
    writeBytes(bytes, size);
}

void BankWriter::writeEntry(std::size_t index, const base::SpillBuffer& data) {
    startEntry(index, data.size());
    data.forEachPiece(
        [&](const std::uint8_t* bytes, std::size_t size) { writeBytes(bytes, size); });
}

void BankWriter::startEntry(std::size_t index, std::uint64_t size) {
    if (finished_) throw std::logic_error("BankWriter: the bank is already finished");
    if (!out_) open();
    if (index >= recordsOnDisk_) {
        throw std::out_of_range("BankWriter: entry " + std::to_string(index) +
                                " is not in the bank's table");
    }
    records_[index].dataOffset = position_;
    records_[index].dataSize = size;
}

void BankWriter::finish() {
    if (!out_) return;
    finished_ = true;
    // Closed whatever happens below, so a failed finish is not retried on destruction.
    const std::unique_ptr<std::ofstream> out = std::move(out_);
    out->seekp(std::streamoff(format::kTableOffset));
    const std::string table = tableBytes();
    out->write(table.data(), std::streamsize(table.size()));
    out->close();
    if (out->fail()) throwWriteError();
}

void BankWriter::open() {
    // An empty regular file that is there already (a replacement's temporary file) is written
    // without truncating it. On ext4, a file truncated to nothing has its data sent to the disk
    // as it is closed, which held up the end of every bank by tens of milliseconds.
    std::error_code unknown;
    const bool emptyFile = std::filesystem::is_regular_file(path_, unknown) &&
                           std::filesystem::file_size(path_, unknown) == 0 && !unknown;
    const auto mode = std::ios::binary | std::ios::out | (emptyFile ? std::ios::in : std::ios::trunc);
    auto out = std::make_unique<std::ofstream>(path_, mode);
    if (!*out) throwWriteError();
    out_ = std::move(out);
    recordsOnDisk_ = records_.size();
    const auto count = uint64Bytes(recordsOnDisk_);
    const std::string table = tableBytes();
    const auto namesSize = uint64Bytes(names_.size());
    writeBytes(format::kHeader.data(), format::kHeader.size());
    writeBytes(count.data(), count.size());
    writeBytes(table.data(), table.size());
    writeBytes(namesSize.data(), namesSize.size());
    writeBytes(names_.data(), names_.size());
}

std::string BankWriter::tableBytes() const {
    std::string table(recordsOnDisk_ * format::kRecordSize, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(table.data());
    for (std::size_t i = 0; i < recordsOnDisk_; ++i, out += format::kRecordSize) {
        storeUint64(out, records_[i].nameOffset);
        storeUint64(out + 8, records_[i].dataOffset);
        storeUint64(out + 16, records_[i].dataSize);
    }
    return table;
}

void BankWriter::writeBytes(const void* bytes, std::size_t size) {
    out_->write(static_cast<const char*>(bytes), std::streamsize(size));
    // Stop at the first failure (a full disk, say) rather than encoding everything else first.
    if (!*out_) throwWriteError();
    position_ += size;
}

void BankWriter::throwWriteError() const {
    throw base::FileError::writeError(path_, std::strerror(errno));
}

}  // namespace cw::bank
