// Reads a preset's metadata block from arbitrary bytes, then writes the preset again with that
// metadata changed, as bank generation does, and reads the result back.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "bank/MetaData.h"
#include "bank/MetaDataBlock.h"
#include "bank/PresetMetaData.h"

namespace {

using cw::bank::MetaData;

void rewrite(const std::string& preset, MetaData& metaData) {
    metaData.setAuthor(metaData.author() + u" \u00e9");
    metaData.setDescription(metaData.description());
    std::istringstream in(preset);
    std::ostringstream out;
    try {
        cw::bank::pokeMetaData(out, in, metaData);
    } catch (const std::exception&) {
        if (!out.str().empty()) __builtin_trap();  // a failure must leave nothing written
        return;
    }
    // What was written reads back with the same texts.
    std::istringstream written(out.str());
    written.seekg(cw::bank::kPresetHeaderSize);
    const MetaData again(written);
    if (again.author() != metaData.author() || again.description() != metaData.description())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string preset(reinterpret_cast<const char*>(data), size);
    const auto path = cw::fuzz::FuzzScratch::write("preset", data, size);
    try {
        MetaData metaData = cw::bank::readPresetMetaData(path);
        (void)metaData.toJson();
        rewrite(preset, metaData);
    } catch (const std::exception&) {
    }
    // The block alone, as a stream, without the file's header rules.
    try {
        std::istringstream in(preset);
        MetaData metaData(in);
        (void)metaData.toJson();
    } catch (const std::exception&) {
    }
    return 0;
}
