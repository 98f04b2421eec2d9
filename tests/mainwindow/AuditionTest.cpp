// Space and Escape in the main window play and stop a sample through a private sound server.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "audio/support/TestFolder.h"
#include "mainwindow/NoticeStrip.h"
#include "mainwindow/PlayButton.h"
#include "playback/support/SoundServer.h"
#include "ui/input/KeyCodes.h"

namespace {

using cw::mainwindow::NoticeStrip;
using cw::audio::testing::quoted;
using cw::audio::testing::runCommand;
using cw::playback::testing::MonitorRecording;
using cw::playback::testing::SoundServer;
namespace fs = std::filesystem;

// Recorded frames are counted at this rate, so kRate / 4 is a quarter second, 12000 frames.
constexpr int kRate = 48000;

class AuditionTest : public cw::mainwindow::testing::MainWindowHarness {
protected:
    // A sine of 440 Hz added to the bank; returns its item.
    std::shared_ptr<cw::model::ContentItem> addSine(const std::string& name, double seconds) {
        const fs::path path = filesFolder() / name;
        fs::create_directories(filesFolder());
        // sox writes a 16-bit, 44100 Hz sine of amplitude 0.5; a sox failure is reported, but the
        // path is still added.
        EXPECT_TRUE(runCommand("sox -V1 -n -r 44100 -b 16 " + quoted(path) + " synth " +
                               std::to_string(seconds) + " sine 440 vol 0.5"));
        controller->addPath(path);
        settle();
        // Finds the new item by its source path, since addPath returns none; gives nullptr if the
        // file was not added.
        for (const auto& item : model->items())
            if (item->srcPath() == path) return item;
        return nullptr;
    }
};

TEST_F(AuditionTest, SpacePlaysTheSelectedSampleAndEscapeStopsIt) {
    // The server must be running before anything plays, and `recording` must be ready before Space
    // is pressed so it covers the start.
    SoundServer server(kRate);
    ASSERT_TRUE(server.ready()) << server.log();
    const auto kick = addSine("kick.wav", 20.0);
    ASSERT_TRUE(kick);
    clickRow(kick);
    MonitorRecording recording(root.path() / "monitor.raw", kRate);
    ASSERT_TRUE(recording.waitUntilRecording(server));

    EXPECT_TRUE(shortcut(0, cw::ui::key::kSpace));
    ASSERT_TRUE(runUntil([&] { return main->player().playing() == kick->srcPath(); }));
    // Frames recorded so far mark where the sound should begin; waiting a quarter second beyond
    // that gives the stretch analysed below.
    const std::size_t started = recording.recordedFrames();
    ASSERT_TRUE(runUntil([&] { return recording.recordedFrames() > started + kRate / 4; }));
    EXPECT_TRUE(shortcut(0, cw::ui::key::kEscape));
    ASSERT_TRUE(runUntil([&] { return main->player().playing().empty(); }));
    const std::size_t stopped = recording.recordedFrames();
    // Half a second after the stop is enough to hold the silent quarter second checked at the end.
    ASSERT_TRUE(runUntil([&] { return recording.recordedFrames() > stopped + kRate / 2; }));
    const std::vector<float> samples = recording.finish();

    // A quarter second before the stop sounded at 440 Hz; the last quarter second is silent.
    int rising = 0;
    double sum = 0.0;
    const std::size_t from = started, to = started + kRate / 4;
    for (std::size_t i = from + 1; i < to; ++i) {
        rising += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
        sum += double(samples[i]) * samples[i];
    }
    // Upward zero crossings in a quarter second, times 4, give the frequency: 440 Hz gives about
    // 110 crossings.
    EXPECT_NEAR(rising * 4.0, 440.0, 12.0);
    // The RMS of a sine with amplitude 0.5 is 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(std::sqrt(sum / double(to - from)), 0.5 / std::sqrt(2.0), 0.05);
    // The last 12000 samples lie inside the half second after the stop and must stay near zero.
    for (auto i = samples.end() - kRate / 4; i != samples.end(); ++i) ASSERT_LT(std::abs(*i), 0.01f);
}

TEST_F(AuditionTest, SpaceAgainStopsAndAutoPlayFollowsTheArrowKeys) {
    SoundServer server(kRate);
    ASSERT_TRUE(server.ready()) << server.log();
    const auto first = addSine("a.wav", 20.0);
    const auto second = addSine("b.wav", 20.0);
    ASSERT_TRUE(first && second);
    clickRow(first);
    shortcut(0, cw::ui::key::kSpace);
    ASSERT_TRUE(runUntil([&] { return main->player().playing() == first->srcPath(); }));
    // Space while the same row plays stops it instead of restarting it.
    shortcut(0, cw::ui::key::kSpace);
    ASSERT_TRUE(runUntil([&] { return main->player().playing().empty(); }));

    // With Auto-play on, moving the selection with the arrow keys plays the newly selected row.
    choose(u"View", u"Auto-play");
    EXPECT_TRUE(menuItem(u"View", u"Auto-play")->checked());
    shortcut(0, cw::ui::key::kDown);
    ASSERT_TRUE(runUntil([&] { return main->player().playing() == second->srcPath(); }));
    shortcut(0, cw::ui::key::kUp);
    ASSERT_TRUE(runUntil([&] { return main->player().playing() == first->srcPath(); }));
    shortcut(0, cw::ui::key::kEscape);
    ASSERT_TRUE(runUntil([&] { return main->player().playing().empty(); }));
}

TEST_F(AuditionTest, WithoutASoundServerTheFirstAttemptSaysWhy) {
    ::setenv("PULSE_SERVER", ("unix:" + (root.path() / "no-server").string()).c_str(), 1);
    // PULSE_SERVER, set just above to a socket that does not exist, makes the first attempt to
    // play fail to connect.
    const auto kick = addSine("kick.wav", 0.2);
    ASSERT_TRUE(kick);
    clickRow(kick);
    std::vector<std::u16string> failures;
    main->auditionFailed.connect([&](const std::u16string& text) { failures.push_back(text); });
    shortcut(0, cw::ui::key::kSpace);
    ASSERT_TRUE(runUntil([&] { return !failures.empty(); }));
    ::unsetenv("PULSE_SERVER");
    // The failure text starts with a fixed phrase, followed by the reason.
    EXPECT_TRUE(failures[0].starts_with(u"No sound output available: "));
    EXPECT_TRUE(main->player().playing().empty());
    // The notice strip says it without stopping anything.
    const auto notice = main->noticeStrip()->notice(NoticeStrip::Topic::Audition);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), failures[0]);
    // The failure appears only in the notice strip; no message window is opened.
    EXPECT_EQ(window->messages().size(), 0u);
}

