#pragma once

#include <filesystem>

#include "bank/BankWriter.h"
#include "controller/BankGenerationOptions.h"
#include "controller/ContentTypeTable.h"
#include "controller/OrderedWorkPool.h"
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
    // could leave the bank's folders, and two items that would be stored under the same bank
    // path, are refused before anything is written. Items are read and encoded on
    // `options.workers` threads and written in list order, so the bank's bytes do not depend
    // on the number of workers. A requested stop throws BankGenerationCancelled.
    void generate(const std::filesystem::path& path,
                  const BankGenerationOptions& options = {}) const;

private:
    void checkItems() const;
    // The bytes of the item's bank entry; runs on worker threads. A long encoded sample goes
    // to an unnamed temporary file beside `spillBeside`; a long one may be shared out as jobs
    // of the pool's other workers.
    ItemBytes itemBytes(const model::ContentItem& item, const std::filesystem::path& spillBeside,
                        const OrderedWorkPool& pool) const;

    const model::CratewrightModel& model_;
    const ContentTypeTable& contentTypes_;
};

}  // namespace cw::controller
