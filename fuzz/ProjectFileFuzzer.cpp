// Reads arbitrary bytes as a project file and as the state file into a fresh model. What was
// read is written out and read again: the second copy must be the same as the first.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratch.h"
#include "controller/ProjectFiles.h"
#include "model/CratewrightModel.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void readAndRewrite(const fs::path& input, bool stateMode) {
    auto model = cw::model::CratewrightModel::create();
    try {
        if (!cw::controller::readProjectFile(*model, input, stateMode)) return;
    } catch (const std::exception&) {
        return;
    }
    const fs::path first = cw::fuzz::FuzzScratch::folder() / "first";
    const fs::path second = cw::fuzz::FuzzScratch::folder() / "second";
    cw::controller::writeProjectFile(*model, first, stateMode);
    auto again = cw::model::CratewrightModel::create();
    cw::controller::readProjectFile(*again, first, stateMode);
    cw::controller::writeProjectFile(*again, second, stateMode);
    if (fileText(first) != fileText(second)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path input = cw::fuzz::FuzzScratch::write("input.cratewrightproject", data, size);
    readAndRewrite(input, false);
    readAndRewrite(input, true);
    return 0;
}
