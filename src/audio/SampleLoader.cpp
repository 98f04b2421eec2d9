/*
 * Picks the loader's source, tells the format from the file's opening bytes and passes the stream
 * to the matching reader, which fills the shared contents_ record that every accessor reads. run
 * is the task entry: openSource chooses the stream and, when it has to create one, owns it for the
 * call; readFrom wraps it in a SampleStream and dispatches; the two reader exception types become
 * a Failed status with a message. A stream error's number is kept so failureCause can give the C
 * library's text.
 */
#include "audio/SampleLoader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "audio/AiffReader.h"
#include "audio/ChunkHeader.h"
#include "audio/FlacReader.h"
#include "audio/FourCC.h"
#include "audio/Id3Reader.h"
#include "audio/MemoryStreamBuf.h"
#include "audio/SampleFormatError.h"
#include "audio/SampleStream.h"
#include "audio/WavReader.h"
#include "audio/WavetableReader.h"
#include "base/TextConversion.h"

namespace cw::audio {

namespace {

constexpr std::int32_t kWavetableFrames = 524288;
constexpr std::int32_t kDefaultWavetableFrameSize = 2048;
constexpr std::string_view kFrameSizeMarker = "<!>";

enum class Format { Unknown, Wav, Aiff, Flac, Wavetable };

// Tells the format from the first bytes; each reader then starts again from the beginning.
Format detectFormat(SampleStream& stream) {
    stream.seek(0);
    if (stream.readCode() == fourCC("fLaC")) return Format::Flac;
    // Some taggers put an ID3v2 tag in front of a FLAC stream; libFLAC skips it.
    stream.seek(0);
    if (const auto tagLength = Id3Reader(stream).readTagLength()) {
        stream.seek(*tagLength);
        if (stream.readCode() == fourCC("fLaC")) return Format::Flac;
    }

    stream.seek(0);
    // A RIFF or FORM header that claims more than the file holds is a file cut short; its
    // reader says so rather than the file passing for an unknown format.
    const ChunkHeader little = ChunkHeader::read(stream, false);
    if (little.code == fourCC("RIFF") || little.declaredCode == fourCC("RIFF")) {
        // The form type follows the four-byte code and the four-byte size, so it starts at offset
        // 8.
        stream.seek(8);
        if (stream.readCode() == fourCC("WAVE")) return Format::Wav;
    } else if (little.code == fourCC("VQWT")) {
        return Format::Wavetable;
    }

    stream.seek(0);
    const ChunkHeader big = ChunkHeader::read(stream, true);
    if (big.code == fourCC("FORM") || big.declaredCode == fourCC("FORM")) {
        stream.seek(8);
        const std::uint32_t formType = stream.readCode();
        if (formType == fourCC("AIFF") || formType == fourCC("AIFC")) return Format::Aiff;
    }
    return Format::Unknown;
}

}  // namespace

SampleLoader::SampleLoader(std::filesystem::path path) : path_(std::move(path)) {}

// Swapping with a fresh buffer hands the samples over without copying them and leaves
// contents_.buffer as a default-constructed SampleBuffer, while information() still describes the
// samples taken.
SampleBuffer SampleLoader::takeBuffer() {
    SampleBuffer taken;
    taken.swap(contents_.buffer);
    return taken;
}

// A linear search in stored order, so with duplicate codes the first wins; the pointer is into
// contents_.chunks and stays valid only while that vector is unchanged.
const ChunkRecord* SampleLoader::findChunk(std::uint32_t code) const {
    for (const ChunkRecord& chunk : contents_.chunks) {
        if (chunk.code == code) return &chunk;
    }
    return nullptr;
}

std::int32_t SampleLoader::wavetableFrameSize() const {
    if (const ChunkRecord* columns = findChunk(fourCC("clm "))) {
        const std::string text(columns->data.begin(), columns->data.end());
        if (text.starts_with(kFrameSizeMarker)) {
            // For example a "clm " chunk holding "<!>1024" gives 1024; strtol stops at the first
            // non-digit, so trailing text is ignored, and text with no number, 0 or a negative
            // value falls through to the frame-count check.
            const long size = std::strtol(text.c_str() + kFrameSizeMarker.size(), nullptr, 10);
            if (size > 0 && size <= INT32_MAX) return std::int32_t(size);
        }
    }
    // The declared frame count, so a header-only read answers the same as a full decode.
    const SampleInfo& info = contents_.information;
    if (info.frames == kWavetableFrames && info.channels == 1) {
        return kDefaultWavetableFrameSize;
    }
    return 0;
}

tasks::TaskStatus SampleLoader::run() {
    try {
        // opened owns any stream openSource creates, and it must live until readFrom returns,
        // which is why it is declared here and not inside openSource.
        std::unique_ptr<std::istream> opened;
        std::istream* in = openSource(opened);
        if (!in) {
            setMessage(u"No data available-");
            return tasks::TaskStatus::Failed;
        }
        readFrom(*in);
        return tasks::TaskStatus::Done;
    } catch (const SampleFormatError& e) {
        setMessage(base::toUtf16(e.what()));
    } catch (const StreamReadError& e) {
        // Kept so failureCause can give the C library's text without the path the message
        // contains.
        readErrorNumber_ = e.errorNumber();
        setMessage(readErrorMessage(e.errorNumber()));
    }
    return tasks::TaskStatus::Failed;
}

std::istream* SampleLoader::openSource(std::unique_ptr<std::istream>& opened) {
    if (!path_.empty()) {
        // errno is cleared so a failed open reports its own error number, not one left over from
        // an earlier call.
        errno = 0;
        auto file = std::make_unique<std::ifstream>(path_, std::ios::binary);
        if (!file->is_open()) throw StreamReadError(errno);
        opened = std::move(file);
        return opened.get();
    }
    if (!data_.empty()) {
        opened = std::make_unique<MemoryIstream>(data_);
        return opened.get();
    }
    if (ownedStream_) return ownedStream_.get();
    return lentStream_;
}

void SampleLoader::readFrom(std::istream& in) {
    SampleStream stream(in);
    switch (detectFormat(stream)) {
        case Format::Wav: return WavReader(stream, contents_).read(infoOnly_);
        case Format::Aiff: return AiffReader(stream, contents_).read(infoOnly_);
        case Format::Flac: return FlacReader(stream, contents_).read(infoOnly_);
        // The wavetable reader takes no info-only flag, so infoOnly_ does not apply to it.
        case Format::Wavetable: return WavetableReader(stream, contents_).read();
        case Format::Unknown: throw SampleFormatError("Unrecognized sample format.");
    }
}

std::u16string SampleLoader::readErrorMessage(const std::filesystem::path& path, int errorNumber) {
    // For example error 2 on "a.wav" gives "Error reading file 'a.wav': [2] " followed by
    // strerror's text and a full stop.
    return base::toUtf16("Error reading file '" + path.string() + "': [" +
                         std::to_string(errorNumber) + "] " + std::strerror(errorNumber) + ".");
}

std::string SampleLoader::failureCause() const {
    if (readErrorNumber_ != 0) return std::strerror(readErrorNumber_);
    return base::toUtf8(message());
}

}  // namespace cw::audio
