// Property check of the whole path: random folders of generated content, with random names,
// are packed by cratewright-cli, listed and extracted again. Copied files come back byte for
// byte, presets with their header, body and texts, samples and wavetables as FLAC files that
// `flac -t` accepts and that decode to the source's samples; hidden files stay out.
// The randomness is seeded; a failure names the seed (CW_PROPERTY_SEED=<seed> repeats it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "audio/SampleLoader.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "bank/PresetMetaData.h"
#include "base/TextConversion.h"
#include "cli/CliRun.h"
#include "controller/support/ContentFixtures.h"

namespace cw::cli {
namespace {

namespace fs = std::filesystem;
using namespace cw::cli::testing;
using audio::testing::Bytes;
using audio::testing::ChunkWriter;
using audio::testing::quoted;
using audio::testing::readFileBytes;
using audio::testing::TestFolder;
using namespace controller::testing;

// What a source file should become in the bank.
enum class Kind { Copied, Preset, Audio };

struct Expected {
    fs::path source;
    Kind kind;
};

class ContentMaker {
public:
    ContentMaker(std::uint32_t seed, fs::path root) : random_(seed), root_(std::move(root)) {}

    // Fills the folder; gives the entry name every visible file should have in the bank.
    std::map<std::string, Expected> make() {
        std::map<std::string, Expected> expected;
        for (int files = pick(3, 9); files > 0; --files) {
            std::string folder;
            for (int depth = pick(0, 2); depth > 0; --depth) folder += name(40) + "/";
            addFile(folder, pick(0, 7) == 0, expected);
        }
        return expected;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A name of pieces with spaces, UTF-8 and dots, at most `longest` bytes; now and then
    // filled up to exactly that.
    std::string name(std::size_t longest) {
        static const char* const pieces[] = {"kick", "Snare 02", "w\u00e4rm", "\u65e5\u672c",
                                             "\U0001F3B9", " lead ", "a.b", "x", "Pad-\u00df",
                                             "  ", "v1.0", "\u00e9t\u00e9"};
        // Several files must not share a name; a counter in front keeps them apart.
        std::string name = std::to_string(++count_) + "~";
        for (int n = pick(1, 3); n > 0; --n) name += pieces[pick(0, int(std::size(pieces)) - 1)];
        if (pick(0, 3) == 0) name += std::string(longest - std::min(longest, name.size()), 'n');
        if (name.size() > longest) name.resize(longest);
        return name;
    }

    Bytes randomBytes(std::size_t size) {
        Bytes bytes(size);
        for (auto& byte : bytes) byte = std::uint8_t(pick(0, 255));
        return bytes;
    }

    void addFile(const std::string& folder, bool hidden, std::map<std::string, Expected>& expected) {
        struct Type {
            const char* extension;
            const char* category;
            Kind kind;
        };
        static const Type types[] = {
            {".lfo", "lfo_curves", Kind::Copied},      {".curve", "curve_curves", Kind::Copied},
            {".remap", "remap_curves", Kind::Copied},  {".glintfield", "glintfield", Kind::Preset},
            {".wav", "samples", Kind::Audio},          {".wav", "wavetables", Kind::Audio},
        };
        const Type& type = types[pick(0, int(std::size(types)) - 1)];
        const std::string bankExtension = type.kind == Kind::Audio ? ".flac" : type.extension;
        // Up to the file system's 255 bytes, in the folder and in the bank alike.
        const std::string base = (hidden ? "." : "") +
                                 name(255 - std::max(std::strlen(type.extension),
                                                     bankExtension.size()) - (hidden ? 1 : 0));
        const fs::path source = root_ / (folder + base + type.extension);
        writeBytes(source, contentOf(type));
        if (hidden) return;
        expected[std::string(type.category) + "/" + folder + base + bankExtension] = {source,
                                                                                    type.kind};
    }

    template <typename Type>
    Bytes contentOf(const Type& type) {
        const std::string category = type.category;
        if (type.kind == Kind::Copied) return randomBytes(std::size_t(pick(0, 300)));
        if (type.kind == Kind::Preset) {
            const std::string json = R"({"author": "Au )" + std::to_string(pick(0, 99)) +
                                     R"(", "description": "D\u00e9 )" +
                                     std::to_string(pick(0, 99)) + R"("})";
            const Bytes body = randomBytes(std::size_t(pick(0, 100)));
            return preset(json, std::string(body.begin(), body.end()));
        }
        const std::uint16_t channels = category == "wavetables" ? 1 : std::uint16_t(pick(1, 2));
        const std::uint32_t frames =
            category == "wavetables" ? 64u * std::uint32_t(pick(1, 4)) : std::uint32_t(pick(1, 500));
        ChunkWriter chunks;
        chunks.chunk("fmt ", audio::testing::wavFormat(1, channels, 44100, 16));
        if (category == "wavetables") {
            const std::string marker = "<!>64";
            chunks.chunk("clm ", Bytes(marker.begin(), marker.end()));
        }
        chunks.chunk("data", randomBytes(std::size_t(frames) * channels * 2));
        return chunks.container("WAVE");
    }

