/*
 * Tests extractBank, which writes a bank's entries as files and folders under a target folder, and
 * the entry-name checks it relies on. Banks are built on disk with BankWriter and read back with
 * BankReader before extraction. The cases cover duplicate entries, empty files, hostile and
 * overlong names, symbolic links, and clashes between files and folders. They check that a refused
 * bank leaves nothing written and that each error names the entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bank/BankExtraction.h"
#include "bank/BankWriter.h"
#include "bank/EntryNames.h"
#include "base/TemporaryFolder.h"

namespace cw::bank {
namespace {

namespace fs = std::filesystem;
using cw::testing::readFile;
using cw::testing::writeFile;

// (name, data); data nullptr makes a folder entry.
using EntrySpec = std::pair<std::string, const char*>;

class BankExtractionTest : public ::testing::Test {
protected:
    fs::path makeBank(const std::vector<EntrySpec>& entries) {
        const fs::path path = folder_.path() / "in.bank";
        BankWriter writer(path);
        // Every name is added before any data is written, because the writer leaves out of its
        // table any entry added after the first data. Entries with null data stay folders.
        for (const auto& entry : entries) writer.addEntry(entry.first);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].second) writer.writeEntry(i, std::string_view(entries[i].second));
        }
        writer.finish();
        return path;
    }

    std::string extractError(const fs::path& bank, const fs::path& into) {
        BankReader reader(bank);
        try {
            extractBank(reader, into);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        // An empty string means the extraction succeeded.
        return "";
    }

    fs::path out() const { return folder_.path() / "out"; }

    cw::testing::TemporaryFolder folder_;
};

TEST_F(BankExtractionTest, WritesFoldersAndFilesUnderTheFolder) {
    // There is no folder entry for "lfos", so extraction must create missing parent folders
    // itself. The repeated k1.flac shows which copy wins.
    BankReader reader(makeBank({{"index.json", "{}\n"},
                                {"samples", nullptr},
                                {"samples/Kicks", nullptr},
                                {"samples/Kicks/k1.flac", "fLaC1"},
                                {"samples/Empty", nullptr},
                                {"lfos/x.lfo", ""},
                                {"samples/Kicks/k1.flac", "fLaC2"}}));
    extractBank(reader, out() / "new");

    EXPECT_EQ(readFile(out() / "new/index.json"), "{}\n");
    EXPECT_EQ(readFile(out() / "new/samples/Kicks/k1.flac"), "fLaC2");  // the later one
    EXPECT_TRUE(fs::is_directory(out() / "new/samples/Empty"));
    EXPECT_TRUE(fs::is_regular_file(out() / "new/lfos/x.lfo"));
    EXPECT_EQ(fs::file_size(out() / "new/lfos/x.lfo"), 0u);
    // Listing the whole tree also shows that nothing else was created, such as a leftover
    // temporary file.
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(out())) {
        names.push_back(fs::relative(item.path(), out()).string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new", "new/index.json", "new/lfos",
                                               "new/lfos/x.lfo", "new/samples", "new/samples/Empty",
                                               "new/samples/Kicks", "new/samples/Kicks/k1.flac"}));
}

TEST_F(BankExtractionTest, ReplacesExistingFiles) {
    fs::create_directories(out());
    writeFile(out() / "a.txt", "old contents that are longer");
    BankReader reader(makeBank({{"a.txt", "new"}}));
    extractBank(reader, out());
    EXPECT_EQ(readFile(out() / "a.txt"), "new");
}

TEST(EntryNamesTest, OnlyRelativeNamesWithoutDotElementsAreSafe) {
    // A backslash also counts as a separator, so a\b passes as two plain elements while ..\x is
    // refused just like ../x. Empty elements, as in "a//b" or "a/", are refused, and so are "."
    // and "..".
    for (const char* name :
         {"a", "index.json", "samples/Kicks/k1.flac", "a\\b", "..a", "a..", ".hidden", "a b/c"}) {
        EXPECT_TRUE(isSafeEntryName(name)) << name;
    }
    for (const char* name : {"", "/abs", "\\abs", "../x", "..\\x", "a/../../x", "a/..", "./a",
                             "a/./b", "a//b", "a/", ".", ".."}) {
        EXPECT_FALSE(isSafeEntryName(name)) << name;
    }
    EXPECT_EQ(*entryNameElements("samples\\Kicks/k1.flac"),
              (std::vector<std::string_view>{"samples", "Kicks", "k1.flac"}));
}

TEST_F(BankExtractionTest, AHostileNameRefusesTheBankBeforeAnythingIsWritten) {
    for (const char* hostile : {"../x", "/abs", "a/../../x", "..\\x"}) {
        const fs::path bank = makeBank({{"index.json", "{}"}, {"ok/file", "1"}, {hostile, "evil"}});
        const std::string error = extractError(bank, out());
        EXPECT_EQ(error, "Refusing to extract '" + std::string(hostile) +
                             "': the name would land outside " + out().string());
        // The hostile entry comes after two harmless ones, so this shows that every name is
        // checked before the first file is written.
        EXPECT_FALSE(fs::exists(out())) << hostile;
        EXPECT_FALSE(fs::exists(folder_.path() / "x"));
        EXPECT_FALSE(fs::exists("/abs"));
    }
}

TEST_F(BankExtractionTest, AnElementLongerThanAFileNameRefusesTheBankBeforeAnythingIsWritten) {
    const std::string longest(255, 'k');
    // 255 bytes is the longest element accepted; 252 bytes plus ".flac" makes 257.
    const std::string overlong = std::string(252, 'k') + ".flac";
    // overlongEntryNameElement splits on both separators and returns the first element over the
    // limit, or an empty string when there is none.
    EXPECT_EQ(overlongEntryNameElement("samples/" + longest + "\\" + overlong + "/x"), overlong);
    EXPECT_EQ(overlongEntryNameElement("samples/" + longest), "");

    const fs::path bank = makeBank({{"index.json", "{}"}, {"samples/" + longest, "1"},
                                    {"samples/" + overlong, "2"}});
    EXPECT_EQ(extractError(bank, out()),
              "Cannot extract 'samples/" + overlong + "': '" + overlong +
                  "' is longer than 255 bytes, the longest file name allowed");
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(BankExtractionTest, SymbolicLinksInsideTheFolderAreNotFollowed) {
    const fs::path outside = folder_.path() / "outside";
    fs::create_directories(outside);
    writeFile(outside / "target", "precious");
    fs::create_directories(out());
    // "samples" links to a folder outside out(), and "link.txt" points at a file there.
    fs::create_directory_symlink(outside, out() / "samples");
    fs::create_symlink(outside / "target", out() / "link.txt");

    // A link where a folder should be stops the extraction.
    const std::string error = extractError(makeBank({{"samples/k.flac", "evil"}}), out());
    EXPECT_EQ(
        error,
        "Cannot extract 'samples/k.flac': 'samples' is not a folder (a file or a symbolic link)");
    EXPECT_FALSE(fs::exists(outside / "k.flac"));

    // A link where a file should be is replaced by the file; its target stays as it was.
    BankReader reader(makeBank({{"link.txt", "new"}}));
    extractBank(reader, out());
    EXPECT_FALSE(fs::is_symlink(out() / "link.txt"));
    EXPECT_EQ(readFile(out() / "link.txt"), "new");
    EXPECT_EQ(readFile(outside / "target"), "precious");
}

TEST_F(BankExtractionTest, ConflictsBetweenFilesAndFoldersNameTheEntry) {
    EXPECT_EQ(extractError(makeBank({{"a", "file"}, {"a/b", "x"}}), out()),
              "Cannot extract 'a/b': 'a' is not a folder (a file or a symbolic link)");
    // The first extraction wrote file "a" before failing on "a/b", because this clash only shows
    // up while writing. After this line out() holds "a" and "dir", which is the count of two
    // checked below.
    fs::create_directories(out() / "dir/inner");
    const std::string error = extractError(makeBank({{"dir", "file"}}), out());
    // The text after this prefix comes from the failure itself and is not checked.
    EXPECT_TRUE(error.starts_with("Cannot extract 'dir': cannot replace 'dir': ")) << error;
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(out()), fs::directory_iterator()), 2);
}

TEST_F(BankExtractionTest, AFolderThatCannotBeCreatedIsAnError) {
    writeFile(folder_.path() / "file", "x");
    // The destination is a regular file, so opening it as the target folder fails.
    const std::string error = extractError(makeBank({{"a", "1"}}), folder_.path() / "file");
    EXPECT_TRUE(error.starts_with("Cannot open folder " + (folder_.path() / "file").string()))
        << error;
}

}  // namespace
}  // namespace cw::bank
