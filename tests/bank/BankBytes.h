#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw::bank::test {

// The 16 bytes every bank starts with: signature and format tag.
inline const std::string kBankHeader("\x89vQx\r\n\x1a\nBank0001", 16);

// Appends the pieces of a bank file, for building well-formed and broken banks by hand.
class BankBytes {
public:
    BankBytes& text(std::string_view s) {
        bytes_ += s;
        return *this;
    }
    BankBytes& u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes_ += char(v >> (8 * i));
        return *this;
    }
    // One table record.
    BankBytes& record(std::uint64_t nameOffset, std::uint64_t dataOffset, std::uint64_t size) {
        return u64(nameOffset).u64(dataOffset).u64(size);
    }
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

// A whole bank laid out by hand, whatever its names: (name, data) in table order, no data
// for a folder entry.
using BankEntrySpec = std::pair<std::string, std::optional<std::string>>;
inline std::string bankOf(const std::vector<BankEntrySpec>& entries) {
    std::string names;
    std::string data;
    for (const auto& entry : entries) names += entry.first + '\0';
    const std::uint64_t dataStart = 32 + 24 * entries.size() + names.size();
    BankBytes bank;
    bank.text(kBankHeader).u64(entries.size());
    std::uint64_t nameOffset = 0;
    for (const auto& entry : entries) {
        if (entry.second) {
            bank.record(nameOffset, dataStart + data.size(), entry.second->size());
            data += *entry.second;
        } else {
            bank.record(nameOffset, 0, 0);
        }
        nameOffset += entry.first.size() + 1;
    }
    return bank.u64(names.size()).text(names).text(data).str();
}

}  // namespace cw::bank::test
