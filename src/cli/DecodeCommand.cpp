/*
 * Implements the decode command. It loads FILE with the sample loader and fails with the loader's
 * message unless the load ended Done. It then writes the decoded samples as little-endian floats
 * through a replacement file. Before running, the operand check refuses an OUT that names the same
 * file as FILE.
 */
#include "cli/DecodeCommand.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "audio/SampleLoader.h"
#include "base/ReplacementFile.h"
#include "base/TextConversion.h"

namespace cw::cli {

namespace {

// The samples as little-endian 32-bit floats.
std::vector<std::byte> littleEndianBytes(std::span<const float> samples) {
    // The byte copy is the native representation, which on little-endian hosts is already the
    // output format.
    std::vector<std::byte> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    if constexpr (std::endian::native == std::endian::big) {
        // The loop steps four bytes per float and reverses each group, so bytes ABCD become DCBA.
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
    }
    return bytes;
}

// Writes OUT whole or not at all.
void writeOutput(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    base::ReplacementFile file(path);
    // Commit runs only when the write succeeded; either failure becomes an exception, which
    // OperandCommand::run reports with exit status 1.
    if (!file.write(bytes) || !file.commit(base::ReplacementFile::Sync::Yes)) {
        throw std::runtime_error("Error writing file: " + path.string());
    }
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // The error_code overload yields false when either path is missing or cannot be inspected, so
    // an OUT that does not exist yet passes the check.
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

std::string DecodeCommand::help() const {
    return "Usage: cratewright-cli decode FILE OUT\n"
           "\n"
           "Decodes the sample file FILE (WAV, AIFF, AIFC, FLAC or wavetable) and writes its\n"
           "samples to OUT as raw interleaved 32-bit float little-endian, frame by frame.\n"
           "OUT is replaced only when decoding and writing succeed.\n"
           "\n" +
           optionsAndExitStatus(
               "0 on success, 1 when FILE cannot be decoded or OUT cannot be written,\n"
               "2 for a wrong command line.\n");
}

std::string DecodeCommand::operandProblem(const std::vector<std::string>& operands) const {
    return sameFile(operands[0], operands[1]) ? "OUT must not be FILE itself" : "";
}

int DecodeCommand::runWith(const std::vector<std::string>& operands, std::ostream&) const {
    const std::filesystem::path input = operands[0];
    audio::SampleLoader loader(input);
    loader.runToCompletion();
    if (loader.status() != tasks::TaskStatus::Done) {
        const std::string message = base::toUtf8(loader.message());
        throw std::runtime_error(input.string() + ": " +
                                 (message.empty() ? "no audio could be decoded" : message));
    }
    writeOutput(operands[1], littleEndianBytes(loader.buffer().samples()));
    return kSuccess;
}

}  // namespace cw::cli
