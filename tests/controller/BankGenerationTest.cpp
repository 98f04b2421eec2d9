/*
 * Builds banks through the controller from items added by the fixture, then reads them back with
 * BankReader to check entry names, their order and their bytes. The entries covered are the JSON
 * index, the PNG header image, folder entries, curves copied unchanged, presets with a rewritten
 * metadata block, and samples re-encoded as FLAC. The remaining tests pin the progress reports and
 * the failure messages. They also check that a failed run leaves an existing bank untouched or
 * creates none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "audio/SampleLoader.h"
#include "audio/support/TestFolder.h"
#include "bank/BankReader.h"
#include "base/FileError.h"
#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "controller/BankGenerationOptions.h"
#include "controller/support/ControllerFixture.h"
#include "controller/support/WithoutAccessOverride.h"
#include "graphics/Image.h"

namespace {

namespace fs = std::filesystem;
using cw::testing::readFile;
using namespace cw::controller::testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

class BankGeneration : public ControllerFixture {
protected:
    // Constructing the controller first lets the auto id follow the author and name a test sets,
    // which the index test depends on.
    BankGeneration() { controller(); }

    // Keeps the order the bank stores entries in, so ElementsAre checks order as well as content.
    std::vector<std::string> entryNames(cw::bank::BankReader& reader) {
        std::vector<std::string> names;
        for (const auto& entry : reader.entries()) names.push_back(entry.name);
        return names;
    }

    // Returns the bytes of the first entry with that name as a string. A missing entry records a
    // test failure and returns an empty string instead of throwing, so the later checks still run.
    std::string entryText(cw::bank::BankReader& reader, const std::string& name) {
        for (size_t i = 0; i < reader.entries().size(); ++i) {
            if (reader.entries()[i].name == name) {
                const auto data = reader.entryData(i);
                return {data.begin(), data.end()};
            }
        }
        ADD_FAILURE() << "no entry " << name;
        return {};
    }

    // Returns the message of any std::exception thrown by generateBank, or "no error" on success,
    // so a test can compare the whole message in one expectation.
    std::string failureOf(const fs::path& bank) {
        try {
            controller().generateBank(bank);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // The bank goes into its own folder, apart from the sources, so a test can count what
    // generation left there.
    fs::path bank() { return out.path() / "my.bank"; }

    cw::audio::testing::TestFolder out;
};

// With no items, the bank holds only index.json and no folder entries.
TEST_F(BankGeneration, EmptyModelGivesOnlyTheIndex) {
    controller().generateBank(bank());
    cw::bank::BankReader reader(bank());
    EXPECT_THAT(entryNames(reader), ElementsAre("index.json"));
}

// The stored entry is decoded again to show that it is a valid PNG of the same 3 by 2 size.
TEST_F(BankGeneration, HeaderImageIsStoredAsPng) {
    const fs::path image = files.path() / "header.png";
    writeBytes(image, headerPng(3, 2));
    model->setBackgroundPath(image);
    controller().generateBank(bank());
    cw::bank::BankReader reader(bank());
    EXPECT_THAT(entryNames(reader), ElementsAre("index.json", "background.png"));
    const std::string png = entryText(reader, "background.png");
    const auto decoded = cw::graphics::Image::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    EXPECT_EQ(decoded.width(), 3);
    EXPECT_EQ(decoded.height(), 2);
}

TEST_F(BankGeneration, IndexIsPrettyJsonWithEscapedSlashes) {
    model->author().setValue(u"Jöhn Doe");
    model->name().setValue(u"My Bank 2");
    model->description().setValue(u"Kicks/Snares \"hard\"\ttabbed\x01");
    controller().generateBank(bank());
    cw::bank::BankReader reader(bank());
    EXPECT_EQ(entryText(reader, "index.json"),
              "{\n"
              "    \"id\": \"johndoe.mybank2\",\n"
              "    \"author\": \"J\xC3\xB6hn Doe\",\n"
              "    \"name\": \"My Bank 2\",\n"
              "    \"description\": \"Kicks\\/Snares \\\"hard\\\"\\ttabbed\\u0001\"\n"
              "}\n");
}

// Items are written in the order they were added. Before each file, every folder of its path not
// yet written is emitted, outermost first, so k2.flac adds no folder of its own. WAV sources
// become .flac inside the bank.
TEST_F(BankGeneration, FolderEntriesComeOnceOutermostFirstInOrderOfFirstUse) {
    add("Kicks/k1.wav", silentWav(1, 10));
    add("a.lfo", {1});
    add("Kicks/k2.wav", silentWav(1, 10));
    add("Snares/Tight/s1.wav", silentWav(1, 10));
    add("Deep/x.lfo", {2});
    controller().generateBank(bank());

    cw::bank::BankReader reader(bank());
    EXPECT_THAT(
        entryNames(reader),
        ElementsAre("index.json", "samples", "samples/Kicks", "samples/Kicks/k1.flac", "lfo_curves",
                    "lfo_curves/a.lfo", "samples/Kicks/k2.flac", "samples/Snares",
                    "samples/Snares/Tight", "samples/Snares/Tight/s1.flac", "lfo_curves/Deep",
                    "lfo_curves/Deep/x.lfo"));
    // Any entry other than a FLAC, an LFO or the index must be a folder, and folders have size 0.
    for (const auto& entry : reader.entries()) {
        const bool folder = !entry.name.ends_with(".flac") && !entry.name.ends_with(".lfo") &&
                            entry.name != "index.json";
        EXPECT_EQ(entry.isFolder(), folder) << entry.name;
        if (folder) {
            EXPECT_EQ(entry.size, 0u);
        }
    }
}

// Curves are stored exactly as read, NUL and 0xFF bytes included, and an empty file stays empty.
// The category comes from the extension regardless of case, so c.REMAP lands in remap_curves.
TEST_F(BankGeneration, CurvesAreCopiedByteForByte) {
    const Bytes curve{0, 1, 2, 0xFF, 'x', 0, '\n'};
    add("a.lfo", curve);
    add("b.curve", {});
    add("c.REMAP", {9});
    controller().generateBank(bank());
    cw::bank::BankReader reader(bank());
    EXPECT_EQ(entryText(reader, "lfo_curves/a.lfo"), std::string(curve.begin(), curve.end()));
    EXPECT_EQ(entryText(reader, "curve_curves/b.curve"), "");
    EXPECT_EQ(entryText(reader, "remap_curves/c.REMAP"), "\x09");
}

// The item's author and description replace the preset's metadata block, which then holds only
// those two keys ("extra" is gone), while the body after the block is kept byte for byte.
TEST_F(BankGeneration, PresetGetsTheItemsTextsWithItsBodyIntact) {
    const std::string body("BODY\0\x01\xFF tail", 12);
    auto item = add("lead.glintfield",
                    preset(R"({"author": "Old", "description": "Old text", "extra": "x"})", body));
    item->author().setValue(u"Ann");
    item->description().setValue(u"Bright/loud");
    add("pad.drift", preset(R"({"author": "Old"})", "DRIFTBODY"));
    controller().generateBank(bank());

    cw::bank::BankReader reader(bank());
    const std::string json =
        "{\n    \"author\": \"Ann\",\n    \"description\": \"Bright\\/loud\"\n}\n";
    const std::string source = readFile(files.path() / "lead.glintfield");
    // The expected layout is the source's first 12 bytes, the block length as four little-endian
    // bytes, the block (a NUL and the JSON), then the body. The JSON is 59 bytes, so the block is
    // 60 and the length bytes are 60, 0, 0, 0.
    const std::string block = std::string(1, '\0') + json;
    std::string expected = source.substr(0, 12);
    const std::uint32_t length = std::uint32_t(block.size());
    for (int shift = 0; shift < 32; shift += 8) expected += char(length >> shift);
    expected += block + body;
    EXPECT_EQ(entryText(reader, "glintfield/lead.glintfield"), expected);
    // Presets of plug-ins without a metadata block are copied.
    EXPECT_EQ(entryText(reader, "drift/pad.drift"), readFile(files.path() / "pad.drift"));
}

// The FLAC's artist tag is the item's author, not the source's tag. An empty author gives an empty
// artist rather than falling back to "File Artist".
TEST_F(BankGeneration, SampleIsStoredAsFlacWithTheItemsAuthor) {
    auto tagged = add("Kicks/k1.wav", silentWavWithArtist("File Artist", 100));
    tagged->author().setValue(u"Item Author");
    auto untagged = add("k2.wav", silentWavWithArtist("File Artist", 100));
    untagged->author().setValue(u"");
    controller().generateBank(bank());

    cw::bank::BankReader reader(bank());
    for (const auto& [name, artist] :
         {std::pair{"samples/Kicks/k1.flac", u"Item Author"}, std::pair{"samples/k2.flac", u""}}) {
        const std::string flac = entryText(reader, name);
        ASSERT_THAT(flac, StartsWith("fLaC")) << name;
        // Each stored FLAC is decoded again to confirm that it holds all 100 frames and the
        // expected artist.
        cw::audio::SampleLoader loader("");
        loader.setData({flac.begin(), flac.end()});
        loader.runToCompletion();
        EXPECT_EQ(loader.status(), cw::tasks::TaskStatus::Done) << name;
        EXPECT_EQ(loader.buffer().frames(), 100);
        EXPECT_EQ(loader.artist(), artist);
    }
}

// The source is removed after it was added, so reading fails only during generation. The old bank
// stays, and the output folder holds nothing else, so no partial file is left behind.
TEST_F(BankGeneration, MissingSourceFailsAndKeepsTheExistingBank) {
    writeText(bank(), "existing bank");
    add("a.lfo", {1});
    fs::remove(files.path() / "a.lfo");
    EXPECT_EQ(failureOf(bank()), "Error reading file: " + (files.path() / "a.lfo").string() +
                                     " (No such file or directory)");
    EXPECT_EQ(readFile(bank()), "existing bank");
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
}

// Progress counts the bytes of the sources, known before writing starts: ten short samples
// before one long one are a small part of the work, not ten elevenths. A FLAC source counts
// twice its size, as it decodes to about that.
TEST_F(BankGeneration, ProgressFollowsTheBytesOfAudioNotTheItemCount) {
    for (int i = 0; i < 10; ++i) add("short" + std::to_string(i) + ".wav", silentWav(1, 100));
    add("z_long.wav", silentWav(2, 100000));
    cw::audio::SampleBuffer tone(1, 1000, 44100.0f);
    for (int i = 0; i < 1000; ++i) tone.samples()[i] = float(i % 50) / 50.0f;
    // Encoding the tone in the test gives the exact FLAC size that the expected total uses.
    const std::vector<std::uint8_t> flac = cw::audio::encodeSampleForBank(tone, 16, {}, u"", {});
    add("z_tone.flac", flac);
    add("zz.lfo", Bytes(300, 1));
    std::vector<cw::controller::BankProgress> reports;
    cw::controller::BankGenerationOptions options;
    // With one worker, items finish one at a time in the order they were added, which makes each
    // report's workDone predictable.
    options.workers = 1;
    options.progress = [&](const cw::controller::BankProgress& p) { reports.push_back(p); };
    controller().generateBank(bank(), options);

    // There is one report before any item and one after each of the 13 items. Report 10 follows
    // the ten short samples, 11 the long WAV, 12 the FLAC, and 13 the curve, which reaches the
    // total.
    ASSERT_EQ(reports.size(), 14u);
    const std::uint64_t shortWav = fs::file_size(files.path() / "short0.wav");
    const std::uint64_t longWav = fs::file_size(files.path() / "z_long.wav");
    const std::uint64_t total = 10 * shortWav + longWav + 2 * flac.size() + 300;
    for (const auto& report : reports) EXPECT_EQ(report.workTotal, total);
    EXPECT_EQ(reports[0].workDone, 0u);
    EXPECT_EQ(reports[10].itemsDone, 10u);
    EXPECT_EQ(reports[10].workDone, 10 * shortWav)
        << "the short samples are half a percent of the work";
    EXPECT_EQ(reports[11].workDone, total - 2 * flac.size() - 300);
    EXPECT_EQ(reports[12].workDone, total - 300);
    EXPECT_EQ(reports[13].workDone, total);
}

// Several unreadable sources are named in one message, each with the system's reason.
TEST_F(BankGeneration, EveryMissingSourceIsNamedInOneMessage) {
    // The message counts the unreadable sources and lists each path with its reason on its own
    // line, in item order. b.lfo is not mentioned and no bank is created.
    add("a.lfo", {1});
    add("b.lfo", {2});
    add("c.lfo", {3});
    fs::remove(files.path() / "a.lfo");
    fs::remove(files.path() / "c.lfo");
    EXPECT_EQ(failureOf(bank()),
              "2 source files cannot be read:\n" + (files.path() / "a.lfo").string() +
                  " (No such file or directory)\n" + (files.path() / "c.lfo").string() +
                  " (No such file or directory)");
    EXPECT_FALSE(fs::exists(bank()));
}

// Every name that more than one item would take is listed at once, so one run shows all
// there is to fix; the check comes before anything is read or written.
TEST_F(BankGeneration, EverySharedBankPathIsListedInOneMessage) {
    // Each kit holds bd_01.lfo and sd_01.lfo, and clearing every item's folder makes each trio
    // share one bank path.
    for (const char* kit : {"kitA", "kitB", "kitC"}) {
        add(std::string(kit) + "/bd_01.lfo", {1});
        add(std::string(kit) + "/sd_01.lfo", {2});
    }
    add("kitA/own.lfo", {3});
    for (const auto& item : model->items()) item->setFolder(u"");
    // own.lfo is gone yet not reported, which shows that the shared-path check ends the run before
    // any source is read.
    fs::remove(files.path() / "kitA/own.lfo");
    const auto path = [&](const char* name) { return (files.path() / name).string(); };
    // There is one line per shared bank path, with the count written as a word and the sources
    // joined by commas and a final "and".
    EXPECT_EQ(failureOf(bank()),
              "Three items would be stored as 'lfo_curves/bd_01.lfo' in the bank: " +
                  path("kitA/bd_01.lfo") + ", " + path("kitB/bd_01.lfo") + " and " +
                  path("kitC/bd_01.lfo") +
                  "\nThree items would be stored as 'lfo_curves/sd_01.lfo' in the bank: " +
                  path("kitA/sd_01.lfo") + ", " + path("kitB/sd_01.lfo") + " and " +
                  path("kitC/sd_01.lfo"));
    EXPECT_FALSE(fs::exists(bank()));
}

// Whatever goes wrong with one item's file, the failure is a FileError for that file and the
// message names it beside the reason, so the user knows which of many items to look at.
TEST_F(BankGeneration, AFailingItemNamesItsSourceFile) {
    struct Case {
        const char* name;
        Bytes added;
        Bytes replacedBy;
        cw::base::FileOperation operation;
        std::string message;  // followed by the path in parentheses
    };
    const Case cases[] = {
        {"k1.wav", silentWav(1, 10), silentWav(1, 10, 44100, 12), cw::base::FileOperation::Decode,
         "Error reading file: PATH (Unsupported WAV bit depth '12'.)"},
        {"lead.glintfield",
         preset(R"({"author": "A"})", "BODY"),
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x'},
         cw::base::FileOperation::Rewrite,
         "pokeMetaData: Old meta data looks strange. (PATH)"},
    };
    // Each case starts from an empty item list and adds a valid file so that classification
    // succeeds. The file is then overwritten, so only generation meets the bad content.
    for (const Case& c : cases) {
        model->setItems({});
        add(c.name, c.added);
        writeBytes(files.path() / c.name, c.replacedBy);
        const fs::path source = files.path() / c.name;
        std::string expected = c.message;
        // The PATH placeholder in the template is replaced by the source path.
        expected.replace(expected.find("PATH"), 4, source.string());
        try {
            controller().generateBank(bank());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const cw::base::FileError& error) {
            EXPECT_EQ(error.what(), expected);
            EXPECT_EQ(error.path(), source);
            EXPECT_EQ(error.operation(), c.operation);
        }
        EXPECT_FALSE(fs::exists(bank()));
    }
}

// Categories match exactly, so "Samples" is unknown. The error names the item's source, and no
// bank is written.
TEST_F(BankGeneration, UnknownCategoryFailsBeforeAnythingIsWritten) {
    add("a.lfo", {1})->setCategory(u"Samples");
    EXPECT_EQ(failureOf(bank()),
              "Unable to find category for 'Samples' (" + (files.path() / "a.lfo").string() + ")");
    EXPECT_FALSE(fs::exists(bank()));
}

// Each case climbs out, is absolute, has an empty, "." or ".." part, uses backslashes around "..",
// is empty, holds a NUL, or has a 256-byte part. Every one must be refused with the source named.
TEST_F(BankGeneration, NamesThatCouldLeaveTheBankAreRefused) {
    auto item = add("a.lfo", {1});
    struct Case {
        std::u16string category;
        std::u16string destination;
    };
    const Case cases[] = {
        {u"lfo_curves", u"../a.lfo"},
        {u"lfo_curves", u"/a.lfo"},
        {u"lfo_curves", u"x//a.lfo"},
        {u"lfo_curves", u"./a.lfo"},
        {u"lfo_curves", u"x\\..\\a.lfo"},
        {u"lfo_curves", u""},
        {u"..", u"a.lfo"},
        {u"/lfo_curves", u"a.lfo"},
        {u"lfo_curves", std::u16string(u"a\0.lfo", 6)},
        // 256 bytes, as a sample named with 251 bytes and ".wav" gets on turning into FLAC.
        {u"lfo_curves", u"x/" + std::u16string(252, u'k') + u".lfo"},
    };
    // The existing bank is checked once after all cases, showing that none of the refused runs
    // touched it.
    writeText(bank(), "existing bank");
    for (const Case& c : cases) {
        item->setCategory(c.category);
        item->dstPath().setValue(c.destination);
        const std::string message = failureOf(bank());
        EXPECT_THAT(message, StartsWith("Invalid bank path")) << cw::base::toUtf8(c.destination);
        EXPECT_THAT(message, ::testing::HasSubstr((files.path() / "a.lfo").string()));
    }
    EXPECT_EQ(readFile(bank()), "existing bank");
}

TEST_F(BankGeneration, UnwritableFolderFailsWithTheBankPath) {
    // The output folder becomes read-only. Full rights are restored before the check so that the
    // folder can still be removed afterwards.
    fs::permissions(out.path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string message;
    {
        WithoutAccessOverride unprivileged;
        message = failureOf(bank());
    }
    fs::permissions(out.path(), fs::perms::owner_all);
    EXPECT_EQ(message, "Error writing file: " + bank().string() + " (Permission denied)");
}

}  // namespace
