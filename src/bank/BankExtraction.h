#pragma once

#include <filesystem>

#include "bank/BankReader.h"

namespace cw::bank {

// Writes every entry of the bank under `folder` (created when missing): folder entries as
// folders, the others as files, in table order, a later entry of the same name replacing an
// earlier one. Every name is checked before anything is written: a name that could land
// outside the folder (see EntryNames.h), or with an element longer than a file name may be,
// refuses the whole bank. Inside the folder no symbolic
// link is followed, so a link planted there cannot redirect a file elsewhere. Each file
// appears whole or not at all. Throws std::runtime_error naming the entry on any failure.
void extractBank(BankReader& reader, const std::filesystem::path& folder);

}  // namespace cw::bank
