#pragma once

#include <stdexcept>

namespace cw::controller {

// The user stopped a bank generation; nothing was written at the bank's path.
class BankGenerationCancelled : public std::runtime_error {
public:
    BankGenerationCancelled() : std::runtime_error("Bank generation cancelled") {}
};

}  // namespace cw::controller
