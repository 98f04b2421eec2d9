#pragma once

#include <filesystem>

#include "bank/BankWriter.h"
#include "controller/ContentTypeTable.h"
#include "model/CratewrightModel.h"

namespace cw::controller {

// Writes a bank file from the model: "index.json" with the bank's id, author, name and
// description, "background.png" when there is a header image, a folder entry for every folder
// of an item's bank path (outermost first, in order of first use) and one entry per item:
// audio re-encoded as FLAC, presets of the plug-ins with a metadata block stamped with the
// item's author and description, everything else copied byte for byte.
class BankGenerator {
public:
    BankGenerator(const model::CratewrightModel& model, const ContentTypeTable& contentTypes);

    // Throws a std::exception with a message for the user on failure; a failure of one item's
    // file is a base::FileError that names the file. The bank is written to
    // a temporary file beside `path` that replaces it only once complete, so a failure leaves
    // no partial bank behind and an existing bank at `path` as it was. Items whose bank path
    // could leave the bank's folders are refused before anything is written.
    void generate(const std::filesystem::path& path) const;

private:
    void checkItems() const;
    void writeItem(bank::BankWriter& writer, std::size_t entry,
                   const model::ContentItem& item) const;

    const model::CratewrightModel& model_;
    const ContentTypeTable& contentTypes_;
};

}  // namespace cw::controller
