/*
 * Exercises SampleLoader, which decodes a sample from a path, in-memory bytes, an owned stream or
 * a lent stream, and records a status, a message and the decoded buffer. The tests cover which
 * source wins, the exact failure messages, moving the buffer out, and how the wavetable frame size
 * is found. The shared LoaderMessageTest body is defined here, so every reader's table of refused
 * files runs in both full and header-only mode.
 */
#include "audio/SampleLoader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
using tasks::TaskStatus;

// Mono 16-bit at 8000 Hz with two samples, 0x4000 and 0xC000, which give 0.5 and -0.5.
Bytes smallWav() {
    return wavFile(wavFormat(1, 1, 8000, 16), ByteWriter().u16(0x4000).u16(0xC000).result());
}

// Frame 1 holds 0xC000, which is -16384 as a signed value, and -16384 / 32768 is -0.5.
void expectSmallWav(const SampleLoader& loader) {
    ASSERT_EQ(loader.status(), TaskStatus::Done) << messageOf(loader);
    EXPECT_EQ(loader.buffer().frames(), 2);
    EXPECT_EQ(loader.buffer().sampleAt(0, 1), -0.5f);
}

// Copies the bytes into a std::string so an istringstream can serve them.
std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A header-only read (what adding a file runs) refuses exactly what a full decode refuses.
TEST_P(LoaderMessageTest, FailsWithMessage) {
    // The same refusal and the same message are required with infoOnly off and on.
    for (const bool infoOnly : {false, true}) {
        const auto loader = loadBytes(GetParam().file, infoOnly);
        EXPECT_EQ(loader->status(), TaskStatus::Failed) << "infoOnly " << infoOnly;
        EXPECT_EQ(messageOf(*loader), GetParam().message) << "infoOnly " << infoOnly;
    }
}

TEST(SampleLoaderTest, ReadsFromEachKindOfSource) {
    TestFolder folder;
    SampleLoader fromPath(folder.write("a.wav", smallWav()));
    fromPath.runToCompletion();
    expectSmallWav(fromPath);

    expectSmallWav(*loadBytes(smallWav()));

    // The loader takes ownership of this stream through the unique_ptr.
    SampleLoader owned{std::filesystem::path()};
    owned.setOwnedStream(std::make_unique<std::istringstream>(asString(smallWav())));
    owned.runToCompletion();
    expectSmallWav(owned);

    // The lent stream is declared before the loader and outlives its run; the loader only borrows
    // it.
    std::istringstream lent(asString(smallWav()));
    SampleLoader borrowing{std::filesystem::path()};
    borrowing.setLentStream(lent);
    borrowing.runToCompletion();
    expectSmallWav(borrowing);
}

// The garbage bytes are ignored: a non-empty path is read in preference to setData.
TEST(SampleLoaderTest, PathComesBeforeOtherSources) {
    TestFolder folder;
    SampleLoader loader(folder.write("a.wav", smallWav()));
    loader.setData(ByteWriter().text("garbage").result());
    loader.runToCompletion();
    expectSmallWav(loader);
}

TEST(SampleLoaderTest, FailsWithoutSource) {
    SampleLoader loader{std::filesystem::path()};
    loader.runToCompletion();
    EXPECT_EQ(loader.status(), TaskStatus::Failed);
    EXPECT_EQ(messageOf(loader), "No data available-");
}

// The message carries the path and the system error number and text, both for a missing file and
// for a folder.
TEST(SampleLoaderTest, ReportsFilesThatCannotBeRead) {
    TestFolder folder;
    const auto missing = folder / "missing.wav";
    SampleLoader loader(missing);
    loader.runToCompletion();
    EXPECT_EQ(loader.status(), TaskStatus::Failed);
    EXPECT_EQ(messageOf(loader),
              "Error reading file '" + missing.string() + "': [2] No such file or directory.");

    SampleLoader folderLoader(folder.path());
    folderLoader.runToCompletion();
    EXPECT_EQ(folderLoader.status(), TaskStatus::Failed);
    EXPECT_EQ(messageOf(folderLoader),
              "Error reading file '" + folder.path().string() + "': [21] Is a directory.");
}

// Zero bytes reach the format check and fail there, not as a read error.
TEST(SampleLoaderTest, EmptyFileIsUnrecognized) {
    TestFolder folder;
    SampleLoader loader(folder.write("empty.wav", {}));
    loader.runToCompletion();
    EXPECT_EQ(loader.status(), TaskStatus::Failed);
    EXPECT_EQ(messageOf(loader), "Unrecognized sample format.");
}

// takeBuffer moves the decoded buffer out and leaves the loader holding a zero-frame one.
TEST(SampleLoaderTest, TakeBufferLeavesAnEmptyOne) {
    auto loader = loadBytes(smallWav());
    const SampleBuffer taken = loader->takeBuffer();
    EXPECT_EQ(taken.frames(), 2);
    EXPECT_EQ(loader->buffer().frames(), 0);
}

// 524288 mono frames, 256 cycles of 2048, give 2048, while the same length in stereo gives 0. A
// clm chunk beginning with "<!>" sets the size from the number after it, spaces and sign allowed.
// "<!>0" falls back to 2048 on a long mono file. Without the marker, or on a short file, the
// answer is 0.
TEST(SampleLoaderTest, WavetableFrameSize) {
    const Bytes silentMono(524288 * 2, 0);
    struct Case {
        const char* name;
        Bytes file;
        std::int32_t frameSize;
    };
    auto withColumns = [](const Bytes& data, std::uint16_t channels, const std::string& text) {
        return ChunkWriter()
            .chunk("fmt ", wavFormat(1, channels, 44100, 16))
            .chunk("clm ", ByteWriter().text(text).result())
            .chunk("data", data)
            .container("WAVE");
    };
    const Case cases[] = {
        {"MonoOf524288Frames", wavFile(wavFormat(1, 1, 44100, 16), silentMono), 2048},
        {"StereoOf524288Frames", wavFile(wavFormat(1, 2, 44100, 16), silentMono), 0},
        {"ColumnsChunk", withColumns(silentMono, 1, "<!>1024 "), 1024},
        {"ColumnsChunkWithSpacesAndSign", withColumns({0, 0}, 1, "<!>  +64"), 64},
        {"ColumnsChunkWithZero", withColumns(silentMono, 1, "<!>0"), 2048},
        {"ColumnsChunkWithoutMarker", withColumns({0, 0}, 1, "1024"), 0},
        {"ShortMono", smallWav(), 0},
    };
    // A header-only read answers as a full decode does.
    for (const Case& c : cases) {
        // Header-only reads must report the same frame size as full decodes.
        for (const bool infoOnly : {false, true}) {
            const auto loader = loadBytes(c.file, infoOnly);
            ASSERT_EQ(loader->status(), TaskStatus::Done) << c.name;
            EXPECT_EQ(loader->wavetableFrameSize(), c.frameSize) << c.name << " " << infoOnly;
        }
    }
}

}  // namespace
}  // namespace cw::audio
