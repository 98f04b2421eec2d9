// Runs the built cratewright-cli on files made here and checks its output and exit status.
#include <gtest/gtest.h>

#include "audio/SampleMetaData.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "cli/CliRun.h"

namespace cw::cli {
namespace {

using namespace cw::audio::testing;
using namespace cw::cli::testing;
namespace fs = std::filesystem;

// Fixture that runs the command-line program with its stdout and stderr files in a TestFolder.
class CliTest : public ::testing::Test {
protected:
    CliResult run(const std::vector<std::string>& arguments) const {
        return runCli(arguments, folder_.path());
    }

    // A mono 16-bit WAV of 0.5, -0.75 with an artist, a loop and a kept chunk.
    fs::path richWav() const {
        audio::SampleMetaData meta;
        meta.rootKey = 60.5;
        meta.loopMode = 1;
        meta.loopStart = 0.0;
        meta.loopEnd = 2.0;
        // The sample metadata goes into the vQxS chunk in the form toVqxs gives.
        const auto vqxs = meta.toVqxs();
        // The 16-bit samples 0x4000 and 0xA000 read as 16384 and -24576, which divided by 32768
        // give 0.5 and -0.75; the ID3 chunk supplies the artist.
        const Bytes file = ChunkWriter()
                               .chunk("fmt ", wavFormat(1, 1, 48000, 16))
                               .chunk("ID3 ", id3Tag(3, 0, {'A', 'n', 'n'}))
                               .chunk("vQxS", Bytes(vqxs.begin(), vqxs.end()))
                               .chunk("clm ", ByteWriter().text("<!>1").result())
                               .chunk("data", ByteWriter().u16(0x4000).u16(0xA000).result())
                               .container("WAVE");
        return folder_.write("rich.wav", file);
    }

