#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FileError.h"
#include "base/SpillBuffer.h"
#include "base/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using cw::base::SpillBuffer;

std::string contentOf(const SpillBuffer& buffer) {
    std::string content;
    buffer.forEachPiece([&](const std::uint8_t* bytes, std::size_t size) {
        content.append(reinterpret_cast<const char*>(bytes), size);
    });
    return content;
}

std::size_t filesIn(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Writes at the end and back over earlier bytes, the way an encoder completes a header last,
// with the memory limit crossed before, during or after those writes.
TEST(SpillBuffer, HoldsTheSameBytesInMemoryAndInItsFile) {
    cw::testing::TemporaryFolder folder;
    for (const std::size_t limit :
         {std::size_t(0), std::size_t(5), std::size_t(12), std::size_t(1000)}) {
        SpillBuffer buffer(folder / "out.bank", limit);
        buffer.write("0123456789", 10);
        buffer.seek(2);
        buffer.write("ab", 2);
        buffer.seek(8);
        buffer.write("XYZ", 3);  // overwrites two bytes and grows by one
        buffer.seek(buffer.size());
        buffer.write("tail", 4);
        EXPECT_EQ(contentOf(buffer), "01ab4567XYZtail") << "limit " << limit;
        EXPECT_EQ(buffer.size(), 15u);
        EXPECT_EQ(buffer.spilled(), limit < 15) << "limit " << limit;
        // The temporary file has no name in the folder.
        EXPECT_EQ(filesIn(folder.path()), 0u);
    }
}

TEST(SpillBuffer, ALongContentComesBackInPiecesInOrder) {
    cw::testing::TemporaryFolder folder;
    SpillBuffer buffer(folder / "out.bank", 1000);
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        buffer.write(piece.data(), piece.size());
        expected += piece;
    }
    EXPECT_TRUE(buffer.spilled());
    EXPECT_TRUE(contentOf(buffer) == expected);
    // Moving hands the file over.
    SpillBuffer moved = std::move(buffer);
    EXPECT_TRUE(contentOf(moved) == expected);
}

TEST(SpillBuffer, SeekBeyondTheEndIsRefused) {
    SpillBuffer buffer("out.bank", 100);
    buffer.write("abc", 3);
    EXPECT_THROW(buffer.seek(4), std::out_of_range);
}

TEST(SpillBuffer, AFolderThatCannotHoldTheFileFailsWithThePathGiven) {
    SpillBuffer buffer("/nonexistent-folder/out.bank", 2);
    try {
        buffer.write("abcdef", 6);
        FAIL() << "no error";
    } catch (const cw::base::FileError& error) {
        EXPECT_EQ(error.path(), fs::path("/nonexistent-folder/out.bank"));
        EXPECT_EQ(error.operation(), cw::base::FileOperation::Write);
    }
}

}  // namespace
