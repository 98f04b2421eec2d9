// Runs cratewright-cli scan and pack over folders of content made here, with a plug-in
// catalogue of their own, and reads the banks back with list and extract.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "cli/CliRun.h"
#include "controller/support/ContentFixtures.h"

namespace cw::cli {
namespace {

namespace fs = std::filesystem;
using namespace cw::cli::testing;
using audio::testing::runCommand;
using audio::testing::TestFolder;
using namespace controller::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Fixture for scan and pack. Each test gets its own TestFolder, and the program's data folder is
// pointed into it, so the catalogue, the installer and Cratewright.log belong to that test alone.
class ScanPackTest : public ::testing::Test {
protected:
    // The standard catalogue is written before any test body runs. Tests that need a catalogue
    // with no presets overwrite it through writeCatalogue(dataFolder(), {}), which makes the
    // program ask for the installer's quick sync.
    ScanPackTest() { writeStandardCatalogue(dataFolder()); }

    // The catalogue and installer live in $XDG_DATA_HOME/Tessarine.
    fs::path dataFolder() const { return folder_ / "xdg" / "Tessarine"; }

    // Every run starts with a cd into the test folder and sets XDG_DATA_HOME. Relative words such
    // as "content", "my.bank" or "out/my.bank" therefore resolve against folder_, and the program
    // reads and writes its data under dataFolder().
    CliResult cli(const std::vector<std::string>& words) const {
        return runCli(words, folder_.path(),
                      "cd " + audio::testing::quoted(folder_.path()) +
                          " && XDG_DATA_HOME=" + audio::testing::quoted(folder_ / "xdg") + " ");
    }

    // The fixed "-r 44100 -n" makes sox start from no input at 44.1 kHz. The caller's arguments
    // give the output file, its format options and the synth effect. A failed ASSERT here ends
    // only this helper; the calling test goes on.
    void sox(const std::string& arguments) const {
        ASSERT_TRUE(runCommand("sox -r 44100 -n " + arguments)) << arguments;
    }

    // list prints one JSON object per line. The names come back in the bank's order, folder
    // entries included. EXPECT is used rather than ASSERT because ASSERT cannot be used in a
    // function that returns a value.
    std::vector<std::string> entryNames(const fs::path& bank) const {
        const CliResult listed = cli({"list", bank.string()});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        std::vector<std::string> names;
        for (const nlohmann::json& entry : jsonLines(listed.out)) names.push_back(entry["name"]);
        return names;
    }

    // Samples of every format, a wavetable, presets, curves, a hidden file and an image.
    void makeMixedContent() const {
        // Everything to be packed sits under content; header.png is written beside it, not inside
        // it, so it reaches the bank only through --image.
        const fs::path content = folder_ / "content";
        fs::create_directories(content / "Kicks");
        fs::create_directories(content / "Pads");
        fs::create_directories(content / "Tables");
        // The sources cover 8-bit, 32-bit float, stereo AIFF, AIFF-C and 24-bit FLAC. k2 has an
        // upper-case .WAV extension, yet it is still expected to come out as
        // samples/Kicks/k2.flac.
        sox(audio::testing::quoted(content / "Kicks/k1.wav") + " synth 0.1 sine 60");
        sox("-b 8 " + audio::testing::quoted(content / "Kicks/k2.WAV") +
            " synth 0.05 square 80 vol 0.5");
        sox("-b 32 -e float " + audio::testing::quoted(content / "Kicks/k3.wav") +
            " synth 0.05 sine 90");
        sox("-c 2 " + audio::testing::quoted(content / "Pads/soft.aiff") + " synth 0.2 sine 220");
        sox("-t aifc " + audio::testing::quoted(content / "Pads/hard.aifc") +
            " synth 0.2 sine 330");
        sox("-b 24 " + audio::testing::quoted(content / "Pads/warm.flac") + " synth 0.2 sine 440");
        // This file is expected to come out under wavetables/ while the other WAV files go to
        // samples/, so pack tells the two apart from the file's content and place.
        sox("-b 32 -e float -c 1 " + audio::testing::quoted(content / "Tables/saw.wav") +
            " synth 524288s sawtooth 21.533");
        // The .glintfield and .drift extensions come from the standard catalogue and give the
        // glintfield/ and drift/ categories. Each preset body is a marker text that the test looks
        // for after extraction.
        writeBytes(content / "Presets/lead.glintfield",
                   preset(R"({"author": "Old", "description": "Lead"})", "GLINTBODY"));
        writeBytes(content / "Presets/pad.drift", preset(R"({"author": "X"})", "DRIFTBODY"));
        writeText(content / "Mod/slow.lfo", "lfo data");
        writeText(content / "Mod/bend.curve", "curve data");
        writeText(content / "Mod/map.remap", "remap data");
        // Expected in no listing: the hidden curve and readme.txt are left out. That leaves 7
        // audio files, 2 presets and 3 curves, the 12 items that pack reports.
        writeText(content / "Mod/.hidden.lfo", "hidden");
        writeText(content / "readme.txt", "not content");
        writeBytes(folder_ / "header.png", headerPng());
    }

