/*
 * Checks how the controller sorts files into content types and builds items from them. This covers
 * the table of fixed types and catalogue presets, category and destination from the extension,
 * descriptions and authors from sample headers and preset blocks, reasons for files that cannot be
 * added, folder walks, and cached file facts. The QuickSync tests write an installer script before
 * the controller is first created. Construction runs that script when the catalogue is missing or
 * lists no preset extension.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>

#include "audio/support/ChunkWriter.h"
#include "base/Signal.h"
#include "base/TextConversion.h"
#include "log/Logger.h"
#include "controller/support/ControllerFixture.h"
#include "controller/support/WithoutAccessOverride.h"

namespace {

namespace fs = std::filesystem;
using cw::base::toUtf8;
using namespace cw::controller::testing;

// This is the character a description puts between a number and its unit, as in "1.50" followed by
// it and "s".
const std::string nb = "\u202F";

class Classification : public ControllerFixture {};

// Gives the table's categories in table order, as UTF-8 for matchers.
std::vector<std::string> categories(const cw::controller::ContentTypeTable& table) {
    std::vector<std::string> result;
    for (const auto& type : table.types()) result.push_back(toUtf8(type.category));
    return result;
}

// Five fixed types come first, then one preset type per catalogue plug-in. The extension list
// holds sample and preset extensions but no curve extensions. Only the glintfield preset allows
// editing its author and description.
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

// The lookup does not fold case, and the message quotes the name that was asked for.
TEST_F(Classification, UnknownCategoryIsAnErrorCaseSensitively) {
    try {
        controller().categoryFor(u"Samples");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unable to find category for 'Samples'");
    }
}

// The upper-case extension is still recognised. The destination keeps the folder and stem but
// takes ".flac". 66150 stereo frames at 44.1 kHz give "1.50 s", and with no artist tag the author
// is empty.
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

// A mono 32-bit file of 524288 frames is a wavetable. Its description counts 256 table frames, so
// each holds 524288 / 256 = 2048 samples.
TEST_F(Classification, MonoTableOf524288FramesIsAWavetable) {
    content("table.wav", silentWav(1, 524288, 44100, 32));
    auto item = controller().makeItem(files.path(), "table.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "wavetables");
    EXPECT_EQ(toUtf8(item->description().value()), "256 frames, 32-bit");
    EXPECT_EQ(toUtf8(controller().displayNameOf(*item)), "Wavetable");
}

// The same length in stereo is an ordinary sample, so the channel count takes part in the choice.
TEST_F(Classification, StereoFileOf524288FramesIsASample) {
    content("long.wav", silentWav(2, 524288));
    auto item = controller().makeItem(files.path(), "long.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "samples");
}

// Each file left out says why; a sample the bank could not take is never added (the header
// read applies the decoder's format checks), and neither is a name a project cannot hold.
TEST_F(Classification, FilesThatAreNotUsableGiveNoItemAndAReason) {
    using cw::audio::testing::wavFile;
    using cw::audio::testing::wavFormat;
    // No extension and a trailing dot share one reason. A cut-off RIFF header, an unsupported
    // format code or bit depth, a zero-length file and audio data cut short each get their own
    // reason.
    content("noextension", silentWav(1, 10));
    content("broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    content("notes.txt", {'x'});
    content("trailing.", {'x'});
    content("adpcm.wav", wavFile(wavFormat(2, 1, 8000, 4), Bytes(8, 0)));
    content("twelve.wav", wavFile(wavFormat(1, 1, 8000, 12), Bytes(8, 0)));
    content("latin1-\xE9t\xE9.lfo", {'x'});
    content("empty.wav", {});
    Bytes cut = silentWav(1, 100);
    cut.resize(cut.size() - 10);
    content("cut.wav", cut);
    content("locked.lfo", {'x'});
    // This file gets "No permission to read it." while the WithoutAccessOverride object below is
    // alive.
    fs::permissions(files.path() / "locked.lfo", fs::perms::none);
    const std::pair<const char*, const char*> cases[] = {
        {"noextension", "It has no file extension, so its kind is unknown."},
        {"broken.wav", "Not a WAV, AIFF or FLAC file."},
        {"notes.txt", "Not a kind of file a bank holds (.txt)."},
        {"trailing.", "It has no file extension, so its kind is unknown."},
        {"adpcm.wav", "Unsupported WAV data format '2'."},
        {"twelve.wav", "Unsupported WAV bit depth '12'."},
        {"latin1-\xE9t\xE9.lfo", "Its name is not valid UTF-8, which a project file cannot hold."},
        {"empty.wav", "The file is empty."},
        {"cut.wav", "The file ends before its audio data."},
        {"locked.lfo", "No permission to read it."},
    };
    WithoutAccessOverride unprivileged;
    for (const auto& [name, reason] : cases) {
        std::string whyNot;
        // makeItem returns no item and writes the reason into whyNot.
        EXPECT_FALSE(controller().makeItem(files.path(), name, &whyNot)) << name;
        EXPECT_EQ(whyNot, reason) << name;
    }

    std::vector<std::string> logged;
    std::vector<std::string> warnings;
    // The logger is connected after the makeItem calls, so only the addPath runs below are
    // captured.
    cw::base::ScopedConnection logging =
        cw::log::Logger::instance().connect([&](int32_t level, const std::u16string& text) {
            logged.push_back(toUtf8(text));
            if (level == cw::log::kWarningLevel) warnings.push_back(toUtf8(text));
        });
    std::vector<cw::controller::SkippedFile> skipped;
    // With a list passed in, addPath reports each skipped file there: all ten are skipped and
    // nothing is added.
    controller().addPath(files.path(), &skipped);
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(skipped.size(), std::size(cases));
    for (const auto& file : skipped) {
        // The log holds text: a name that is not UTF-8 shows with U+FFFD in it.
        const std::string line = "Skipped " + file.path.string() + ": " + file.reason;
        // The expected line goes through UTF-16 and back, which replaces the Latin-1 bytes in the
        // same way as the logged text.
        EXPECT_THAT(logged, ::testing::Contains(toUtf8(cw::base::toUtf16(line))));
    }
    // A caller that takes the list names the files itself: no warning on top.
    EXPECT_TRUE(warnings.empty());
    // Without the list (the window), only the name a project cannot hold is a warning.
    controller().addPath(files.path());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("not valid UTF-8"));
}

TEST_F(Classification, G711SamplesAreAdded) {
    using cw::audio::testing::wavFile;
    using cw::audio::testing::wavFormat;
    // 8000 one-byte samples at 8000 Hz give 8000 frames (1.00 s) in mono, and 4000 frames (500 ms)
    // in stereo.
    content("mulaw.wav", wavFile(wavFormat(7, 1, 8000, 8), Bytes(8000, 0xFF)));
    content("alaw.wav", wavFile(wavFormat(6, 2, 8000, 8), Bytes(8000, 0xD5)));
    auto mulaw = controller().makeItem(files.path(), "mulaw.wav");
    auto alaw = controller().makeItem(files.path(), "alaw.wav");
    ASSERT_TRUE(mulaw && alaw);
    EXPECT_EQ(toUtf8(mulaw->description().value()), "1.00" + nb + "s, 8.00" + nb + "kHz, 8-bit, Mono");
    EXPECT_EQ(toUtf8(alaw->description().value()), "500" + nb + "ms, 8.00" + nb + "kHz, 8-bit, Stereo");
}

// Adding a sample opens it once: the header read that classifies it also describes it.
TEST_F(Classification, AddingASampleReadsItsHeaderOnce) {
    const fs::path path = content("k1.wav", silentWav(1, 100));
    // A non-blocking inotify watch on the file records every open made while the item is built.
    const int watcher = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, path.c_str(), IN_OPEN), 0);
    ASSERT_TRUE(controller().makeItem(files.path(), "k1.wav"));
    int opens = 0;
    alignas(inotify_event) char events[4096];
    // Drains every queued event. Each inotify_event is followed by len bytes of name, which are
    // skipped to reach the next event.
    for (ssize_t got; (got = read(watcher, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN) ++opens;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watcher);
    EXPECT_EQ(opens, 1);
}

// A "\" is an ordinary character of a Linux file name: the project names the file exactly,
// so a saved project packs again; inside the bank the "\" separates folders, as it would in
// a Windows archive's names, and no entry name holds one.
TEST_F(Classification, NamesWithBackslashesPackAgainFromTheirProject) {
    // Source paths keep the backslash, while the destination treats it as a separator.
    // "we\ird.lfo" becomes "we/ird.lfo", and a leading backslash is dropped, giving "lead.lfo".
    content("Mod/we\\ird.lfo", {'l', 'f', 'o'});
    content("Mod/\\lead.lfo", {'x'});
    controller().addPath(files.path() / "Mod");
    ASSERT_EQ(model->items().size(), 2u);
    const fs::path project = files.path() / "p.cratewrightproject";
    controller().saveProject(project);
    controller().newProject();
    controller().openProject(project);
    ASSERT_EQ(model->items().size(), 2u);
    std::set<std::string> sources;
    std::set<std::string> destinations;
    for (const auto& item : model->items()) {
        sources.insert(item->srcPath().string());
        destinations.insert(toUtf8(item->dstPath().value()));
    }
    // std::set sorts its contents, so the "\lead" path comes before "we\ird", as the backslash
    // sorts before "w".
    EXPECT_THAT(sources, ::testing::ElementsAre((files.path() / "Mod/\\lead.lfo").string(),
                                                (files.path() / "Mod/we\\ird.lfo").string()));
    EXPECT_THAT(destinations, ::testing::ElementsAre("lead.lfo", "we/ird.lfo"));
    EXPECT_NO_THROW(controller().generateBank(files.path() / "out.bank"));
}

// Curve items show "N/A" for author and description, and the destination keeps the extension's
// original case.
TEST_F(Classification, CurveFilesAreNotAvailableForAuthorAndDescription) {
    content("Wobble/slow.LFO", {1, 2, 3});
    auto item = controller().makeItem(files.path(), "Wobble/slow.LFO");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "lfo_curves");
    EXPECT_EQ(toUtf8(item->dstPath().value()), "Wobble/slow.LFO");
    EXPECT_EQ(toUtf8(item->author().value()), "N/A");
    EXPECT_EQ(toUtf8(item->description().value()), "N/A");
}

// The author and description come from the preset's metadata block, and other keys are ignored.
TEST_F(Classification, PresetAuthorAndDescriptionComeFromItsBlock) {
    content("lead.glintfield",
            preset(R"({"author": "Ann", "description": "Bright lead", "other": "x"})", "BODY"));
    auto item = controller().makeItem(files.path(), "lead.glintfield");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->category()), "glintfield");
    EXPECT_EQ(toUtf8(item->author().value()), "Ann");
    EXPECT_EQ(toUtf8(item->description().value()), "Bright lead");
}

// An unreadable block does not stop the item from being made; the two fields simply stay "N/A".
TEST_F(Classification, PresetWithUnreadableBlockKeepsNotAvailable) {
    content("broken.glintfield", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    auto item = controller().makeItem(files.path(), "broken.glintfield");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(item->author().value()), "N/A");
    EXPECT_EQ(toUtf8(item->description().value()), "N/A");
}

// The drift type does not allow editing, so its block is not read even when it is valid.
TEST_F(Classification, PresetOfAnotherPlugInIsNotRead) {
    content("pad.drift", preset(R"({"author": "Ann", "description": "Pad"})", "BODY"));
    auto item = controller().makeItem(files.path(), "pad.drift");
    ASSERT_TRUE(item);
    EXPECT_EQ(toUtf8(controller().displayNameOf(*item)), "Drift Preset");
    EXPECT_EQ(toUtf8(item->author().value()), "N/A");
    EXPECT_EQ(toUtf8(item->description().value()), "N/A");
}

// A folder walk skips names that begin with a dot, but naming the file directly adds it, with a
// destination relative to its own folder.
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

// An add that makes no item changes nothing: no content signal, no "*".
TEST_F(Classification, AddingAFolderKeepsPathsBelowItAndMarksEditedOnlyWhenItAdds) {
    // Destinations are relative to the added folder, so Drums/Kicks/k1.wav becomes Kicks/k1.flac,
    // and the bank path adds the category in front.
    content("Drums/Kicks/k1.wav", silentWav(1, 10));
    content("Drums/notes.txt", {'x'});
    int changes = 0;
    cw::base::ScopedConnection counted = model->contentChanged().connect([&] { ++changes; });

    controller().addPath(files.path() / "Drums");
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(toUtf8(model->items()[0]->dstPath().value()), "Kicks/k1.flac");
    EXPECT_EQ(model->items()[0]->bankPath().generic_string(), "samples/Kicks/k1.flac");
    EXPECT_EQ(changes, 1);

    // With edited cleared, adding an unusable file and an empty folder must leave the item count,
    // the change count and the edited flag as they were.
    model->edited().setValue(0);
    controller().addPath(files.path() / "Drums" / "notes.txt");
    fs::create_directory(files.path() / "Empty");
    controller().addPath(files.path() / "Empty");
    EXPECT_EQ(model->items().size(), 1u);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model->edited().isOn());
}

TEST_F(Classification, FileFactsAreReadOnceAndKept) {
    const fs::path path = content("k1.lfo", {1, 2, 3, 4, 5});
    // A whole-second write time lets lastWriteTime be compared exactly in seconds.
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(
                                  std::chrono::sys_seconds(std::chrono::seconds(1700000000))));
    auto item = controller().makeItem(files.path(), "k1.lfo");
    ASSERT_TRUE(item);
    const auto info = controller().fileInfo(*item);
    EXPECT_EQ(info->fileSize, 5);
    EXPECT_EQ(info->lastWriteTime, 1700000000);

    // Rewriting the file changes nothing: fileInfo returns the same cached object, still with the
    // first size.
    writeText(path, "longer now");
    EXPECT_EQ(controller().fileInfo(*item), info);
    EXPECT_EQ(info->fileSize, 5);

    // A second item for the same file is first queried only after the file is gone. It gets an
    // all-default ContentInformation instead of an error.
    auto missing = controller().makeItem(files.path(), "k1.lfo");
    ASSERT_TRUE(missing);
    missing->setCategory(u"curve_curves");
    fs::remove(path);
    EXPECT_EQ(*controller().fileInfo(*missing), cw::model::ContentInformation{});
}

class QuickSync : public ControllerFixture {
protected:
    // An installer that counts its runs and writes a catalogue with one preset plug-in.
    void installer(bool writesCatalogue) {
        // Each run of the script appends "run" to a runs file, so runs() shows how often the
        // controller started it. On request, it also writes a catalogue with one plug-in whose
        // preset extension is wdrm.
        const fs::path script = data.path() / "Tessarine Installer";
        std::string body = "#!/bin/sh\necho run >> \"" + (data.path() / "runs").string() + "\"\n";
        if (writesCatalogue) {
            body +=
                "printf '%s' '{\"plugins\": [{\"id\": \"w\", \"fileName\": \"W.so\", "
                "\"displayName\": \"Wdrm\", \"presetExtension\": \"wdrm\"}]}' > \"" +
                (data.path() / "index.json").string() + "\"\n";
        }
        writeText(script, body);
        // The script has to be executable for the controller to start it.
        chmod(script.c_str(), 0755);
    }
    std::string runs() { return cw::testing::readFile(data.path() / "runs"); }
};

// With no catalogue, the installer runs once, and the catalogue it writes is read during the same
// start, adding the wdrm preset type.
TEST_F(QuickSync, RunsOnceWhenTheCatalogueHasNoPresetExtension) {
    fs::remove(data.path() / "index.json");
    installer(true);
    EXPECT_THAT(categories(controller().contentTypes()), ::testing::Contains("wdrm"));
    EXPECT_EQ(toUtf8(controller().categoryFor(u"wdrm").displayName), "Wdrm Preset");
    EXPECT_EQ(runs(), "run\n");
}

// The only plug-in has an empty preset extension, so the installer runs once. It writes nothing,
// and only the five fixed types remain.
TEST_F(QuickSync, RunsOnceAndKeepsTheFixedTypesWhenTheCatalogueStaysEmpty) {
    writeCatalogue(data.path(), {{"NoPresets", ""}});
    installer(false);
    EXPECT_EQ(controller().contentTypes().types().size(), 5u);
    EXPECT_EQ(runs(), "run\n");
}

// A first start without any catalogue says the catalogue is missing; a catalogue without preset
// extensions says that.
TEST_F(QuickSync, LogSaysWhetherTheCatalogueIsMissingOrHasNoPresetExtension) {
    // With the catalogue missing, the log says so and does not claim that extensions are missing.
    // A catalogue without preset extensions logs that instead.
    std::vector<std::string> logged;
    cw::base::ScopedConnection logging =
        cw::log::Logger::instance().connect([&](int32_t, const std::u16string& text) {
            logged.push_back(toUtf8(text));
        });
    fs::remove(data.path() / "index.json");
    installer(false);
    controller();
    EXPECT_THAT(logged, ::testing::Contains("Plug-in catalogue missing: " +
                                            (data.path() / "index.json").string() +
                                            " (no Tessarine plug-ins installed yet)"));
    EXPECT_THAT(logged, ::testing::Not(::testing::Contains("Preset extensions missing in index.json")));

    logged.clear();
    writeCatalogue(data.path(), {{"NoPresets", ""}});
    // Building a controller directly repeats the start-up check on the same model, now with the
    // catalogue present.
    cw::controller::CratewrightController second(exe.path(), model, data.path());
    EXPECT_THAT(logged, ::testing::Contains("Preset extensions missing in index.json"));
}

// The fixture's catalogue already lists preset extensions, which gives seven types. The installer
// never runs, so no runs file exists.
TEST_F(QuickSync, DoesNotRunWithPresetExtensions) {
    installer(true);
    EXPECT_EQ(controller().contentTypes().types().size(), 7u);
    EXPECT_FALSE(fs::exists(data.path() / "runs"));
}

}  // namespace
