/*
 * Tests BankReader against files made by BankWriter and against bytes laid out by hand with
 * BankBytes. A bank is laid out as a 16-byte header, an 8-byte entry count, 24-byte records (name
 * offset, data offset, size), an 8-byte names size, the zero-terminated names, and then the data.
 * The data of n entries therefore starts at 32 + 24n plus the names size. The parameterised cases
 * check that each kind of broken layout is refused when the file is opened, with a message naming
 * the file and the problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "bank/BankBytes.h"
#include "bank/BankReader.h"
#include "bank/BankWriter.h"
#include "base/TemporaryFolder.h"

namespace cw::bank {
namespace {

namespace fs = std::filesystem;
using test::BankBytes;
using test::kBankHeader;
using Entry = BankReader::Entry;

// The largest 64-bit value, used to build sizes and sums that overflow.
constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

class BankReaderTest : public ::testing::Test {
protected:
    fs::path write(const std::string& bytes) {
        // Each call gets a new numbered file, so cases never overwrite one another.
        const fs::path path = folder_.path() / ("bank" + std::to_string(++count_) + ".bank");
        cw::testing::writeFile(path, bytes);
        return path;
    }

    cw::testing::TemporaryFolder folder_;
    int count_ = 0;
};

TEST_F(BankReaderTest, ReadsWhatTheWriterWrote) {
    const fs::path path = folder_.path() / "round.bank";
    {
        BankWriter writer(path);
        writer.addEntry("index.json");
        writer.addEntry("samples");
        writer.addEntry("samples/Kicks");
        writer.addEntry("samples/Kicks/k1.flac");
        writer.addEntry("empty.lfo");
        writer.writeEntry(0, std::string_view("{}\n"));
        writer.writeEntry(3, std::string_view("fLaC...."));
        writer.writeEntry(4, std::string_view());
        writer.finish();
    }
    BankReader reader(path);
    // The names with their zero bytes take 11, 8, 14, 22 and 10 bytes, so the data starts at 32 +
    // 120 + 65 = 217.
    const std::uint64_t data = 32 + 5 * 24 + 11 + 8 + 14 + 22 + 10;
    EXPECT_EQ(reader.entries(), (std::vector<Entry>{{"index.json", data, 3},
                                                    {"samples", 0, 0},
                                                    {"samples/Kicks", 0, 0},
                                                    {"samples/Kicks/k1.flac", data + 3, 8},
                                                    {"empty.lfo", data + 11, 0}}));
    // Entry 1 has offset and size 0 and is a folder. Entry 4 also has size 0 but has an offset and
    // is not, so an empty size alone does not make a folder.
    EXPECT_TRUE(reader.entries()[1].isFolder());
    EXPECT_FALSE(reader.entries()[4].isFolder());
    EXPECT_EQ(reader.entryData(3),
              (std::vector<std::uint8_t>{'f', 'L', 'a', 'C', '.', '.', '.', '.'}));
    EXPECT_TRUE(reader.entryData(1).empty());
    EXPECT_TRUE(reader.entryData(4).empty());
    // Index 5 is one past the last entry.
    EXPECT_THROW(reader.entryData(5), std::out_of_range);
}

TEST_F(BankReaderTest, LargeEntriesArriveInPiecesInOrder) {
    const fs::path path = folder_.path() / "large.bank";
    std::string data(3 * (1 << 20) + 17, '\0');
    // The i / 1000 term stops the pattern from repeating every 256 bytes, so pieces joined in the
    // wrong order would not match.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + i / 1000);
    {
        BankWriter writer(path);
        writer.addEntry("big");
        writer.writeEntry(0, data);
    }
    BankReader reader(path);
    std::string joined;
    int pieces = 0;
    reader.readEntry(0, [&](std::span<const std::uint8_t> piece) {
        joined.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        ++pieces;
    });
    // The 3 MiB plus 17 bytes arrive as exactly four pieces, handed over in file order.
    EXPECT_EQ(pieces, 4);
    EXPECT_EQ(joined, data);
}

TEST_F(BankReaderTest, AFileThatShrankAfterOpeningFailsToRead) {
    const std::string bank = BankBytes()
                                 .text(kBankHeader)
                                 .u64(1)
                                 .record(0, 58, 4)
                                 .u64(2)
                                 .text(std::string_view("a\0", 2))
                                 .text("data")
                                 .str();
    const fs::path path = write(bank);
    BankReader reader(path);
    // The file was 62 bytes and passed every check when it was opened. Cut to 59, it holds only
    // one byte of the data, so the failure can only appear when entryData reads.
    fs::resize_file(path, 59);
    try {
        reader.entryData(0);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error reading file: " + path.string());
    }
}

TEST_F(BankReaderTest, FilesThatCannotBeOpenedAreReadErrors) {
    // A missing file and a folder both fail to open and give the same read error.
    for (const fs::path& path : {folder_.path() / "missing.bank", folder_.path()}) {
        try {
            BankReader reader(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Error reading file: " + path.string());
        }
    }
}

struct BrokenBank {
    const char* name;
    std::string bytes;
    std::string reason;
};

// A bank of one entry "a" (names block at 56, data from 58) with the given record.
std::string oneEntry(std::uint64_t nameOffset, std::uint64_t offset, std::uint64_t size,
                     std::uint64_t namesSize = 2,
                     std::string_view names = std::string_view("a\0", 2)) {
    return BankBytes()
        .text(kBankHeader)
        .u64(1)
        .record(nameOffset, offset, size)
        .u64(namesSize)
        .text(names)
        .text("data")
        .str();
}

class BankReaderErrors : public BankReaderTest, public ::testing::WithParamInterface<BrokenBank> {};

TEST_P(BankReaderErrors, NameTheFileAndTheProblem) {
    const fs::path path = write(GetParam().bytes);
    try {
        BankReader reader(path);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Not a bank file: " + path.string() + ": " + GetParam().reason);
    }
}

// In oneEntry cases the file ends at 62. NameOutside points at offset 2, which equals the names
// size. DataInTable starts at 57, inside the names. DataPastEnd ends at 63, OffsetPastEnd starts
// at 63 with no bytes, and SizeWraps adds kHuge to 58, which wraps around. HugeCount times 24
// exceeds 64 bits, yet it must still count as too long. NoNamesSize lacks the 8-byte names size
// after an empty table. HeaderOnly shows that 16 bytes are still too short.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankReaderErrors,
    ::testing::Values(
        BrokenBank{"Empty", "", "the file is too short for a bank header"},
        BrokenBank{"HeaderOnly", kBankHeader, "the file is too short for a bank header"},
        BrokenBank{"NotABank", std::string(64, 'x'), "the bank signature is missing"},
        BrokenBank{"PngFile", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'),
                   "the bank signature is missing"},
        BrokenBank{"OtherTag",
                   BankBytes().text(kBankHeader.substr(0, 8)).text("Bank0002").u64(0).u64(0).str(),
                   "unknown format tag 'Bank0002'"},
        BrokenBank{"NoNamesSize", BankBytes().text(kBankHeader).u64(0).str(),
                   "the table of 0 entries runs past the end of the file"},
        BrokenBank{"TableTooLong",
                   BankBytes().text(kBankHeader).u64(2).record(0, 0, 0).u64(0).str(),
                   "the table of 2 entries runs past the end of the file"},
        BrokenBank{"HugeCount", BankBytes().text(kBankHeader).u64(kHuge / 24 + 2).u64(0).str(),
                   "the table of 768614336404564652 entries runs past the end of the file"},
        BrokenBank{"NamesTooLong", oneEntry(0, 0, 0, 100),
                   "the names block runs past the end of the file"},
        BrokenBank{"NamesHuge", oneEntry(0, 0, 0, kHuge),
                   "the names block runs past the end of the file"},
        BrokenBank{"NameOutside", oneEntry(2, 0, 0),
                   "the name of entry 0 lies outside the names block"},
        BrokenBank{"NameUnterminated", oneEntry(0, 0, 0, 2, "ab"),
                   "the name of entry 0 is not terminated"},
        BrokenBank{"SizeWithoutPosition", oneEntry(0, 0, 4),
                   "the data of entry 0 ('a') has no position"},
        BrokenBank{"DataInTable", oneEntry(0, 57, 1),
                   "the data of entry 0 ('a') overlaps the table"},
        BrokenBank{"DataPastEnd", oneEntry(0, 58, 5),
                   "the data of entry 0 ('a') runs past the end of the file"},
        BrokenBank{"OffsetPastEnd", oneEntry(0, 63, 0),
                   "the data of entry 0 ('a') runs past the end of the file"},
        BrokenBank{"SizeWraps", oneEntry(0, 58, kHuge),
                   "the data of entry 0 ('a') runs past the end of the file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankReaderTest, AcceptsEmptyEntriesAtTheEndOfTheFile) {
    // Offset 62 with size 0 sits exactly at the end of the file, and 58 + 4 also ends exactly
    // there; both are accepted.
    EXPECT_EQ(BankReader(write(oneEntry(0, 62, 0))).entries(), (std::vector<Entry>{{"a", 62, 0}}));
    EXPECT_EQ(BankReader(write(oneEntry(0, 58, 4))).entries(), (std::vector<Entry>{{"a", 58, 4}}));
}

}  // namespace
}  // namespace cw::bank
