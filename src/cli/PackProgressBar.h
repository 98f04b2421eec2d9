#pragma once

#include <chrono>
#include <ostream>

#include "controller/BankGenerationOptions.h"

namespace cw::cli {

// One line on a terminal that shows how far a bank is written: items done of total, a bar,
// the file in hand, the write rate and the time left. Redrawn in place with a carriage return.
class PackProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    explicit PackProgressBar(std::ostream& terminal);

    void show(const controller::BankProgress& progress);
    // Removes the line, so that what follows starts on a clean line.
    void clear();

private:
    std::ostream& terminal_;
    Clock::time_point start_;
    bool shown_ = false;
};

}  // namespace cw::cli
