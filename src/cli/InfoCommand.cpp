/*
 * Implements the info command. For each file operand it runs a sample loader, either for
 * information only or with full decoding, and turns what the loader reports into an ordered JSON
 * object printed as one line. Options are checked before any file is read. A failed file still
 * prints its object, with its status and message, and the exit status records whether every load
 * ended Done.
 */
#include "cli/InfoCommand.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "audio/FourCC.h"
#include "audio/SampleLoader.h"
#include "base/TextConversion.h"

namespace cw::cli {

namespace {

nlohmann::ordered_json metaDataJson(const audio::SampleMetaData& meta) {
    // ordered_json keeps the keys in this order in the printed line.
    return {{"source", meta.source},       {"rootKey", meta.rootKey}, {"loopMode", meta.loopMode},
            {"loopStart", meta.loopStart}, {"loopEnd", meta.loopEnd}, {"auxA", meta.auxA},
            {"auxB", meta.auxB}};
}

float peakOf(const audio::SampleBuffer& buffer) {
    float peak = 0.0f;
    // The peak is the largest absolute sample over all channels; an empty buffer gives 0.
    for (float s : buffer.samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

nlohmann::ordered_json describe(const std::string& path, bool decode) {
    audio::SampleLoader loader{std::filesystem::path(path)};
    // Without --decode the loader is asked for information only, and the buffer is consulted below
    // only when decoding was requested.
    loader.setInfoOnly(!decode);
    loader.runToCompletion();

    const audio::SampleInfo& info = loader.information();
    std::vector<std::string> chunks;
    for (const audio::ChunkRecord& chunk : loader.chunks()) {
        chunks.push_back(audio::fourCCToString(chunk.code));
    }
    nlohmann::ordered_json object = {
        {"path", path},
        {"status", static_cast<int>(loader.status())},
        {"message", base::toUtf8(loader.message())},
        {"kind", info.kind},
        {"frames", info.frames},
        {"channels", info.channels},
        {"bitsPerSample", info.bitsPerSample},
        {"sampleRate", info.sampleRate},
        {"artist", base::toUtf8(loader.artist())},
        {"metaData", metaDataJson(loader.metaData())},
        {"wavetableFrameSize", loader.wavetableFrameSize()},
        {"chunks", chunks},
    };
    if (decode) {
        object["decodedFrames"] = loader.buffer().frames();
        object["peak"] = peakOf(loader.buffer());
    }
    return object;
}

}  // namespace

std::string InfoCommand::help() const {
    return "Usage: cratewright-cli info [--decode] FILE...\n"
           "\n"
           "Reads each sample file (WAV, AIFF, AIFC, FLAC or wavetable) and prints one JSON\n"
           "object per file and line (JSON Lines) with the keys path, status (2 read, 3 failed),\n"
           "message, kind (1 WAV, 2 FLAC, 4 AIFF; 0 for wavetables), frames, channels,\n"
           "bitsPerSample, sampleRate, artist, metaData (source, rootKey, loopMode, loopStart,\n"
           "loopEnd, auxA, auxB), wavetableFrameSize and chunks (codes of the chunks kept\n"
           "unread).\n"
           "\n"
           "Options:\n"
           "  --decode    decode every sample too and add decodedFrames and peak (largest\n"
           "              absolute sample)\n"
           "  -h, --help  show this help\n"
           "\n"
           "Exit status: 0 when every file was read, 1 otherwise, 2 for a wrong command line.\n";
}

int InfoCommand::run(std::span<const std::string> arguments, std::ostream& out,
                     std::ostream& err) const {
    const Arguments split = splitArguments(arguments);
    if (split.help) {
        out << help();
        return kSuccess;
    }
    bool decode = false;
    for (const std::string& option : split.options) {
        if (option != "--decode") return usageError(err, "unknown option '" + option + "'");
        decode = true;
    }
    const std::vector<std::string>& files = split.operands;
    if (files.empty()) return usageError(err, "no file given");

    bool allRead = true;
    for (const std::string& file : files) {
        const nlohmann::ordered_json object = describe(file, decode);
        // Each file is described even after an earlier failure; allRead only records that one
        // happened.
        allRead = allRead && object["status"] == static_cast<int>(tasks::TaskStatus::Done);
        // Indent -1 gives one compact line, and the replace handler substitutes invalid UTF-8 in
        // paths or messages instead of throwing.
        out << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
    out.flush();
    return allRead ? kSuccess : kFailure;
}

}  // namespace cw::cli
