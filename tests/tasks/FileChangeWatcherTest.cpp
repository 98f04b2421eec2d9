/*
 * Tests FileChangeWatcher, which keeps watched paths with callbacks. On each poll it compares
 * every path's last write time with the one seen before and calls that path's callbacks once per
 * change. A missing file has a write time of 0, so a file appearing or vanishing counts as a
 * change. watch returns a connection. Cutting it drops that callback, and a path with no callbacks
 * left is no longer watched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "base/TemporaryFolder.h"
#include "tasks/FileChangeWatcher.h"

namespace fs = std::filesystem;
using cw::tasks::FileChangeWatcher;

namespace {

class FileChangeWatcherTest : public testing::Test {
protected:
    void write(const char* text) { cw::testing::writeFile(file, text); }
    // Moving the time 5 seconds on makes the change visible whatever the file system's time
    // resolution.
    void moveTimeForward() {
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    }

    cw::testing::TemporaryFolder folder;
    // folder is declared first, so its path is valid here.
    const fs::path file = folder.path() / "watched.txt";
};

}  // namespace

TEST_F(FileChangeWatcherTest, NotifiesOncePerChangeOfTheWriteTime) {
    write("a");
    FileChangeWatcher watcher;
    std::vector<fs::path> notified;
    watcher.watch(file, [&](const fs::path& p) { notified.push_back(p); });
    // A poll with no change since watch notifies nothing, so watch must record the current time at
    // once.
    watcher.poll();
    EXPECT_TRUE(notified.empty());
    moveTimeForward();
    watcher.poll();
    // The second poll sees the same time again and stays quiet.
    watcher.poll();
    EXPECT_EQ(notified, std::vector<fs::path>{file});
}

TEST_F(FileChangeWatcherTest, AppearingAndVanishingFilesNotify) {
    FileChangeWatcher watcher;
    // lastWriteTime gives 0 for a file that does not exist yet.
    EXPECT_EQ(FileChangeWatcher::lastWriteTime(file), 0);
    int notified = 0;
    // The watch starts while the file is missing, with a time of 0.
    watcher.watch(file, [&](const fs::path&) { ++notified; });
    write("a");
    watcher.poll();
    EXPECT_EQ(notified, 1);
    fs::remove(file);
    watcher.poll();
    EXPECT_EQ(notified, 2);
}

TEST_F(FileChangeWatcherTest, CutWatchesAreForgotten) {
    write("a");
    FileChangeWatcher watcher;
    int first = 0;
    int second = 0;
    auto connection = watcher.watch(file, [&](const fs::path&) { ++first; });
    watcher.watch(file, [&](const fs::path&) { ++second; });
    // Two callbacks on one path share a single entry.
    EXPECT_EQ(watcher.watchedPathCount(), 1u);
    connection.disconnect();
    moveTimeForward();
    watcher.poll();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    FileChangeWatcher single;
    single.watch(file, [](const fs::path&) {}).disconnect();
    single.poll();
    // Checked after poll: by then the path with no callbacks left is gone.
    EXPECT_EQ(single.watchedPathCount(), 0u);
}
