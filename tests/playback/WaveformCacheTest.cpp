/*
 * Tests WaveformCache against real files in a temporary folder. Each test writes source files,
 * calls request for them and pumps the UI loop until find returns an overview for each one. It
 * then checks the overview values and the decodedCount and storedCount counters. The store_ folder
 * keeps overviews between caches, so a new cache built on the same folder can reuse an entry when
 * the file's size and modification time still match. A broken or missing source still gets an
 * entry, which is an empty overview.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "playback/WaveformCache.h"
#include "tasks/UiLoop.h"
#include "tasks/UiThread.h"

namespace {

using namespace cw::audio::testing;
using cw::playback::WaveformCache;
using cw::playback::WaveformOverview;
using cw::tasks::test::runUiUntil;
namespace fs = std::filesystem;

// Builds a WAV of `frames` 16-bit samples that switch between level and -level every 50 frames. A
// level of 0 gives silence with the same byte size, which the store tests rely on.
Bytes squareWav(int frames, std::int16_t level) {
    ByteWriter samples;
    // Each signed sample is written as its uint16 bit pattern, so -level goes out in two's
    // complement.
    for (int i = 0; i < frames; ++i) samples.u16(std::uint16_t((i / 50) % 2 ? level : -level));
    return wavFile(wavFormat(1, 1, 44100, 16), samples.result());
}

class WaveformCacheTest : public ::testing::Test {
protected:
    // The UI thread queue is prepared before any cache exists, because every test later uses
    // runUiUntil or runPendingUiWork to see the cache's results.
    void SetUp() override { cw::tasks::prepareUiThreadQueue(); }

    // Requests every source and waits for all of them.
    void fill(WaveformCache& cache, const std::vector<fs::path>& sources) {
        // The wait below ends only when find gives a non-null result for every source, so broken
        // sources must also get an entry for it to finish.
        for (const auto& source : sources) cache.request(source);
        ASSERT_TRUE(runUiUntil([&] {
            return std::all_of(sources.begin(), sources.end(),
                               [&](const fs::path& source) { return cache.find(source) != nullptr; });
        }));
    }

    TestFolder folder_;
    // folder_ is declared before this member and so is initialised first, which means
    // folder_.path() is already valid here.
    fs::path store_ = folder_.path() / "store";
};

TEST_F(WaveformCacheTest, ReadsEachFileOnceAndBrokenOrMissingFilesShowNothing) {
    // The source is 20000 frames at level 8000. The overview scales to the file's peak, so its
    // first column maximum reads 127 whatever the level is.
    const Bytes square = squareWav(20000, 8000);
    const auto good = folder_.write("square.wav", square);
    // Only the first 30 bytes of the WAV are kept, so the file ends inside its opening chunks.
    const auto cutHeader = folder_.write("cut-header.wav", Bytes(square.begin(), square.begin() + 30));
    // Uses the sox command line to make a two-second 440 Hz sine FLAC, then keeps only its first
    // half so decoding runs out of data part way through.
    const auto cutData = folder_.write("cut-data.flac", [&] {
        EXPECT_TRUE(runCommand("sox -V1 -n -r 44100 -b 16 " + quoted(folder_.path() / "whole.flac") +
                               " synth 2 sine 440"));
        Bytes flac = readFileBytes(folder_.path() / "whole.flac");
        flac.resize(flac.size() / 2);
        return flac;
    }());
    // 5000 copies of one byte value, with no valid header at all.
    const auto junk = folder_.write("junk.wav", Bytes(5000, 0x41));
    const auto missing = folder_.path() / "missing.wav";
    WaveformCache cache(store_);
    std::vector<fs::path> arrived;
    // Records every ready signal, so the test can check that each source is announced exactly
    // once.
    cache.ready().connect([&](const fs::path& source) { arrived.push_back(source); });
    fill(cache, {good, cutHeader, cutData, junk, missing});

    EXPECT_EQ(cache.find(good)->maximum()[0], 127);
    // Each broken or missing source gets a non-null entry whose overview is empty.
    for (const auto& broken : {cutHeader, cutData, junk, missing}) {
        SCOPED_TRACE(broken.filename());
        EXPECT_TRUE(cache.find(broken)->empty());
    }
    // One ready signal arrives per source, the four failures included.
    EXPECT_EQ(arrived.size(), 5u);
    // runPendingUiWork then runs anything this request queued. No new ready signal and no new
    // decode show that a known source is left alone.
    cache.request(good);  // known: nothing more to do
    cw::tasks::test::runPendingUiWork();
    EXPECT_EQ(arrived.size(), 5u);
    // All five sources count as decodes, the failed ones included, and none was decoded twice.
    EXPECT_EQ(cache.decodedCount(), 5u);
}

TEST_F(WaveformCacheTest, AFileChangedWhileTheCacheRunsIsReadAgainWhenAskedFor) {
    const auto source = folder_.write("hit.wav", squareWav(20000, 8000));
    // The original time is kept so it can be moved forward after the rewrite.
    const auto modified = fs::last_write_time(source);
    WaveformCache cache(store_);
    fill(cache, {source});
    ASSERT_EQ(cache.find(source)->maximum()[0], 127);
    // The new content is silent and has the same size. Moving the time 5 seconds on makes the
    // change visible even where timestamps are coarse.
    writeFileBytes(source, squareWav(20000, 0));
    fs::last_write_time(source, modified + std::chrono::seconds(5));
    cache.request(source);
    // Right after request, find still gives the old overview for the changed file.
    EXPECT_EQ(cache.find(source)->maximum()[0], 127) << "the old overview shows until the new one";
    ASSERT_TRUE(runUiUntil([&] { return cache.find(source)->maximum()[0] == 0; }));
    // Two decodes: the first fill and the re-read after the change.
    EXPECT_EQ(cache.decodedCount(), 2u);
}

TEST_F(WaveformCacheTest, ARestartedCacheTakesStoredOverviewsOfUnchangedFiles) {
    const auto source = folder_.write("hit.wav", squareWav(20000, 8000));
    const auto modified = fs::last_write_time(source);
    // A copy of the first cache's overview, kept after that cache is destroyed.
    WaveformOverview first;
    {
        WaveformCache cache(store_);
        fill(cache, {source});
        first = *cache.find(source);
        EXPECT_EQ(cache.decodedCount(), 1u);
    }
    // Same size and time but silent: the store's overview shows that it was not read again.
    writeFileBytes(source, squareWav(20000, 0));
    // Restoring the old time makes both size and time match the stored entry, although the content
    // is now silence.
    fs::last_write_time(source, modified);
    {
        WaveformCache cache(store_);
        fill(cache, {source});
        // The stored overview of the loud file comes back, with no decode, which proves the file
        // was not read.
        EXPECT_EQ(*cache.find(source), first);
        EXPECT_EQ(cache.storedCount(), 1u);
        EXPECT_EQ(cache.decodedCount(), 0u);
    }
    // A new modification time is a new version of the file.
    fs::last_write_time(source, modified + std::chrono::seconds(5));
    WaveformCache cache(store_);
    fill(cache, {source});
    // Once the time is new, the file is decoded again and now reads as silence.
    EXPECT_EQ(cache.find(source)->maximum()[0], 0);
    EXPECT_EQ(cache.decodedCount(), 1u);
    // Only the first entry of the store folder is checked. It must stay under 1000 bytes, far less
    // than the 40000 bytes of sample data.
    EXPECT_LT(fs::file_size(*fs::directory_iterator(store_)), 1000u);
}

TEST_F(WaveformCacheTest, WavetablesShowTheirFirstCycle) {
    ByteWriter cycles;
    // Four cycles of 2048 floats. Only the first holds a square, 1024 samples at 0.5 then 1024 at
    // -0.5. The other three are a constant 1.0.
    for (int i = 0; i < 2048 * 4; ++i) cycles.f32(i < 2048 ? (i < 1024 ? 0.5f : -0.5f) : 1.0f);
    // The file is built chunk by chunk so that the extra clm chunk sits between fmt and data.
    const auto table = folder_.write("table.wav", ChunkWriter()
                                                      .chunk("fmt ", wavFormat(3, 1, 44100, 32))
                                                      .chunk("clm ", ByteWriter().text("<!>2048").result())
                                                      .chunk("data", cycles.result())
                                                      .container("WAVE"));
    WaveformCache cache(store_);
    fill(cache, {table});
    const WaveformOverview& overview = *cache.find(table);
    // 0.5 reads as 127 and -0.5 as -127. Had the later 1.0 samples been read, the peak would have
    // scaled 0.5 down to about 64.
    EXPECT_EQ(overview.maximum()[0], 127);
    EXPECT_EQ(overview.minimum()[WaveformOverview::kColumns - 1], -127);
}

// defaultFolder is expected to append Cratewright/waveforms to XDG_CACHE_HOME. The variable is
// overwritten for the check and unset afterwards, not restored.
TEST(WaveformCacheFolder, IsBelowTheUsersCacheFolder) {
    ::setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(WaveformCache::defaultFolder(), fs::path("/somewhere/cache/Cratewright/waveforms"));
    ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
