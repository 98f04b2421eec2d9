/*
 * Opens a bank file, measures it and checks its whole layout up front in readLayout, so that
 * afterwards every entry in entries_ points inside the file. All reads go through readAt, which
 * seeks and reads exactly the bytes asked or throws. Entry data is then handed out in pieces by
 * readEntry, which entryData collects into one vector.
 */
#include "bank/BankReader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "bank/BankFormat.h"

namespace cw::bank {

namespace {

constexpr std::size_t kPieceSize = 1 << 20;

}  // namespace

BankReader::BankReader(const std::filesystem::path& path) : path_(path) {
    in_.open(path_, std::ios::binary);
    std::error_code error;
    // A directory is refused as unreadable, like a file that cannot be opened.
    if (!in_ || std::filesystem::is_directory(path_, error)) throwReadError();
    in_.seekg(0, std::ios::end);
    const std::streamoff size = in_.tellg();
    if (size < 0) throwReadError();
    fileSize_ = std::uint64_t(size);
    readLayout();
}

void BankReader::readLayout() {
    using namespace format;
    // 24 bytes cover the header and the count, so the 16 header bytes read next are all in the
    // file.
    if (fileSize_ < kTableOffset) fail("the file is too short for a bank header");
    std::uint8_t header[kHeader.size()];
    readAt(0, header, sizeof header);
    if (!std::equal(kHeader.begin(), kHeader.begin() + kSignatureSize, header)) {
        fail("the bank signature is missing");
    }
    if (!std::equal(kHeader.begin() + kSignatureSize, kHeader.end(), header + kSignatureSize)) {
        fail("unknown format tag '" +
             std::string(reinterpret_cast<const char*>(header + kSignatureSize), 8) + "'");
    }

    const std::uint64_t count = readUint64(kCountOffset);
    // The bound is found by division so a huge count cannot overflow count * 24: a 100-byte file
    // leaves room for (100 - 24 - 8) / 24 = 2 records plus the names size.
    if (fileSize_ < kTableOffset + 8 || count > (fileSize_ - kTableOffset - 8) / kRecordSize) {
        fail("the table of " + std::to_string(count) + " entries runs past the end of the file");
    }
    const std::uint64_t namesSizeOffset = kTableOffset + count * kRecordSize;
    const std::uint64_t namesSize = readUint64(namesSizeOffset);
    const std::uint64_t namesOffset = namesSizeOffset + 8;
    if (namesSize > fileSize_ - namesOffset) fail("the names block runs past the end of the file");
    const std::uint64_t dataStart = namesOffset + namesSize;

    std::string names(namesSize, '\0');
    readAt(namesOffset, names.data(), names.size());
    std::vector<std::uint8_t> table(count * kRecordSize);
    readAt(kTableOffset, table.data(), table.size());

    entries_.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* record = table.data() + i * kRecordSize;
        const auto field = [record](int n) { return loadUint64(record + 8 * n); };
        const std::uint64_t nameOffset = field(0);
        const std::string entry = "entry " + std::to_string(i);
        if (nameOffset >= namesSize) fail("the name of " + entry + " lies outside the names block");
        // The search cannot leave the names block, so a name without its zero byte fails here.
        const std::size_t nameEnd = names.find('\0', nameOffset);
        if (nameEnd == std::string::npos) fail("the name of " + entry + " is not terminated");
        Entry e{names.substr(nameOffset, nameEnd - nameOffset), field(1), field(2)};
        const std::string described = entry + " ('" + e.name + "')";
        if (e.offset == 0 && e.size != 0) fail("the data of " + described + " has no position");
        // Data may not start inside the header, table or names; offset 0 is kept for folders.
        if (e.offset != 0 && e.offset < dataStart) {
            fail("the data of " + described + " overlaps the table");
        }
        // Checked as size against the room left after offset, so offset plus size cannot overflow.
        if (e.offset > fileSize_ || e.size > fileSize_ - e.offset) {
            fail("the data of " + described + " runs past the end of the file");
        }
        entries_.push_back(std::move(e));
    }
}

std::vector<std::uint8_t> BankReader::entryData(std::size_t index) {
    std::vector<std::uint8_t> data;
    data.reserve(entries_.at(index).size);
    readEntry(index, [&data](std::span<const std::uint8_t> piece) {
        data.insert(data.end(), piece.begin(), piece.end());
    });
    return data;
}

void BankReader::readEntry(std::size_t index,
                           const std::function<void(std::span<const std::uint8_t>)>& sink) {
    const Entry& entry = entries_.at(index);
    // Sized to the entry when it is under 1 MiB; a 2.5 MiB entry goes out as pieces of 1, 1 and
    // 0.5 MiB, and an empty entry never calls the sink.
    std::vector<std::uint8_t> piece(std::min<std::uint64_t>(entry.size, kPieceSize));
    for (std::uint64_t done = 0; done < entry.size;) {
        const std::size_t size = std::min<std::uint64_t>(piece.size(), entry.size - done);
        readAt(entry.offset + done, piece.data(), size);
        sink(std::span(piece.data(), size));
        done += size;
    }
}

std::uint64_t BankReader::readUint64(std::uint64_t offset) {
    std::uint8_t bytes[8];
    readAt(offset, bytes, sizeof bytes);
    return format::loadUint64(bytes);
}

void BankReader::readAt(std::uint64_t offset, void* bytes, std::size_t size) {
    // Cleared so an earlier end-of-file or failure does not make this seek and read do nothing.
    in_.clear();
    in_.seekg(std::streamoff(offset));
    in_.read(static_cast<char*>(bytes), std::streamsize(size));
    // A read that returns fewer bytes than asked, as when the file shrank, counts as a read error.
    if (!in_ || std::size_t(in_.gcount()) != size) throwReadError();
}

void BankReader::fail(const std::string& reason) const {
    throw std::runtime_error("Not a bank file: " + path_.string() + ": " + reason);
}

void BankReader::throwReadError() const {
    throw std::runtime_error("Error reading file: " + path_.string());
}

}  // namespace cw::bank
