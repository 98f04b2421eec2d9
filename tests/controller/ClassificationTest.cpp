#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "audio/support/ChunkWriter.h"
#include "base/TextConversion.h"
#include "controller/support/ControllerFixture.h"

namespace {

namespace fs = std::filesystem;
using cw::base::toUtf8;
using namespace cw::controller::testing;

const std::string nb = "\u202F";

class Classification : public ControllerFixture {};

std::vector<std::string> categories(const cw::controller::ContentTypeTable& table) {
    std::vector<std::string> result;
    for (const auto& type : table.types()) result.push_back(toUtf8(type.category));
    return result;
}

TEST_F(Classification, TableHoldsFixedTypesThenPresetsOfTheCatalogue) {
    const auto& types = controller().contentTypes();
    EXPECT_THAT(categories(types),
                ::testing::ElementsAre("samples", "wavetables", "lfo_curves", "curve_curves",
                                       "remap_curves", "glintfield", "drift"));
    std::vector<std::string> extensions;
    for (const auto& extension : controller().allExtensions())
        extensions.push_back(toUtf8(extension));
    EXPECT_THAT(extensions, ::testing::ElementsAre("wav", "wave", "flac", "aif", "aiff", "aifc",
                                                   "glintfield", "drift"));

    const auto& glintfield = controller().categoryFor(u"glintfield");
    EXPECT_EQ(toUtf8(glintfield.displayName), "Glintfield Preset");
    EXPECT_TRUE(glintfield.isPreset && glintfield.authorEditable && glintfield.descriptionEditable);
    const auto& drift = controller().categoryFor(u"drift");
    EXPECT_TRUE(drift.isPreset);
    EXPECT_FALSE(drift.authorEditable || drift.descriptionEditable);
}

TEST_F(Classification, UnknownCategoryIsAnErrorCaseSensitively) {
    try {
        controller().categoryFor(u"Samples");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unable to find category for 'Samples'");
    }
}

TEST_F(Classification, UpperCaseExtensionIsASample) {
    content("Kicks/KICK.WAV", silentWav(2, 66150));
    auto item = controller().makeItem(files.path(), "Kicks/KICK.WAV");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "samples");
    EXPECT_EQ(toUtf8(item->dstPath().value()), "Kicks/KICK.flac");
    EXPECT_EQ(item->srcPath(), files.path() / "Kicks/KICK.WAV");
    EXPECT_EQ(toUtf8(item->description().value()),
              "1.50" + nb + "s, 44.1" + nb + "kHz, 16-bit, Stereo");
    EXPECT_EQ(toUtf8(item->author().value()), "");
}

TEST_F(Classification, SampleAuthorIsItsArtist) {
    content("tagged.aif.wav", silentWavWithArtist("Jo Kick", 441));
    auto item = controller().makeItem(files.path(), "tagged.aif.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->dstPath().value()), "tagged.aif.flac");
    EXPECT_EQ(toUtf8(item->author().value()), "Jo Kick");
    EXPECT_EQ(toUtf8(item->description().value()),
              "10.0" + nb + "ms, 44.1" + nb + "kHz, 16-bit, Stereo");
}

TEST_F(Classification, MonoTableOf524288FramesIsAWavetable) {
    content("table.wav", silentWav(1, 524288, 44100, 32));
    auto item = controller().makeItem(files.path(), "table.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "wavetables");
    EXPECT_EQ(toUtf8(item->description().value()), "256 frames, 32-bit");
    EXPECT_EQ(toUtf8(controller().displayNameOf(*item)), "Wavetable");
}

TEST_F(Classification, StereoFileOf524288FramesIsASample) {
    content("long.wav", silentWav(2, 524288));
    auto item = controller().makeItem(files.path(), "long.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "samples");
}

TEST_F(Classification, FilesThatAreNotUsableGiveNoItem) {
    content("noextension", silentWav(1, 10));
    content("broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    content("notes.txt", {'x'});
    content("trailing.", {'x'});
    for (const char* name : {"noextension", "broken.wav", "notes.txt", "trailing."}) {
        EXPECT_FALSE(controller().makeItem(files.path(), name)) << name;
    }
}

TEST_F(Classification, CurveFilesAreNotAvailableForAuthorAndDescription) {
    content("Wobble/slow.LFO", {1, 2, 3});
    auto item = controller().makeItem(files.path(), "Wobble/slow.LFO");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "lfo_curves");
    EXPECT_EQ(toUtf8(item->dstPath().value()), "Wobble/slow.LFO");
    EXPECT_EQ(toUtf8(item->author().value()), "N/A");
    EXPECT_EQ(toUtf8(item->description().value()), "N/A");
}

TEST_F(Classification, PresetAuthorAndDescriptionComeFromItsBlock) {
    content("lead.glintfield",
            preset(R"({"author": "Ann", "description": "Bright lead", "other": "x"})", "BODY"));
    auto item = controller().makeItem(files.path(), "lead.glintfield");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "glintfield");
    EXPECT_EQ(toUtf8(item->author().value()), "Ann");
    EXPECT_EQ(toUtf8(item->description().value()), "Bright lead");
}

TEST_F(Classification, PresetWithUnreadableBlockKeepsNotAvailable) {
    content("broken.glintfield", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    auto item = controller().makeItem(files.path(), "broken.glintfield");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->author().value()), "N/A");
    EXPECT_EQ(toUtf8(item->description().value()), "N/A");
}

TEST_F(Classification, PresetOfAnotherPlugInIsNotRead) {
    content("pad.drift", preset(R"({"author": "Ann", "description": "Pad"})", "BODY"));
    auto item = controller().makeItem(files.path(), "pad.drift");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(controller().displayNameOf(*item)), "Drift Preset");
    EXPECT_EQ(toUtf8(item->author().value()), "N/A");
    EXPECT_EQ(toUtf8(item->description().value()), "N/A");
}