    TestFolder folder_;
};

// Items come out in the order of the arguments: the folder's visible file, then the WAV, then the
// hidden file named on its own.
TEST_F(ScanPackTest, ScanPrintsTheItemsAsAJsonArray) {
    writeText(folder_ / "content/Mod/slow.lfo", "12345");
    writeText(folder_ / "content/Mod/.hidden.lfo", "x");
    // The expected description of 500 ms at 44.1 kHz agrees with 22050 frames, since 22050 / 44100
    // is 0.5 s.
    writeBytes(folder_ / "content/k1.wav", silentWavWithArtist("Ann", 22050));
    const CliResult scanned =
        cli({"scan", "content/Mod", "content/k1.wav", "content/Mod/.hidden.lfo"});
    ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
    const auto items = nlohmann::json::parse(scanned.out);
    // Three items, not four: the hidden file inside content/Mod is dropped during the folder walk.
    // The same file is taken when it is named as an argument.
    ASSERT_EQ(items.size(), 3u);

    const auto& curve = items[0];
    // srcPath is absolute even though the argument was relative.
    EXPECT_EQ(curve["srcPath"], (folder_ / "content/Mod/slow.lfo").string());
    EXPECT_EQ(curve["category"], "lfo_curves");
    EXPECT_EQ(curve["displayName"], "LFO");
    // dstPath is relative to the folder that was named, so the Mod folder itself does not appear
    // in it.
    EXPECT_EQ(curve["dstPath"], "slow.lfo");
    // A curve carries no metadata, so author and description both read "N/A".
    EXPECT_EQ(curve["author"], "N/A");
    EXPECT_EQ(curve["description"], "N/A");
    EXPECT_EQ(curve["fileSize"], 5);
    struct stat info {};
    ASSERT_EQ(stat((folder_ / "content/Mod/slow.lfo").c_str(), &info), 0);
    // lastWriteTime is compared with st_mtime in whole seconds.
    EXPECT_EQ(curve["lastWriteTime"], info.st_mtime);

    EXPECT_EQ(items[1]["displayName"], "Sample");
    // Samples are given a .flac destination because pack stores them as FLAC.
    EXPECT_EQ(items[1]["dstPath"], "k1.flac");
    // The author comes from the WAV's artist tag.
    EXPECT_EQ(items[1]["author"], "Ann");
    EXPECT_EQ(items[1]["description"], "500\u202Fms, 44.1\u202FkHz, 16-bit, Stereo");
    // A hidden file named on its own is taken.
    EXPECT_EQ(items[2]["dstPath"], ".hidden.lfo");
}

TEST_F(ScanPackTest, ScanRunsTheQuickSyncOnceWithoutPresetExtensions) {
    writeCatalogue(dataFolder(), {});
    const fs::path installer = dataFolder() / "Tessarine Installer";
    // The fake installer appends a line to "runs", which lands in the test folder because cli cds
    // there first. It then writes a catalogue beside itself that adds a plug-in with the wdrm
    // preset extension.
    writeText(installer,
              "#!/bin/sh\necho run >> runs\nprintf '%s' '{\"plugins\": [{\"id\": "
              "\"w\", \"fileName\": \"W\", \"displayName\": \"Wdrm\", "
              "\"presetExtension\": \"wdrm\"}]}' > \"$(dirname \"$0\")/index.json\"\n");
    ::chmod(installer.c_str(), 0755);
    // kit.wdrm can only be recognised as a preset once the quick sync has added that extension.
    writeBytes(folder_ / "kit.wdrm", preset(R"({"author": "Ann", "description": "Kit"})", ""));

    const CliResult scanned = cli({"scan", "kit.wdrm"});
    ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
    const auto items = nlohmann::json::parse(scanned.out);
    ASSERT_EQ(items.size(), 1u);
    // The display name is the new plug-in's displayName followed by " Preset", which shows the
    // synced catalogue was read.
    EXPECT_EQ(items[0]["displayName"], "Wdrm Preset");
    EXPECT_EQ(items[0]["author"], "Ann");
    // Exactly one "run" line means the installer ran once for the whole scan.
    EXPECT_EQ(textOf(folder_ / "runs"), "run\n");
    // The run is on record in the program's log in the shared data folder.
    EXPECT_THAT(textOf(dataFolder() / "Cratewright.log"),
                HasSubstr(":INFO] Running installer quick sync\n"));
}

// Files left out of a folder are named on standard error with the reason, by scan and pack
// alike; hidden entries are left out without a word.
TEST_F(ScanPackTest, SkippedFilesAreListedWithTheirReason) {
    writeText(folder_ / "content/slow.lfo", "lfo");
    writeText(folder_ / "content/readme.txt", "text");
    writeText(folder_ / "content/.hidden.wav", "hidden");
    // The format code 2 with 4 bits per sample is refused, which produces the "Unsupported WAV
    // data format '2'" line.
    writeBytes(folder_ / "content/adpcm.wav",
               audio::testing::wavFile(audio::testing::wavFormat(2, 1, 8000, 4), Bytes(8, 0)));
    const std::string expected[] = {
        ": skipped " + (folder_ / "content/adpcm.wav").string() +
            ": Unsupported WAV data format '2'.\n",
        ": skipped " + (folder_ / "content/readme.txt").string() +
            ": Not a kind of file a bank holds (.txt).\n",
    };
    const CliResult scanned = cli({"scan", "content"});
    const CliResult packed = cli({"pack", "-o", "my.bank", "content"});
    for (const auto& [command, result] : {std::pair{"scan", scanned}, std::pair{"pack", packed}}) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        for (const std::string& line : expected)
            EXPECT_THAT(result.err, HasSubstr("cratewright-cli " + std::string(command) + line));
        // Exactly two lines means the hidden .wav added nothing to standard error.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    }
    // Only slow.lfo survives the scan.
    EXPECT_EQ(nlohmann::json::parse(scanned.out).size(), 1u);
    // "1 item" is written in the singular when there is one item.
    EXPECT_EQ(packed.out, "my.bank: 1 item\n");
}

// Standard error carries the log's warnings only for a person at a terminal, each once however
// often it is logged; information lines only with --verbose. The log file has them all.
TEST_F(ScanPackTest, StandardErrorShowsWarningsOnATerminalAndInformationWhenVerbose) {
    writeText(folder_ / "content/slow.lfo", "lfo");
    writeText(folder_ / "content/readme.txt", "text");
    // A link to a file that does not exist, which the program logs as a warning.
    fs::create_symlink(folder_ / "nowhere.wav", folder_ / "content/gone.wav");
    const std::string warning = "cratewright-cli: warning: Skipping a broken link: " +
                                (folder_ / "content/gone.wav").string();
    const std::string information =
        "cratewright-cli: Skipped " + (folder_ / "content/readme.txt").string();
    const std::string skipped = "cratewright-cli scan: skipped " +
                                (folder_ / "content/readme.txt").string() +
                                ": Not a kind of file a bank holds (.txt).";
    auto count = [](const std::string& text, const std::string& line) {
        std::size_t found = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++found;
        return found;
    };

    // Standard error to a file: the tool's own messages only, the log lines in the log.
    const CliResult plain = cli({"scan", "content", "content"});
    // Naming content twice adds the folder twice, so each skip line appears twice. The four lines
    // in all show that neither the warning nor the information line reaches a standard error that
    // is not a terminal.
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // The broken link is left out like any unusable file, said once per add.
    const std::string brokenLink = "cratewright-cli scan: skipped " +
                                   (folder_ / "content/gone.wav").string() +
                                   ": A link to a file that is not there.\n";
    EXPECT_EQ(count(plain.err, skipped + "\n"), 2u) << plain.err;
    EXPECT_EQ(count(plain.err, brokenLink), 2u) << plain.err;
    EXPECT_EQ(std::count(plain.err.begin(), plain.err.end(), '\n'), 4) << plain.err;
    // The log holds the warning once per add, even though a terminal shows it only once.
    EXPECT_EQ(count(textOf(dataFolder() / "Cratewright.log"), "WARN] Skipping a broken link"), 2u);

    const CliResult verbose = cli({"scan", "--verbose", "content", "content"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
    // With --verbose the warning logged twice is printed once, while each information line is
    // printed every time it is logged.
    EXPECT_EQ(count(verbose.err, warning + "\n"), 1u) << verbose.err;
    EXPECT_EQ(count(verbose.err, information + ": Not a kind of file a bank holds"), 2u) << verbose.err;

    // On a terminal (script gives the command one), the warning once and no information.
    writeText(folder_ / "run.sh",
              "cd " + audio::testing::quoted(folder_.path()) +
                  " && XDG_DATA_HOME=" + audio::testing::quoted(folder_ / "xdg") + " " +
                  audio::testing::quoted(CRATEWRIGHT_CLI) + " scan content content >/dev/null\n");
    // script runs the command on a pseudo-terminal and records what appears there. Standard output
    // goes to /dev/null, so only standard error is captured.
    ASSERT_TRUE(runCommand("script -qec 'sh " + (folder_ / "run.sh").string() + "' /dev/null > " +
                           audio::testing::quoted(folder_ / "terminal")));
    const std::string terminal = textOf(folder_ / "terminal");
    // A terminal turns each newline into "\r\n", so the warning is searched for with that ending.
    EXPECT_EQ(count(terminal, warning + "\r\n"), 1u) << terminal;
    EXPECT_EQ(count(terminal, skipped), 2u) << terminal;
    // Information lines stay off a terminal when --verbose is not given.
    EXPECT_EQ(count(terminal, information), 0u) << terminal;
}

// A catalogue without presets asks for the installer's quick sync; on a machine without the
// installer that is logged as a warning, which the person at a terminal cannot act on.
TEST_F(ScanPackTest, AMissingInstallerIsReportedInTheLogNotOnTheTerminal) {
    // A catalogue without presets, and no installer is written, so the quick sync fails.
    writeCatalogue(dataFolder(), {});
    writeText(folder_ / "content/slow.lfo", "lfo");
    writeText(folder_ / "run.sh",
              "cd " + audio::testing::quoted(folder_.path()) +
                  " && XDG_DATA_HOME=" + audio::testing::quoted(folder_ / "xdg") + " " +
                  audio::testing::quoted(CRATEWRIGHT_CLI) + " scan content >/dev/null\n");
    ASSERT_TRUE(runCommand("script -qec 'sh " + (folder_ / "run.sh").string() + "' /dev/null > " +
                           audio::testing::quoted(folder_ / "terminal")));
    EXPECT_THAT(textOf(dataFolder() / "Cratewright.log"),
                HasSubstr(":WARN] Installer quick sync failed: "));
    // The failure appears in the log but not on the terminal.
    EXPECT_THAT(textOf(folder_ / "terminal"), Not(HasSubstr("quick sync")));

    const CliResult verbose = cli({"scan", "--verbose", "content"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
    // With --verbose the same failure is shown as a warning on standard error.
    EXPECT_THAT(verbose.err, HasSubstr("cratewright-cli: warning: Installer quick sync failed: "));
}

TEST_F(ScanPackTest, ScanOfAMissingPathFails) {
    const CliResult scanned = cli({"scan", "nowhere"});
    // A path that does not exist gives exit code 1. A scan with no paths at all is a usage error
    // and gives 2.
    EXPECT_EQ(scanned.exitCode, 1);
    EXPECT_THAT(scanned.err, HasSubstr("no such file or folder: nowhere"));
    EXPECT_EQ(cli({"scan"}).exitCode, 2);
}

TEST_F(ScanPackTest, PackedMixedFolderListsExtractsAndHoldsValidFlac) {
    makeMixedContent();
    const CliResult packed =
        cli({"pack", "-o", "out/my.bank", "--name", "My Bank 2", "--author", "Jöhn Doe",
             "--description", "Mixed/various", "--image", "header.png", "--save-project",
             "my.cratewrightproject", "content"});
    // The output folder does not exist yet, so the pack fails with exit code 1. The same command
    // succeeds once the folder has been made.
    ASSERT_EQ(packed.exitCode, 1) << "the output folder does not exist yet";
    fs::create_directories(folder_ / "out");
    const CliResult repacked =
        cli({"pack", "-o", "out/my.bank", "--name", "My Bank 2", "--author", "Jöhn Doe",
             "--description", "Mixed/various", "--image", "header.png", "--save-project",
             "my.cratewrightproject", "content"});
    ASSERT_EQ(repacked.exitCode, 0) << repacked.err;
    EXPECT_EQ(repacked.out, "out/my.bank: 12 items\n");

    std::vector<std::string> names = entryNames(folder_ / "out/my.bank");
    ASSERT_GE(names.size(), 2u);
    // index.json comes first, then the --image header stored as background.png, before any
    // content.
    EXPECT_EQ(names[0], "index.json");
    EXPECT_EQ(names[1], "background.png");
    std::vector<std::string> files;
    for (const std::string& name : names) {
        // Folder entries such as "Kicks" contain no dot, so keeping only names with a dot leaves
        // the files.
        if (name.find('.') != std::string::npos) files.push_back(name);
    }
    // Sorting compares the set of files and ignores the bank's own order.
    std::sort(files.begin(), files.end());
    EXPECT_THAT(
        files,
        ElementsAre("background.png", "curve_curves/Mod/bend.curve", "drift/Presets/pad.drift",
                    "glintfield/Presets/lead.glintfield", "index.json", "lfo_curves/Mod/slow.lfo",
                    "remap_curves/Mod/map.remap", "samples/Kicks/k1.flac", "samples/Kicks/k2.flac",
                    "samples/Kicks/k3.flac", "samples/Pads/hard.flac", "samples/Pads/soft.flac",
                    "samples/Pads/warm.flac", "wavetables/Tables/saw.flac"));

    const fs::path extracted = folder_ / "extracted";
    const CliResult extractedCliResult = cli({"extract", "out/my.bank", extracted.string()});
    ASSERT_EQ(extractedCliResult.exitCode, 0) << extractedCliResult.err;
    // Every extracted FLAC must pass flac -t, including the one converted from the 8-bit and the
    // float sources.
    for (const auto& entry : fs::recursive_directory_iterator(extracted)) {
        if (entry.path().extension() == ".flac") {
            EXPECT_TRUE(runCommand("flac -t -s " + audio::testing::quoted(entry.path())))
                << entry.path();
        }
    }
    EXPECT_EQ(textOf(extracted / "lfo_curves/Mod/slow.lfo"), "lfo data");
    // The expected id joins the author "Jöhn Doe" and the name "My Bank 2" as "johndoe.mybank2",
    // in lower case and without spaces.
    EXPECT_THAT(textOf(extracted / "index.json"), HasSubstr("\"id\": \"johndoe.mybank2\""));
    // The slash in the description is written as \/ in index.json.
    EXPECT_THAT(textOf(extracted / "index.json"),
                HasSubstr("\"description\": \"Mixed\\/various\""));
    EXPECT_THAT(textOf(extracted / "glintfield/Presets/lead.glintfield"), HasSubstr("GLINTBODY"));

    // The saved project makes the same bank again.
    const CliResult fromProject =
        cli({"pack", "-o", "again.bank", "--project", "my.cratewrightproject"});
    ASSERT_EQ(fromProject.exitCode, 0) << fromProject.err;
    EXPECT_EQ(entryNames(folder_ / "again.bank"), names);
}

// The project still names slow.lfo after the file has been deleted, so reading it fails partway
// through the pack.
TEST_F(ScanPackTest, FailedPackLeavesAnExistingBankUntouched) {
    writeText(folder_ / "content/slow.lfo", "lfo");
    ASSERT_EQ(cli({"pack", "-o", "my.bank", "--save-project", "p.cratewrightproject", "content"})
                  .exitCode,
              0);
    const std::string bank = textOf(folder_ / "my.bank");
    fs::remove(folder_ / "content/slow.lfo");

    const CliResult failed = cli({"pack", "-o", "my.bank", "--project", "p.cratewrightproject"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "cratewright-cli pack: Error when creating bank: Error reading file: " +
                              (folder_ / "content/slow.lfo").string() +
                              " (No such file or directory)\n");
    // The bank from the first pack is unchanged byte for byte.
    EXPECT_EQ(textOf(folder_ / "my.bank"), bank);
}

// Two kits whose files share names: one run names every shared name, not the first alone.
TEST_F(ScanPackTest, PackListsEveryItemsSharingABankPath) {
    // kitA and kitB each hold bd_01.lfo and sd_01.lfo, and both would map to lfo_curves/<name> in
    // the bank.
    for (const char* kit : {"kitA", "kitB"}) {
        writeText(folder_ / kit / "bd_01.lfo", "lfo");
        writeText(folder_ / kit / "sd_01.lfo", "lfo");
    }
    const CliResult failed = cli({"pack", "-o", "my.bank", "kitA", "kitB"});
    EXPECT_EQ(failed.exitCode, 1);
    const auto pair = [&](const char* name) {
        return "Two items would be stored as 'lfo_curves/" + std::string(name) +
               "' in the bank: " + (folder_ / "kitA" / name).string() + " and " +
               (folder_ / "kitB" / name).string();
    };
    // In the order the folders list them.
    EXPECT_THAT(failed.err, StartsWith("cratewright-cli pack: Error when creating bank: Two items"));
    EXPECT_THAT(failed.err, HasSubstr(pair("bd_01.lfo") + "\n"));
    EXPECT_THAT(failed.err, HasSubstr(pair("sd_01.lfo") + "\n"));
    // Two lines, one for each shared name, in the order the folders list them.
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 2) << failed.err;
    // No bank is written when names clash.
    EXPECT_FALSE(fs::exists(folder_ / "my.bank"));
}

TEST_F(ScanPackTest, PackReportsBadInputWithoutWritingABank) {
    writeText(folder_ / "broken.cratewrightproject", "{\"id\": ");
    writeText(folder_ / "notimage.png", "text");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"pack", "-o", "x.bank", "--project", "broken.cratewrightproject"},
         "Error when opening bank project: <unspecified file>(1): expected value"},
        {{"pack", "-o", "x.bank", "--project", "missing.cratewrightproject"},
         "Error when opening bank project: No such file or folder: missing.cratewrightproject"},
        {{"pack", "-o", "x.bank", "--image", "notimage.png"},
         "Error when opening header image: Not a PNG or JPEG image: notimage.png"},
        {{"pack", "-o", "x.bank", "missing"},
         "Error when adding files: No such file or folder: missing"},
    };
    for (const auto& [words, message] : cases) {
        const CliResult outcome = cli(words);
        EXPECT_EQ(outcome.exitCode, 1) << message;
        EXPECT_EQ(outcome.err, "cratewright-cli pack: " + message + "\n");
    }
    // No case leaves x.bank behind.
    EXPECT_FALSE(fs::exists(folder_ / "x.bank"));
    // These are usage errors with exit code 2: no -o, -o without a value, and an unknown option.
    EXPECT_EQ(cli({"pack", "content"}).exitCode, 2);
    EXPECT_EQ(cli({"pack", "-o"}).exitCode, 2);
    EXPECT_EQ(cli({"pack", "-o", "x.bank", "--colour", "red"}).exitCode, 2);
}

}  // namespace
}  // namespace cw::cli
