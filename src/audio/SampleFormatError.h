#pragma once

#include <stdexcept>
#include <string>

namespace cw::audio {

// A reader's verdict on a file it cannot read; the text is the message the user sees.
class SampleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cw::audio
