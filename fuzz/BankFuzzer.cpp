// Opens arbitrary bytes as a bank, reads every entry, and extracts it into a folder that holds
// planted symbolic links pointing outside it. A bank either fails with an error or extracts
// every file with its own data; nothing outside the folder is ever created or changed.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "bank/BankExtraction.h"
#include "bank/BankReader.h"
#include "bank/EntryNames.h"

namespace {

namespace fs = std::filesystem;

const std::string kVictimText = "outside the extraction folder";

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// root/out is the extraction folder; root/outside must stay as it is.
void plantFolders(const fs::path& root) {
    fs::remove_all(root);
    fs::create_directories(root / "outside");
    fs::create_directories(root / "out");
    std::ofstream(root / "outside" / "victim", std::ios::binary) << kVictimText;
    fs::create_directory_symlink("../outside", root / "out" / "link");
    fs::create_symlink("../outside/victim", root / "out" / "victimlink");
}

void checkOutsideUntouched(const fs::path& root) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename());
    check(names.size() == 2);
    std::vector<fs::path> outside;
    for (const auto& entry : fs::directory_iterator(root / "outside"))
        outside.push_back(entry.path().filename());
    check(outside.size() == 1 && outside[0] == "victim");
    check(fs::is_regular_file(fs::symlink_status(root / "outside" / "victim")));
    check(fileText(root / "outside" / "victim") == kVictimText);
}

std::string joined(const std::vector<std::string_view>& elements) {
    std::string path;
    for (auto element : elements) path += (path.empty() ? "" : "/") + std::string(element);
    return path;
}

void readAndExtract(cw::bank::BankReader& reader, const fs::path& root) {
    std::map<std::string, std::string> expected;  // the last data of every file name
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        const auto data = reader.entryData(i);
        const auto& entry = reader.entries()[i];
        check(data.size() == entry.size);
        if (auto elements = cw::bank::entryNameElements(entry.name); elements && !entry.isFolder())
            expected[joined(*elements)] = std::string(data.begin(), data.end());
    }
    try {
        cw::bank::extractBank(reader, root / "out");
    } catch (const std::exception&) {
        return;
    }
    // A bank that extracted held only names that stay inside the folder.
    for (const auto& entry : reader.entries()) check(cw::bank::isSafeEntryName(entry.name));
    for (const auto& [name, data] : expected) {
        const fs::path file = root / "out" / name;
        check(fs::is_regular_file(fs::symlink_status(file)));
        check(fileText(file) == data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path bank = cw::fuzz::FuzzScratch::write("input.bank", data, size);
    // Two levels down, so a name that climbs two levels is caught too.
    const fs::path above = cw::fuzz::FuzzScratch::folder() / "above";
    const fs::path root = above / "inner" / "root";
    plantFolders(root);
    try {
        cw::bank::BankReader reader(bank);
        check(reader.fileSize() == size);
        readAndExtract(reader, root);
    } catch (const std::exception&) {
    }
    checkOutsideUntouched(root);
    for (const fs::path& level : {above, above / "inner"}) {
        auto children = fs::directory_iterator(level);
        check(std::distance(begin(children), end(children)) == 1);
    }
    return 0;
}
