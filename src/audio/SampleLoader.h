#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "audio/ChunkRecord.h"
#include "audio/SampleBuffer.h"
#include "audio/SampleContents.h"
#include "audio/SampleInfo.h"
#include "audio/SampleMetaData.h"
#include "tasks/Task.h"

namespace cw::audio {

// Reads one sample file (WAV, AIFF/AIFC, FLAC) or wavetable file: what the file declares,
// and unless only the information is asked for, every sample as 32-bit floats, together with
// the artist text, the root-key and loop record and the chunks it does not interpret.
//
// The source is the file at the path; when the path is empty, the in-memory data, then the
// owned stream, then the lent stream. Run it as a task (runToCompletion); on failure the
// status is Failed and the message says why. What was read before a failure stays readable.
class SampleLoader : public tasks::Task {
public:
    explicit SampleLoader(std::filesystem::path path);

    void setData(std::vector<std::uint8_t> data) { data_ = std::move(data); }
    void setOwnedStream(std::unique_ptr<std::istream> stream) { ownedStream_ = std::move(stream); }
    // The stream must outlive the run.
    void setLentStream(std::istream& stream) { lentStream_ = &stream; }
    // Fill the information only and skip decoding the samples.
    void setInfoOnly(bool infoOnly) { infoOnly_ = infoOnly; }
    bool infoOnly() const { return infoOnly_; }

    const std::filesystem::path& path() const { return path_; }
    const SampleInfo& information() const { return contents_.information; }
    const SampleBuffer& buffer() const { return contents_.buffer; }
    // Hands the decoded samples over, leaving an empty buffer behind.
    SampleBuffer takeBuffer();
    const SampleMetaData& metaData() const { return contents_.metaData; }
    const std::u16string& artist() const { return contents_.artist; }
    const std::vector<ChunkRecord>& chunks() const { return contents_.chunks; }
    // Where the uncompressed samples of a WAV or AIFF file lie; not present for other formats.
    const StoredSamples& storedSamples() const { return contents_.stored; }
    // The first unrecognised chunk with this code, or null.
    const ChunkRecord* findChunk(std::uint32_t code) const;

    // Frames per wavetable frame: the number after "<!>" in a "clm " chunk when it is above 0;
    // otherwise 2048 for a mono sample of exactly 524288 frames; otherwise 0 (no wavetable).
    std::int32_t wavetableFrameSize() const;

    // The message for a failure of the stream the file at `path` is read through.
    static std::u16string readErrorMessage(const std::filesystem::path& path, int errorNumber);
    // The reason of a failed run without the file's name: the C library's text when the file
    // could not be read, else the reader's message.
    std::string failureCause() const;

protected:
    tasks::TaskStatus run() override;

private:

    std::istream* openSource(std::unique_ptr<std::istream>& opened);
    void readFrom(std::istream& in);
    std::u16string readErrorMessage(int errorNumber) const {
        return readErrorMessage(path_, errorNumber);
    }


    std::filesystem::path path_;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<std::istream> ownedStream_;
    std::istream* lentStream_ = nullptr;
    bool infoOnly_ = false;
    int readErrorNumber_ = 0;
    SampleContents contents_;
};

}  // namespace cw::audio
