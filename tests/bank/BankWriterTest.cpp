/*
 * Tests BankWriter's byte layout and its rules. Entries are named first with addEntry, which
 * returns their index. writeEntry then appends data after the names block, and finish, or the
 * destructor, completes the table. Expected bytes are built with BankBytes or checked through
 * BankReader, and write failures are checked as FileError values naming the path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "bank/BankBytes.h"
#include "bank/BankReader.h"
#include "bank/BankWriter.h"
#include "base/FileError.h"
#include "base/TemporaryFolder.h"

namespace cw::bank {
namespace {

namespace fs = std::filesystem;
using test::BankBytes;
using test::kBankHeader;

class BankWriterTest : public ::testing::Test {
protected:
    fs::path bankPath() const { return folder_.path() / "out.bank"; }
    std::string written() const { return cw::testing::readFile(bankPath()); }

    cw::testing::TemporaryFolder folder_;
};

TEST_F(BankWriterTest, WithoutDataNoFileIsCreated) {
    {
        BankWriter writer(bankPath());
        writer.addEntry("index.json");
        writer.addEntry("samples");
        writer.finish();
    }
    // Nothing was written, and the file is created only by the first writeEntry, so no file
    // exists.
    EXPECT_FALSE(fs::exists(bankPath()));
}

TEST_F(BankWriterTest, NamesBlockHoldsEveryNameWithAZeroByte) {
    BankWriter writer(bankPath());
    EXPECT_EQ(writer.addEntry("a"), 0u);
    EXPECT_EQ(writer.addEntry("b/c"), 1u);
    writer.writeEntry(1, std::string_view("xyz"));
    writer.finish();

    const std::string expected = BankBytes()
                                     .text(kBankHeader)
                                     .u64(2)
                                     .record(0, 0, 0)
                                     .record(2, 86, 3)  // 32 + 48 + 6
                                     .u64(6)
                                     .text(std::string_view("a\0b/c\0", 6))
                                     .text("xyz")
                                     .str();
    EXPECT_EQ(written(), expected);
}

TEST_F(BankWriterTest, DataFollowsTheNamesBlock) {
    BankWriter writer(bankPath());
    writer.addEntry("index.json");
    writer.writeEntry(0, std::string_view("12345"));
    writer.finish();

    const std::string bytes = written();
    // 32 + 24 + 11 for "index.json" and its zero byte puts the data at 67, and the five data bytes
    // bring the size to 72.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(BankReader(bankPath()).entries(),
              (std::vector<BankReader::Entry>{{"index.json", 67, 5}}));
    EXPECT_EQ(bytes.substr(67), "12345");
}

TEST_F(BankWriterTest, AFileThatIsThereAlreadyIsReplacedWhole) {
    const std::string fresh = [&] {
        BankWriter writer(folder_.path() / "fresh.bank");
        writer.addEntry("index.json");
        writer.writeEntry(0, std::string_view("12345"));
        writer.finish();
        return cw::testing::readFile(folder_.path() / "fresh.bank");
    }();
    // Both an empty file and one much longer than the bank must end up identical to a fresh bank,
    // so none of the old contents survive.
    for (const std::string& before : {std::string(), std::string(1000, 'o')}) {
        cw::testing::writeFile(bankPath(), before);
        BankWriter writer(bankPath());
        writer.addEntry("index.json");
        writer.writeEntry(0, std::string_view("12345"));
        writer.finish();
        EXPECT_EQ(written(), fresh) << "over " << before.size() << " bytes";
    }
}

TEST_F(BankWriterTest, EntriesAddedAfterTheFirstDataAreNotInTheTable) {
    BankWriter writer(bankPath());
    writer.addEntry("a");
    writer.writeEntry(0, std::string_view("1"));
    const std::size_t late = writer.addEntry("late");
    // The late entry got index 1, but the table was fixed when the first data was written, so
    // writing to it is out of range.
    EXPECT_THROW(writer.writeEntry(late, std::string_view("2")), std::out_of_range);
    writer.finish();

    EXPECT_EQ(BankReader(bankPath()).entries(), (std::vector<BankReader::Entry>{{"a", 58, 1}}));
}

TEST_F(BankWriterTest, WritingAnEntryTwiceKeepsBothCopiesAndPointsAtTheLater) {
    BankWriter writer(bankPath());
    writer.addEntry("a");
    writer.addEntry("b");
    writer.writeEntry(0, std::string_view("first"));
    writer.writeEntry(1, std::string_view("B"));
    writer.writeEntry(0, std::string_view("second"));
    writer.finish();

    BankReader reader(bankPath());
    // 16 + 8 for the header and count, 48 for two records, 8 for the names size, and 4 for "a" and
    // "b" with their zero bytes.
    const std::uint64_t dataStart = 24 + 48 + 8 + 4;
    // The second write of "a" lands after "B", at dataStart + 6, and is six bytes long; the first
    // copy stays in the file but nothing refers to it.
    EXPECT_EQ(reader.entries()[0], (BankReader::Entry{"a", dataStart + 6, 6}));
    EXPECT_EQ(reader.entries()[1], (BankReader::Entry{"b", dataStart + 5, 1}));
    EXPECT_EQ(written().substr(dataStart), "firstBsecond");
}

TEST_F(BankWriterTest, DestroyingAnOpenWriterCompletesTheTable) {
    {
        BankWriter writer(bankPath());
        writer.addEntry("a");
        writer.writeEntry(0, std::string_view("data"));
    }
    // 58 is 32 + 24 + 2 for the single name.
    EXPECT_EQ(BankReader(bankPath()).entries(), (std::vector<BankReader::Entry>{{"a", 58, 4}}));
}

TEST_F(BankWriterTest, AFinishedWriterRefusesMoreData) {
    BankWriter writer(bankPath());
    writer.addEntry("a");
    writer.writeEntry(0, std::string_view("data"));
    writer.finish();
    writer.finish();  // nothing left to do
    // After finish, writing more data is a logic error, and the bank keeps its one entry.
    EXPECT_THROW(writer.writeEntry(0, std::string_view("again")), std::logic_error);
    EXPECT_EQ(BankReader(bankPath()).entries().size(), 1u);
}

TEST_F(BankWriterTest, NamesWithZeroBytesAreRefused) {
    BankWriter writer(bankPath());
    // A zero byte would end the name early in the names block.
    EXPECT_THROW(writer.addEntry(std::string_view("a\0b", 3)), std::invalid_argument);
}

// A write failure is a FileError for the path, with the message naming it as it is and the
// system's reason after it.
void expectWriteError(const std::function<void()>& action, const fs::path& path) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const base::FileError& e) {
        EXPECT_EQ(e.operation(), base::FileOperation::Write);
        EXPECT_EQ(e.path(), path);
        EXPECT_FALSE(e.cause().empty());
        EXPECT_EQ(std::string(e.what()), "Error writing file: " + path.string() + " (" + e.cause() + ")");
    }
}

TEST_F(BankWriterTest, AFileThatCannotBeCreatedThrowsWithItsPath) {
    // The parent folder does not exist, so the file cannot be created when the first data arrives.
    const fs::path path = folder_.path() / "missing\\folder" / "out.bank";
    BankWriter writer(path);
    writer.addEntry("a");
    expectWriteError([&] { writer.writeEntry(0, std::string_view("x")); }, path);
    EXPECT_FALSE(fs::exists(folder_.path() / "missing\\folder"));
    // finish does not throw after a failed open.
    writer.finish();  // nothing was opened
}

TEST_F(BankWriterTest, AFullDiskIsNeverReportedAsSuccess) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Small writes stay in the stream's buffer, so the failure shows when finish flushes.
    BankWriter small("/dev/full");
    small.addEntry("a");
    small.writeEntry(0, std::string_view("12345"));
    expectWriteError([&] { small.finish(); }, "/dev/full");

    // A 1 MiB entry is expected to fail inside writeEntry itself, before finish is reached.
    BankWriter large("/dev/full");
    large.addEntry("a");
    const std::string data(1 << 20, 'x');
    expectWriteError([&] { large.writeEntry(0, data); }, "/dev/full");
}

}  // namespace
}  // namespace cw::bank
