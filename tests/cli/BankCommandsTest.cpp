// Runs cratewright-cli list and extract on banks laid out here, well-formed and hostile.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/support/TestFolder.h"
#include "bank/BankBytes.h"
#include "cli/CliRun.h"

namespace cw::cli {
namespace {

namespace fs = std::filesystem;
using namespace cw::cli::testing;
using audio::testing::TestFolder;
using bank::test::bankOf;

// Fixture that runs the command-line program inside a TestFolder, with bank files written under
// its work subfolder.
class BankCommandsTest : public ::testing::Test {
protected:
    // Made before each test so bank can write there.
    void SetUp() override { fs::create_directories(work_); }

    CliResult cli(const std::vector<std::string>& words) const {
        return runCli(words, folder_.path());
    }

    // Each call writes a new file, b1.bank, b2.bank and so on, so banks made in one test never
    // overwrite each other; count_ is mutable because this method is const.
    fs::path bank(const std::string& bytes) const {
        const auto file = work_ / ("b" + std::to_string(++count_) + ".bank");
        // TestFolder::write takes a name relative to the folder, hence the conversion from the
        // absolute path.
        folder_.write(fs::relative(file, folder_.path()).string(),
                      audio::testing::Bytes(bytes.begin(), bytes.end()));
        return file;
    }

    TestFolder folder_;
    fs::path work_ = folder_ / "work";
    mutable int count_ = 0;
};

// Entries with nullopt are directories, the others files with that content; lfos/slow.lfo is an
// empty file with no directory entry for lfos.
const std::vector<bank::test::BankEntrySpec> kMixed = {{"index.json", "{}\n"},
                                                       {"samples", std::nullopt},
                                                       {"samples/Kicks", std::nullopt},
                                                       {"samples/Kicks/k1.flac", "fLaC"},
                                                       {"lfos/slow.lfo", ""}};

TEST_F(BankCommandsTest, ListPrintsNameOffsetAndSizePerLine) {
    const CliResult result = cli({"list", bank(bankOf(kMixed)).string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The first data byte comes after 32 bytes, five table entries of 24 bytes each, and the five
    // names each with one extra byte: index.json is 10 + 1 = 11, samples 8, samples/Kicks 14,
    // samples/Kicks/k1.flac 22, lfos/slow.lfo 14.
    const std::uint64_t data = 32 + 5 * 24 + 11 + 8 + 14 + 22 + 14;
    // File data follows in entry order: the 3 bytes of index.json at data, the 4 of k1.flac at
    // data + 3, the empty file at data + 7; directories show offset 0 and size 0.
    EXPECT_EQ(result.out, "{\"name\":\"index.json\",\"offset\":" + std::to_string(data) +
                              ",\"size\":3}\n"
                              "{\"name\":\"samples\",\"offset\":0,\"size\":0}\n"
                              "{\"name\":\"samples/Kicks\",\"offset\":0,\"size\":0}\n"
                              "{\"name\":\"samples/Kicks/k1.flac\",\"offset\":" +
                              std::to_string(data + 3) +
                              ",\"size\":4}\n"
                              "{\"name\":\"lfos/slow.lfo\",\"offset\":" +
                              std::to_string(data + 7) + ",\"size\":0}\n");
    EXPECT_TRUE(result.err.empty());
}

TEST_F(BankCommandsTest, ListShowsHostileNamesWithoutActingOnThem) {
    const CliResult result =
        cli({"list", bank(bankOf({{"../x", "1"}, {"/abs", "2"}, {"a\xff", "3"}})).string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> names;
    for (const nlohmann::json& entry : jsonLines(result.out)) names.push_back(entry["name"]);
    // list prints the names as they are, except the invalid byte, which becomes the UTF-8 bytes of
    // U+FFFD.
    EXPECT_EQ(names, (std::vector<std::string>{"../x", "/abs", "a\xef\xbf\xbd"}));
}

TEST_F(BankCommandsTest, ExtractWritesTheEntriesUnderTheFolder) {
    const fs::path into = folder_ / "extracted";
    const CliResult result = cli({"extract", bank(bankOf(kMixed)).string(), into.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(textOf(into / "index.json"), "{}\n");
    EXPECT_EQ(textOf(into / "samples/Kicks/k1.flac"), "fLaC");
    EXPECT_EQ(textOf(into / "lfos/slow.lfo"), "");
    // Directory entries are made as folders.
    EXPECT_TRUE(fs::is_directory(into / "samples/Kicks"));
}

TEST_F(BankCommandsTest, ExtractRefusesNamesOutsideTheFolderAndWritesNothing) {
    const fs::path into = work_ / "into";
    // Each name leaves the target: by a parent step, by an absolute path, or by more parent steps
    // than folders.
    for (const char* hostile : {"../x", "/abs", "samples/../../x"}) {
        const fs::path file = bank(bankOf({{"index.json", "{}"}, {hostile, "evil"}}));
        const CliResult result = cli({"extract", file.string(), into.string()});
        EXPECT_EQ(result.exitCode, 1) << hostile;
        EXPECT_EQ(result.err, "cratewright-cli extract: Refusing to extract '" +
                                  std::string(hostile) + "': the name would land outside " +
                                  into.string() + "\n");
        // The refusal comes before anything is made, so not even the target folder exists.
        EXPECT_FALSE(fs::exists(into));
        EXPECT_FALSE(fs::exists(work_ / "x"));
        EXPECT_FALSE(fs::exists(folder_ / "x"));
    }
    // The absolute name was not written at the root of the file system either.
    EXPECT_FALSE(fs::exists("/abs"));
}

TEST_F(BankCommandsTest, FilesThatAreNotBanksGetAClearError) {
    const fs::path text = bank("just some text, long enough to hold a header");
    // 100 bytes hold the start of the bank but not its whole table of five entries.
    const fs::path truncated = bank(bankOf(kMixed).substr(0, 100));
    const fs::path missing = work_ / "missing.bank";
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {text, "Not a bank file: " + text.string() + ": the bank signature is missing"},
        {truncated, "Not a bank file: " + truncated.string() +
                        ": the table of 5 entries runs past the end of the file"},
        {missing, "Error reading file: " + missing.string()}};
    for (const auto& [file, message] : cases) {
        for (const std::string command : {"list", "extract"}) {
            std::vector<std::string> words = {command, file.string()};
            // extract needs a target folder as its third word.
            if (command == "extract") words.push_back((folder_ / "into").string());
            const CliResult result = cli(words);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.out.empty());
            EXPECT_EQ(result.err, "cratewright-cli " + command + ": " + message + "\n");
        }
    }
    // No failed extract created the target folder.
    EXPECT_FALSE(fs::exists(folder_ / "into"));
}

TEST_F(BankCommandsTest, WrongCommandLinesAreUsageErrors) {
    for (const std::vector<std::string>& words : {std::vector<std::string>{"list"},
                                                  {"list", "a", "b"},
                                                  {"list", "--all", "a"},
                                                  {"extract", "a"},
                                                  {"extract", "a", "b", "c"}}) {
        const CliResult result = cli(words);
        // Wrong word counts and unknown options exit with 2 and a message on stderr.
        EXPECT_EQ(result.exitCode, 2) << words.size();
        EXPECT_FALSE(result.err.empty());
    }
    for (const char* command : {"list", "extract"}) {
        const CliResult help = cli({command, "--help"});
        // --help is not an error: it exits with 0 and puts the usage text on stdout.
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.starts_with(std::string("Usage: cratewright-cli ") + command))
            << help.out;
    }
}

}  // namespace
}  // namespace cw::cli
