/*
 * Checks BankGenerator at 1, 2 and 8 workers against real bank files. The bank bytes must not
 * depend on the worker count, and progress must arrive once per item plus once at the end. A long
 * sample shared by workers must be stored as one encoder makes it. Destination clashes are refused
 * before writing, and cancellation or a failing item leaves an existing bank as it was with no
 * temporary file beside it. The fixture creates the controller up front and adds content through
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "audio/SampleLoader.h"
#include "audio/support/ChunkWriter.h"
#include "bank/BankReader.h"
#include "base/FileError.h"
#include "base/TemporaryFolder.h"
#include "controller/BankGenerationCancelled.h"
#include "controller/BankGenerator.h"
#include "controller/support/ControllerFixture.h"

namespace {

namespace fs = std::filesystem;
using cw::testing::readFile;
using namespace cw::controller::testing;
using cw::controller::BankGenerationOptions;
using cw::controller::BankProgress;
using ::testing::HasSubstr;

// A WAV whose samples are a fixed pseudo-random pattern, so that encoding has real work to do.
Bytes noiseWav(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits,
               std::uint32_t seed) {
    Bytes data;
    const std::uint32_t bytesPerSample = bits / 8;
    // The seed picks the pattern; each step is a linear congruential update that wraps modulo
    // 2^32.
    std::uint32_t state = seed;
    for (std::uint32_t i = 0; i < frames * channels; ++i) {
        state = state * 1664525u + 1013904223u;
        // Takes the top bytesPerSample bytes of the state, lowest first: shifts 16 and 24 for 16
        // bits, 8, 16 and 24 for 24 bits.
        for (std::uint32_t b = 0; b < bytesPerSample; ++b)
            data.push_back(std::uint8_t(state >> (8 * (b + 4 - bytesPerSample))));
    }
    return cw::audio::testing::wavFile(cw::audio::testing::wavFormat(1, channels, 44100, bits),
                                       data);
}

class ParallelBankGeneration : public ControllerFixture {
protected:
    // Creates the controller once, so add and generator() use the same instance.
    ParallelBankGeneration() { controller(); }

    // ASSERT_TRUE returns from this helper on a null item, so a null item is never added to the
    // model.
    void add(const std::string& relative, const Bytes& bytes) {
        content(relative, bytes);
        auto item = controller().makeItem(files.path(), relative);
        ASSERT_TRUE(item) << relative;
        model->addItems({item});
    }

    // Samples of several formats and lengths, presets, curves and a header image, in folders.
    void addMixedContent() {
        const fs::path image = files.path() / "header.png";
        writeBytes(image, headerPng(5, 4));
        model->setBackgroundPath(image);
        model->description().setValue(u"Mixed/bank");
        // Channels alternate 1, 2. Bits are 24 for i = 0, 3, 6, 9 and 16 otherwise. Frames cycle
        // 500, 3500, 6500, 9500, and the kit folder is i % 3.
        for (std::uint32_t i = 0; i < 12; ++i) {
            const std::uint16_t channels = 1 + i % 2;
            const std::uint16_t bits = i % 3 == 0 ? 24 : 16;
            add("Drums/Kit" + std::to_string(i % 3) + "/hit" + std::to_string(i) + ".wav",
                noiseWav(channels, 500 + 3000 * (i % 4), bits, i));
            // Curves follow hit1, hit5 and hit9, giving 18 items in all with the presets and
            // silence.wav.
            if (i % 4 == 1) add("curves/c" + std::to_string(i) + ".lfo", {std::uint8_t(i), 0, 7});
        }
        // The extensions match the standard catalogue, so each preset is typed as its plug-in's.
        add("lead.glintfield", preset(R"({"author": "Old"})", "BODY"));
        add("pad.drift", preset(R"({"author": "Old"})", "DRIFT"));
        add("silence.wav", silentWav(2, 100));
    }

    // Returns the message of any std::exception thrown, or "no error", so a test can compare whole
    // messages.
    std::string failureOf(const fs::path& path, const BankGenerationOptions& options) {
        try {
            generator().generate(path, options);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // A new generator each call, over the current model and the controller's content types.
    cw::controller::BankGenerator generator() {
        return cw::controller::BankGenerator(*model, controller().contentTypes());
    }

    std::vector<fs::path> outFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(out.path())) found.push_back(entry.path());
        return found;
    }

    fs::path bank() const { return out.path() / "my.bank"; }

    cw::audio::testing::TestFolder out;
};

TEST_F(ParallelBankGeneration, BankBytesDoNotDependOnTheNumberOfWorkers) {
    addMixedContent();
    const std::size_t items = model->items().size();
    controller().generateBank(out.path() / "default.bank");
    // The reference bank comes from the controller with its default options.
    const std::string reference = readFile(out.path() / "default.bank");
    ASSERT_FALSE(reference.empty());
    for (unsigned workers : {1u, 2u, 8u}) {
        std::vector<BankProgress> reports;
        BankGenerationOptions options;
        options.workers = workers;
        options.progress = [&](const BankProgress& progress) { reports.push_back(progress); };
        generator().generate(bank(), options);
        EXPECT_TRUE(readFile(bank()) == reference) << workers << " workers";

        // Report i is made as item i starts, with i items done and that item's source path. The
        // extra final report has all items done, an empty path and more bytes written than the
        // last item's report.
        ASSERT_EQ(reports.size(), items + 1);
        for (std::size_t i = 0; i <= items; ++i) {
            EXPECT_EQ(reports[i].itemsDone, i);
            EXPECT_EQ(reports[i].itemsTotal, items);
            EXPECT_EQ(reports[i].currentFile,
                      i < items ? model->items()[i]->srcPath() : fs::path());
        }
        EXPECT_GT(reports.back().bytesWritten, reports[items - 1].bytesWritten);
    }
}

// A sample long enough to be cut into segments that the workers share is stored with the
// bytes one encoder makes of it, next to short items, for any number of workers.
TEST_F(ParallelBankGeneration, ALongSampleSharedByTheWorkersIsStoredAsOneEncoderStoresIt) {
    // Last, so that the other workers have no item left to take and help with it.
    add("a.wav", noiseWav(1, 3000, 16, 1));
    add("b.wav", noiseWav(2, 5000, 24, 3));
    // 3 × 131072 + 1000 = 394216 stereo 24-bit frames, added last as the third item.
    add("long.wav", noiseWav(2, 3 * 131072 + 1000, 24, 2));
    // The author is blanked so that the stored entry matches an encoding with an empty author
    // string.
    model->items()[2]->author().setValue(u"");
    cw::audio::SampleLoader loader(model->items()[2]->srcPath());
    loader.runToCompletion();
    const Bytes expected = cw::audio::encodeSampleForBank(loader.buffer(), 24, loader.metaData(),
                                                          u"", {}, {nullptr, 0});
    for (unsigned workers : {1u, 2u, 8u}) {
        BankGenerationOptions options;
        options.workers = workers;
        generator().generate(bank(), options);
        cw::bank::BankReader reader(bank());
        ASSERT_EQ(reader.entries()[4].name, "samples/long.flac");
        const auto stored = reader.entryData(4);
        // The comparison must hold at every worker count, against the single encoder run above.
        EXPECT_TRUE(Bytes(stored.begin(), stored.end()) == expected) << workers << " workers";
    }
}

TEST_F(ParallelBankGeneration, TwoItemsUnderOneBankPathAreRefusedBeforeWriting) {
    add("Kicks/k1.lfo", {1});
    add("Kicks/k.wav", silentWav(1, 10));
    add("Other/k.wav", silentWav(1, 10));
    // The third item is Other/k.wav. Its new destination collides with the one Kicks/k.wav gets by
    // default.
    model->items()[2]->dstPath().setValue(u"Kicks/k.flac");
    writeText(bank(), "existing bank");
    EXPECT_EQ(failureOf(bank(), {}),
              "Two items would be stored as 'samples/Kicks/k.flac' in the bank: " +
                  (files.path() / "Kicks/k.wav").string() + " and " +
                  (files.path() / "Other/k.wav").string());
    // Refusal happens before the bank is opened, so its old text remains.
    EXPECT_EQ(readFile(bank()), "existing bank");
    // Only the existing bank is in the folder; no temporary file was created.
    EXPECT_EQ(outFiles().size(), 1u);
}

TEST_F(ParallelBankGeneration, CancelHalfWayLeavesTheExistingBankAndNoTemporaryFile) {
    addMixedContent();
    const std::size_t items = model->items().size();
    writeText(bank(), "existing bank");
    for (unsigned workers : {1u, 2u, 8u}) {
        std::stop_source stop;
        std::size_t lastDone = 0;
        BankGenerationOptions options;
        options.workers = workers;
        options.stop = stop.get_token();
        options.progress = [&](const BankProgress& progress) {
            lastDone = progress.itemsDone;
            // With the 18 items of addMixedContent, the stop comes at 9 done.
            if (progress.itemsDone == items / 2) stop.request_stop();
        };
        EXPECT_THROW(generator().generate(bank(), options),
                     cw::controller::BankGenerationCancelled);
        // No progress is reported after the stop: the last count seen is the one that requested
        // it.
        EXPECT_EQ(lastDone, items / 2);
        EXPECT_EQ(readFile(bank()), "existing bank");
        // Only the old bank remains; the temporary file written so far is gone.
        EXPECT_EQ(outFiles(), std::vector{bank()});
    }
}

TEST_F(ParallelBankGeneration, CancelOnTheLastItemStillWritesNothing) {
    add("a.lfo", {1});
    std::stop_source stop;
    BankGenerationOptions options;
    options.stop = stop.get_token();
    options.progress = [&](const BankProgress& progress) {
        // The stop comes with the single item done (1 of 1), yet the run is still cancelled.
        if (progress.itemsDone == progress.itemsTotal) stop.request_stop();
    };
    EXPECT_THROW(generator().generate(bank(), options), cw::controller::BankGenerationCancelled);
    // Nothing at all is left in the folder, not even a bank.
    EXPECT_TRUE(outFiles().empty());
}

TEST_F(ParallelBankGeneration, AnItemFailingOnAWorkerFailsTheBankWithItsOwnMessage) {
    addMixedContent();
    // Two samples broken after they were added: the first in list order is the one reported,
    // whatever the timing. (Sources that cannot be opened are all named before any work.)
    const fs::path first = model->items()[4]->srcPath();
    const fs::path second = model->items()[9]->srcPath();
    // 12 and 4 bits give 1 and 0 bytes per sample in silentWav. The files still open, so the
    // failure arises while items are being made.
    writeBytes(first, silentWav(1, 10, 44100, 12));
    writeBytes(second, silentWav(1, 10, 44100, 4));
    writeText(bank(), "existing bank");
    for (unsigned workers : {1u, 2u, 8u}) {
        BankGenerationOptions options;
        options.workers = workers;
        try {
            generator().generate(bank(), options);
            ADD_FAILURE() << "no error";
        } catch (const cw::base::FileError& error) {
            // The error names the lower-indexed broken item at every worker count.
            EXPECT_EQ(error.path(), first) << workers << " workers";
            EXPECT_THAT(error.what(), HasSubstr(first.string()));
        }
        EXPECT_EQ(readFile(bank()), "existing bank");
        EXPECT_EQ(outFiles(), std::vector{bank()});
    }
}

}  // namespace