TEST_F(Classification, HiddenFileIsSkippedInAFolderButTakenOnItsOwn) {
    content("Kicks/.hidden.wav", silentWav(1, 10));
    content("Kicks/k1.wav", silentWav(1, 10));

    controller().addPath(files.path() / "Kicks");
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(toUtf8(model->items()[0]->dstPath().value()), "k1.flac");

    controller().addPath(files.path() / "Kicks/.hidden.wav");
    ASSERT_EQ(model->items().size(), 2u);
    EXPECT_EQ(toUtf8(model->items()[1]->dstPath().value()), ".hidden.flac");
    EXPECT_EQ(model->items()[1]->srcPath(), files.path() / "Kicks/.hidden.wav");
}

TEST_F(Classification, AddingAFolderKeepsPathsBelowItAndMarksEdited) {
    content("Drums/Kicks/k1.wav", silentWav(1, 10));
    content("Drums/notes.txt", {'x'});
    int changes = 0;
    cw::base::ScopedConnection counted = model->contentChanged().connect([&] { ++changes; });

    controller().addPath(files.path() / "Drums");
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(toUtf8(model->items()[0]->dstPath().value()), "Kicks/k1.flac");
    EXPECT_EQ(model->items()[0]->bankPath().generic_string(), "samples/Kicks/k1.flac");
    EXPECT_EQ(changes, 1);

    model->edited().setValue(0);
    controller().addPath(files.path() / "Drums" / "notes.txt");
    EXPECT_EQ(model->items().size(), 1u);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(model->edited().isOn());
}

TEST_F(Classification, FileFactsAreReadOnceAndKept) {
    const fs::path path = content("k1.lfo", {1, 2, 3, 4, 5});
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(
                                  std::chrono::sys_seconds(std::chrono::seconds(1700000000))));
    auto item = controller().makeItem(files.path(), "k1.lfo");
    ASSERT_TRUE(item);
    const auto info = controller().fileInfo(*item);
    EXPECT_EQ(info->fileSize, 5);
    EXPECT_EQ(info->lastWriteTime, 1700000000);

    writeText(path, "longer now");
    EXPECT_EQ(controller().fileInfo(*item), info);
    EXPECT_EQ(info->fileSize, 5);

    fs::remove(path);
    auto missing = controller().makeItem(files.path(), "k1.lfo");
    missing->setCategory(u"curve_curves");
    EXPECT_EQ(*controller().fileInfo(*missing), cw::model::ContentInformation{});
}

class QuickSync : public ControllerFixture {
protected:
    // An installer that counts its runs and writes a catalogue with one preset plug-in.
    void installer(bool writesCatalogue) {
        const fs::path script = data.path() / "Tessarine Installer";
        std::string body = "#!/bin/sh\necho run >> \"" + (data.path() / "runs").string() + "\"\n";
        if (writesCatalogue) {
            body +=
                "printf '%s' '{\"plugins\": [{\"id\": \"w\", \"fileName\": \"W.so\", "
                "\"displayName\": \"Wdrm\", \"presetExtension\": \"wdrm\"}]}' > \"" +
                (data.path() / "index.json").string() + "\"\n";
        }
        writeText(script, body);
        chmod(script.c_str(), 0755);
    }
    std::string runs() { return cw::testing::readFile(data.path() / "runs"); }
};

TEST_F(QuickSync, RunsOnceWhenTheCatalogueHasNoPresetExtension) {
    fs::remove(data.path() / "index.json");
    installer(true);
    EXPECT_THAT(categories(controller().contentTypes()), ::testing::Contains("wdrm"));
    EXPECT_EQ(toUtf8(controller().categoryFor(u"wdrm").displayName), "Wdrm Preset");
    EXPECT_EQ(runs(), "run\n");
}

TEST_F(QuickSync, RunsOnceAndKeepsTheFixedTypesWhenTheCatalogueStaysEmpty) {
    writeCatalogue(data.path(), {{"NoPresets", ""}});
    installer(false);
    EXPECT_EQ(controller().contentTypes().types().size(), 5u);
    EXPECT_EQ(runs(), "run\n");
}

TEST_F(QuickSync, DoesNotRunWithPresetExtensions) {
    installer(true);
    EXPECT_EQ(controller().contentTypes().types().size(), 7u);
    EXPECT_FALSE(fs::exists(data.path() / "runs"));
}

}  // namespace