TEST_F(AuditionTest, ARowsPlayButtonPlaysItAndShowsWhichRowPlays) {
    SoundServer server(kRate);
    ASSERT_TRUE(server.ready()) << server.log();
    const auto first = addSine("a.wav", 20.0);
    const auto second = addSine("b.wav", 20.0);
    ASSERT_TRUE(first && second);
    const auto grid = main->grid();
    // A row's play button reports whether that row is the one now playing.
    const auto playing = [&](const auto& item) { return grid->playButtonOf(item)->playing(); };
    ASSERT_TRUE(grid->playButtonOf(first) && grid->playButtonOf(second));
    EXPECT_FALSE(playing(first) || playing(second));

    // Clicking a play button starts playback without changing the selection.
    click(*grid->playButtonOf(first));
    ASSERT_TRUE(runUntil([&] { return main->player().playing() == first->srcPath(); }));
    EXPECT_TRUE(playing(first));
    EXPECT_FALSE(playing(second));
    // The click plays without selecting the row.
    EXPECT_TRUE(grid->selectedItems().empty());

    // Clicking another row's button switches playback to it and clears the first button's playing
    // state.
    click(*grid->playButtonOf(second));
    ASSERT_TRUE(runUntil([&] { return main->player().playing() == second->srcPath(); }));
    EXPECT_FALSE(playing(first));
    EXPECT_TRUE(playing(second));

    // Its stop square stops it.
    click(*grid->playButtonOf(second));
    ASSERT_TRUE(runUntil([&] { return main->player().playing().empty(); }));
    EXPECT_FALSE(playing(first) || playing(second));
}

TEST_F(AuditionTest, AMissingSourceIsNamedInTheNoticeStrip) {
    SoundServer server(kRate);
    ASSERT_TRUE(server.ready()) << server.log();
    const auto kick = addSine("kick.wav", 0.5);
    ASSERT_TRUE(kick);
    clickRow(kick);
    // Removing the file after adding it means playback meets a missing source.
    fs::remove(kick->srcPath());
    shortcut(0, cw::ui::key::kSpace);
    ASSERT_TRUE(runUntil([&] { return bool(main->noticeStrip()->notice(NoticeStrip::Topic::Audition)); }));
    const std::u16string text = main->noticeStrip()->notice(NoticeStrip::Topic::Audition)->text();
    // The notice names the missing file.
    EXPECT_NE(text.find(u"kick.wav"), std::u16string::npos) << std::string(text.begin(), text.end());
    EXPECT_TRUE(main->player().playing().empty());
}

}  // namespace