    std::mt19937 random_;
    fs::path root_;
    int count_ = 0;
};

class PackRoundTripProperty : public ::testing::Test {
protected:
    PackRoundTripProperty() { writeStandardCatalogue(folder_ / "xdg" / "Tessarine"); }

    CliResult cli(const std::vector<std::string>& words) const {
        return runCli(words, folder_.path(),
                      "cd " + quoted(folder_.path()) +
                          " && XDG_DATA_HOME=" + quoted(folder_ / "xdg") + " ");
    }

    // The decoded samples at 16-bit precision: the bank's FLAC is peak-normalised 24-bit
    // with the peak stored beside it, so the sources' 16-bit values come back exactly.
    static std::vector<long> samplesOf(const fs::path& file) {
        audio::SampleLoader loader{file};
        loader.runToCompletion();
        std::vector<long> values;
        for (float sample : loader.buffer().samples()) values.push_back(std::lround(sample * 32768));
        return values;
    }

    // Regular files under `folder`, by their path relative to it.
    static std::set<std::string> filesUnder(const fs::path& folder) {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder));
        return files;
    }

    void checkEntry(const std::string& name, const Expected& expected, const fs::path& out) {
        SCOPED_TRACE(name);
        const fs::path extracted = out / name;
        const Bytes source = readFileBytes(expected.source);
        const Bytes copy = readFileBytes(extracted);
        switch (expected.kind) {
            case Kind::Copied: EXPECT_EQ(copy, source); break;
            case Kind::Preset: {
                // Header and body unchanged; the block rewritten with the same texts.
                const std::size_t oldBlock = 16 + (source[12] | source[13] << 8);
                ASSERT_GE(copy.size(), 12u + source.size() - oldBlock);
                EXPECT_TRUE(std::equal(source.begin(), source.begin() + 12, copy.begin()));
                EXPECT_TRUE(std::equal(source.begin() + long(oldBlock), source.end(),
                                       copy.end() - long(source.size() - oldBlock)));
                const auto before = bank::readPresetMetaData(expected.source);
                const auto after = bank::readPresetMetaData(extracted);
                EXPECT_EQ(after.author(), before.author());
                EXPECT_EQ(after.description(), before.description());
                break;
            }
            case Kind::Audio:
                ASSERT_TRUE(audio::testing::runCommand("flac -t -s " + quoted(extracted) +
                                                       " 2>/dev/null"));
                EXPECT_EQ(samplesOf(extracted), samplesOf(expected.source));
                break;
        }
    }

    TestFolder folder_;
};

TEST_F(PackRoundTripProperty, GeneratedFoldersPackListAndExtractToTheirContent) {
    const char* fixed = std::getenv("CW_PROPERTY_SEED");
    const std::uint32_t firstSeed = fixed ? std::uint32_t(std::stoul(fixed)) : 20261213u;
    const int rounds = fixed ? 1 : 5;
    for (std::uint32_t seed = firstSeed; seed < firstSeed + std::uint32_t(rounds); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (CW_PROPERTY_SEED=" +
                     std::to_string(seed) + " repeats it)");
        const fs::path content = folder_ / ("content-" + std::to_string(seed));
        const fs::path bank = folder_ / ("round-" + std::to_string(seed) + ".bank");
        const fs::path out = folder_ / ("out-" + std::to_string(seed));
        fs::create_directories(content);
        const auto expected = ContentMaker(seed, content).make();

        const CliResult packed = cli({"pack", "-o", bank.string(), content.string()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;

        const CliResult listed = cli({"list", bank.string()});
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        std::set<std::string> listedFiles;  // folder entries have no data offset
        for (const auto& entry : jsonLines(listed.out))
            if (entry["offset"] != 0) listedFiles.insert(entry["name"].get<std::string>());

        const CliResult extracted = cli({"extract", bank.string(), out.string()});
        ASSERT_EQ(extracted.exitCode, 0) << extracted.err;

        std::set<std::string> expectedFiles{"index.json"};
        for (const auto& [name, file] : expected) expectedFiles.insert(name);
        EXPECT_EQ(listedFiles, expectedFiles);
        EXPECT_EQ(filesUnder(out), expectedFiles);
        for (const auto& [name, file] : expected) checkEntry(name, file, out);
    }
}

}  // namespace
}  // namespace cw::cli
