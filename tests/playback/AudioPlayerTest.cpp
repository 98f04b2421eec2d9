// Plays files through a PulseAudio daemon of the test's own and checks what reaches its sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/support/TestFolder.h"
#include "playback/AudioPlayer.h"
#include "playback/support/SoundServer.h"
#include "tasks/UiLoop.h"
#include "tasks/UiThread.h"

namespace {

using cw::audio::testing::quoted;
using cw::audio::testing::runCommand;
using cw::audio::testing::TestFolder;
using cw::playback::AudioPlayer;
using cw::playback::testing::MonitorRecording;
using cw::playback::testing::SoundServer;
using cw::tasks::test::runUiUntil;

constexpr int kSinkRate = 48000;
constexpr float kSilence = 0.01f;

struct Heard {
    double frequency = 0.0;  // from the median period between rising zero crossings
    double rms = 0.0;
    double seconds = 0.0;  // how long it sounded
};

// A loaded machine (a sanitizer build, other tests on both cores) can make the sound server
// underrun: it then plays a few milliseconds of silence in the middle of the sine. Pitch, level
// and length are therefore measured over whole periods of the sine and gaps are left out, so a
// dropout neither lowers the pitch nor lengthens the sound.
Heard analyse(const std::vector<float>& samples) {
    Heard heard;
    const auto loud = [](float x) { return std::abs(x) > kSilence; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    if (first >= last) return heard;
    const std::size_t begin = std::size_t(first - samples.begin());
    const std::size_t end = std::size_t(last - samples.begin());
    std::vector<double> crossings;  // positions of rising zero crossings, interpolated
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            crossings.push_back(double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
    if (crossings.size() < 3) {
        heard.seconds = double(end - begin) / kSinkRate;
        return heard;
    }
    std::vector<double> periods;
    for (std::size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    std::vector<double> sorted = periods;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    double sounding = 0.0;
    double sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (periods[i] > 1.5 * median) continue;  // a gap of silence inside this period
        sounding += periods[i];
        for (auto j = std::size_t(std::ceil(crossings[i])); j < std::size_t(crossings[i + 1]); ++j) {
            sum += double(samples[j]) * samples[j];
            ++counted;
        }
    }
    // The partial periods before the first and after the last crossing sound too.
    sounding += (crossings.front() - double(begin)) + (double(end) - crossings.back());
    heard.frequency = kSinkRate / median;
    heard.seconds = sounding / kSinkRate;
    heard.rms = counted ? std::sqrt(sum / double(counted)) : 0.0;
    return heard;
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { cw::tasks::prepareUiThreadQueue(); }

    // A sine of 440 Hz at half of full scale, made by sox.
    std::filesystem::path sine(const std::string& name, const std::string& format,
                               double seconds) {
        const auto path = folder_.path() / name;
        EXPECT_TRUE(runCommand("sox -V1 -n " + format + " " + quoted(path) + " synth " +
                               std::to_string(seconds) + " sine 440 vol 0.5"));
        return path;
    }

    TestFolder folder_;
};

TEST_F(AudioPlayerTest, PlaysWavAndFlacAtTheirPitchAndLevelOnTheSink) {
    SoundServer server(kSinkRate);
    ASSERT_TRUE(server.ready()) << server.log();
    struct Case {
        const char* name;
        const char* format;
    };
    const Case cases[] = {
        {"sine.wav", "-r 44100 -b 16 -c 1"},
        {"sine.flac", "-r 96000 -b 24 -c 2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto path = sine(test.name, test.format, 0.5);
        MonitorRecording recording(folder_.path() / "recorded.raw", kSinkRate);
        ASSERT_TRUE(recording.waitUntilRecording(server));
        AudioPlayer player;
        std::vector<std::filesystem::path> changes;
        player.playingChanged().connect([&] { changes.push_back(player.playing()); });
        player.play(path);
        ASSERT_TRUE(runUiUntil([&] { return changes.size() == 2; }));
        EXPECT_EQ(changes[0], path);
        EXPECT_EQ(changes[1], std::filesystem::path());
        // The monitor lags behind the sink: wait for a tenth of a second of silence after it.
        const std::size_t ended = recording.recordedFrames();
        ASSERT_TRUE(runUiUntil([&] { return recording.recordedFrames() > ended + kSinkRate / 5; }));
        const Heard heard = analyse(recording.finish());
        EXPECT_NEAR(heard.frequency, 440.0, 4.0);
        EXPECT_NEAR(heard.rms, 0.5 / std::sqrt(2.0), 0.03);
        EXPECT_NEAR(heard.seconds, 0.5, 0.03);
    }
}

TEST_F(AudioPlayerTest, StopSilencesTheSinkAndAnotherFileReplacesThePlayingOne) {
    SoundServer server(kSinkRate);
    ASSERT_TRUE(server.ready()) << server.log();
    const auto longSine = sine("long.wav", "-r 48000 -b 16", 20.0);
    const auto shortSine = sine("short.wav", "-r 22050 -b 16", 20.0);
    MonitorRecording recording(folder_.path() / "recorded.raw", kSinkRate);
    ASSERT_TRUE(recording.waitUntilRecording(server));
    AudioPlayer player;

    player.play(longSine);
    ASSERT_TRUE(runUiUntil([&] { return player.playing() == longSine; }));
    player.play(shortSine);
    ASSERT_TRUE(runUiUntil([&] { return player.playing() == shortSine; }));
    const std::size_t playing = recording.recordedFrames();
    ASSERT_TRUE(runUiUntil([&] { return recording.recordedFrames() > playing + kSinkRate / 5; }));
    player.stop();
    ASSERT_TRUE(runUiUntil([&] { return player.playing().empty(); }));
    const std::size_t stopped = recording.recordedFrames();
    ASSERT_TRUE(runUiUntil([&] { return recording.recordedFrames() > stopped + kSinkRate / 2; }));
    const std::vector<float> samples = recording.finish();
    ASSERT_GT(samples.size(), stopped + kSinkRate / 2);
    // Sound before the stop, and the last quarter second silent: nothing kept playing.
    EXPECT_GT(analyse({samples.begin(), samples.begin() + std::ptrdiff_t(stopped)}).seconds, 0.1);
    EXPECT_EQ(analyse({samples.end() - kSinkRate / 4, samples.end()}).seconds, 0.0);
}

TEST_F(AudioPlayerTest, TellsWhyNothingPlays) {
    const auto wav = sine("sine.wav", "-r 44100 -b 16", 0.1);
    {
        SoundServer server(kSinkRate);
        ASSERT_TRUE(server.ready()) << server.log();
        AudioPlayer player;
        std::vector<std::u16string> failures;
        player.failed().connect([&](const std::u16string& text) { failures.push_back(text); });
        player.play(folder_.path() / "gone.wav");
        ASSERT_TRUE(runUiUntil([&] { return !failures.empty(); }));
        EXPECT_NE(failures[0].find(u"gone.wav"), std::u16string::npos);
        EXPECT_TRUE(player.playing().empty());
    }
    ::setenv("PULSE_SERVER", ("unix:" + (folder_.path() / "no-server").string()).c_str(), 1);
    AudioPlayer player;
    std::vector<std::u16string> failures;
    player.failed().connect([&](const std::u16string& text) { failures.push_back(text); });
    player.play(wav);
    ASSERT_TRUE(runUiUntil([&] { return !failures.empty(); }));
    ::unsetenv("PULSE_SERVER");
    const std::u16string prefix = u"No sound output available: ";
    ASSERT_TRUE(failures[0].starts_with(prefix));
    EXPECT_GT(failures[0].size(), prefix.size());
    EXPECT_TRUE(player.playing().empty());
}

}  // namespace