    TestFolder folder_;
};

TEST_F(CliTest, InfoPrintsOneJsonObjectPerFile) {
    const fs::path wav = richWav();
    const fs::path missing = folder_ / "missing.wav";
    // The missing second file makes the exit status 1 even though the first file is read.
    const CliResult result = run({"info", wav.string(), missing.string()});
    EXPECT_EQ(result.exitCode, 1);
    const auto objects = jsonLines(result.out);
    ASSERT_EQ(objects.size(), 2u);

    // Only "clm " is listed under chunks; the fmt, ID3, vQxS and data chunks are not, their
    // content showing up in the other fields.
    const nlohmann::json expected = {
        {"path", wav.string()},
        {"status", 2},
        {"message", ""},
        {"kind", 1},
        {"frames", 2},
        {"channels", 1},
        {"bitsPerSample", 16},
        {"sampleRate", 48000.0},
        {"artist", "Ann"},
        {"metaData",
         {{"source", 2},
          {"rootKey", 60.5},
          {"loopMode", 1},
          {"loopStart", 0.0},
          {"loopEnd", 2.0},
          {"auxA", -1.0},
          {"auxB", -1.0}}},
        {"wavetableFrameSize", 1},
        {"chunks", {"clm "}},
    };
    EXPECT_EQ(objects[0], expected);

    EXPECT_EQ(objects[1]["path"], missing.string());
    EXPECT_EQ(objects[1]["status"], 3);
    // A failure still prints an object, with status 3 and the system error number and text in the
    // message.
    EXPECT_EQ(objects[1]["message"],
              "Error reading file '" + missing.string() + "': [2] No such file or directory.");
    EXPECT_FALSE(objects[1].contains("peak"));
}

TEST_F(CliTest, InfoDecodeAddsDecodedFramesAndPeak) {
    const CliResult result = run({"info", "--decode", richWav().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto objects = jsonLines(result.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["decodedFrames"], 2);
    // The peak is the largest magnitude of 0.5 and -0.75.
    EXPECT_EQ(objects[0]["peak"], 0.75);
}

// The header read refuses what the decode would refuse, and still shows what the file declares.
TEST_F(CliTest, InfoRefusesWhatDecodeWouldRefuseAndShowsTheHeader) {
    const fs::path odd =
        folder_.write("odd.wav", wavFile(wavFormat(1, 1, 8000, 12), ByteWriter().u16(1).result()));
    for (const bool decode : {false, true}) {
        const CliResult result =
            run(decode ? std::vector<std::string>{"info", "--decode", odd.string()}
                       : std::vector<std::string>{"info", odd.string()});
        EXPECT_EQ(result.exitCode, 1);
        // at(0) throws instead of reading past the end if no object was printed.
        const auto object = jsonLines(result.out).at(0);
        EXPECT_EQ(object["message"], "Unsupported WAV bit depth '12'.");
        // The declared depth is still reported next to the error.
        EXPECT_EQ(object["bitsPerSample"], 12);
    }
}

// Every command logs to the program's log file, not only scan and pack: a locale that cannot
// be used is on record after reading a FLAC file's comments.
TEST_F(CliTest, InfoLogsToTheProgramsLogFile) {
    const fs::path wav = folder_ / "tone.wav";
    const fs::path flac = folder_ / "tone.flac";
    // sox and flac must be installed; the FLAC file gets an ARTIST comment, so reading it goes
    // through its comments.
    ASSERT_TRUE(runCommand("sox -n -r 8000 -b 16 " + quoted(wav) + " synth 0.01 sine 300"));
    ASSERT_TRUE(runCommand("flac -s -f -T ARTIST=Ann -o " + quoted(flac) + " " + quoted(wav)));
    const fs::path data = folder_ / "data";
    const CliResult result =
        runCli({"info", flac.string()}, folder_.path(),
               "LC_ALL=zz_ZZ.UTF-8 XDG_DATA_HOME=" + quoted(data) + " ");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The log file is looked for below the data folder given above.
    EXPECT_NE(textOf(data / "Tessarine" / "Cratewright.log")
                  .find(":WARN] Could not use native environment locale.\n"),
              std::string::npos);
}

TEST_F(CliTest, DecodeWritesRawLittleEndianFloats) {
    const fs::path out = folder_ / "samples.f32";
    const CliResult result = run({"decode", richWav().string(), out.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Two frames give two floats, in the order of the samples.
    EXPECT_EQ(readRawFloats(out), (std::vector<float>{0.5f, -0.75f}));
}

TEST_F(CliTest, FailedDecodeLeavesTheOutputAlone) {
    // Only eight bytes beginning with RIFF, too short for any format to be recognized.
    const fs::path broken = folder_.write("broken.wav", ByteWriter().text("RIFF....").result());
    // The output exists beforehand so the test can see it left unchanged.
    const fs::path out = folder_.write("samples.f32", {1, 2, 3});
    const CliResult result = run({"decode", broken.string(), out.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "cratewright-cli decode: " + broken.string() + ": Unrecognized sample format.\n");
    EXPECT_EQ(readFileBytes(out), (Bytes{1, 2, 3}));

    const fs::path wav = richWav();
    const CliResult unwritable =
        run({"decode", wav.string(), (folder_ / "no-folder" / "x").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("Error writing file: "), std::string::npos);

    const Bytes before = readFileBytes(wav);
    // Naming the input as the output too exits with 2, the status of wrong command lines, and the
    // input is not touched.
    EXPECT_EQ(run({"decode", wav.string(), wav.string()}).exitCode, 2);
    EXPECT_EQ(readFileBytes(wav), before);

    // No temporary file was left behind: broken.wav, samples.f32, rich.wav, stdout, stderr.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 5);
}

TEST_F(CliTest, EveryCommandHasHelp) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"info", "--help"}, {"decode", "--help"}}) {
        // The top level and each command answer --help with exit 0 and the usage text on stdout.
        const CliResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.front();
        EXPECT_TRUE(result.out.starts_with("Usage: cratewright-cli")) << result.out;
    }
}

TEST_F(CliTest, VersionIsOneLineWithTheProgramName) {
    const CliResult result = run({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // CRATEWRIGHT_VERSION is a string literal, joined at compile time with the text around it.
    EXPECT_EQ(result.out, "cratewright-cli " CRATEWRIGHT_VERSION "\n");
    EXPECT_TRUE(result.err.empty());
}

TEST_F(CliTest, WrongCommandLinesAreUsageErrors) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"frobnicate"},
                                                      {"info"},
                                                      {"info", "--bogus", "x.wav"},
                                                      {"decode", "only-one"}}) {
        const CliResult result = run(arguments);
        // The arguments may be empty, so the failure message falls back to an empty name.
        EXPECT_EQ(result.exitCode, 2) << (arguments.empty() ? "" : arguments.front());
        EXPECT_TRUE(result.out.empty());
        // Usage errors print to stderr only.
        EXPECT_FALSE(result.err.empty());
    }
}

}  // namespace
}  // namespace cw::cli
