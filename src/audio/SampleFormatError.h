#pragma once

#include <stdexcept>
#include <string>

namespace cw::audio {

// The message of a file that was cut short before its samples (a download or copy that did
// not finish).
inline constexpr const char* kEndsBeforeAudioData = "The file ends before its audio data.";

// A reader's verdict on a file it cannot read; the text is the message the user sees.
class SampleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cw::audio
