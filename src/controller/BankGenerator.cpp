#include "controller/BankGenerator.h"

#include <strings.h>

#include <algorithm>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "audio/FourCC.h"
#include "audio/SampleBlockReader.h"
#include "bank/BankWriter.h"
#include "bank/EntryNames.h"
#include "bank/MetaData.h"
#include "bank/MetaDataBlock.h"
#include "base/FileError.h"
#include "base/PathRules.h"
#include "base/ReplacementFile.h"
#include "base/TextConversion.h"
#include "controller/BankGenerationCancelled.h"
#include "controller/BankPathCollisions.h"
#include "controller/SourceAccess.h"

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwReadError(const fs::path& path) {
    throw base::FileError::readError(path, std::strerror(errno));
}

std::string parentFolder(std::string_view name) {
    const size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

std::string indexJson(const model::CratewrightModel& model) {
    boost::property_tree::ptree index;
    index.put("id", base::toUtf8(model.id().value()));
    index.put("author", base::toUtf8(model.author().value()));
    index.put("name", base::toUtf8(model.name().value()));
    index.put("description", base::toUtf8(model.description().value()));
    std::ostringstream out;
    boost::property_tree::write_json(out, index, true);
    return out.str();
}

std::string fileBytes(const fs::path& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throwReadError(path);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throwReadError(path);
    return bytes;
}

std::string stampedPreset(const model::ContentItem& item) {
    errno = 0;
    std::ifstream in(item.srcPath(), std::ios::binary);
    if (!in.is_open()) throwReadError(item.srcPath());
    bank::MetaData metaData;
    metaData.setAuthor(item.author().value());
    metaData.setDescription(item.description().value());
    std::ostringstream out;
    try {
        bank::pokeMetaData(out, in, metaData);
    } catch (const std::exception& error) {
        // The preset's own complaint, with the file it is about.
        throw base::FileError(base::FileOperation::Rewrite, item.srcPath(), error.what(),
                              std::string(error.what()) + " (" + item.srcPath().string() + ")");
    }
    return out.str();
}

// The header image as a PNG file; a bank is never written with an empty background entry.
std::vector<std::uint8_t> headerPng(const model::CratewrightModel& model) {
    std::vector<std::uint8_t> png = model.headerImage().encodePng();
    if (png.empty()) throw std::runtime_error("Error encoding the header image as PNG");
    return png;
}

// Encoded output up to this size stays in memory; a longer sample's goes to a temporary file
// beside the bank, so a worker's memory does not grow with the length of what it encodes.
constexpr std::size_t kEncodedInMemory = 4 * 1024 * 1024;

// Samples this long are always shared out in segments when there are several workers: the
// other workers are better used on them than on the items after them.
constexpr std::uint64_t kAlwaysSharedFrames = 60 * 48000;

base::SpillBuffer encodedSample(const model::ContentItem& item, const fs::path& spillBeside,
                                const OrderedWorkPool& pool) {
    base::SpillBuffer encoded(spillBeside, kEncodedInMemory);
    try {
        audio::SampleBlockReader reader(item.srcPath());
        std::vector<audio::ChunkRecord> chunks;
        for (const audio::ChunkRecord& chunk : reader.contents().chunks) {
            if (chunk.code == audio::fourCC("clm ")) {
                chunks.push_back(chunk);
                break;
            }
        }
        // Segments cost a little more than one encoder; they pay when other workers are free
        // to take them.
        audio::BankEncoding encoding;
        encoding.helpers = &pool.helpers();
        const bool alwaysShared =
            pool.workers() > 1 && reader.frames().value_or(0) >= kAlwaysSharedFrames;
        if (!alwaysShared && !pool.helpAtHand()) encoding.segmentFrames = 0;
        audio::encodeSampleForBank(reader, reader.contents().metaData, item.author().value(),
                                   chunks, encoded, encoding);
    } catch (const audio::SampleReadError& error) {
        // A sample that cannot be decoded would go into the bank as an empty or cut-off stream.
        throw base::FileError(
            base::FileOperation::Decode, item.srcPath(), error.cause(),
            "Error reading file: " + item.srcPath().string() + " (" + error.cause() + ")");
    } catch (const audio::SampleEncodingError& error) {
        throw base::FileError(
            base::FileOperation::Encode, item.srcPath(), error.cause(),
            "Error encoding sample: " + item.srcPath().string() + " (" + error.what() + ")");
    }
    return encoded;
}

// A name that stays inside the bank's folders and can be stored and extracted again: relative,
// without empty, "." or ".." elements, without zero bytes, no element longer than a file name.
bool isSafeName(const std::string& name) {
    return bank::isSafeEntryName(name) && name.find('\0') == std::string::npos &&
           bank::overlongEntryNameElement(name).empty();
}

// The name with control characters shown as "?", for a message.
std::string printable(std::string name) {
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return name;
}

// Every source file that cannot be opened, named in one message: one as a read error with its
// reason, several one to a line.
void checkSourcesReadable(const model::CratewrightModel::ItemList& items) {
    std::vector<std::pair<fs::path, int>> unreadable;
    for (const auto& item : items) {
        if (const int error = openErrorOf(item->srcPath()))
            unreadable.emplace_back(item->srcPath(), error);
    }
    if (unreadable.empty()) return;
    if (unreadable.size() == 1)
        throw base::FileError::readError(unreadable[0].first, std::strerror(unreadable[0].second));
    std::string message = std::to_string(unreadable.size()) + " source files cannot be read:";
    for (const auto& [path, error] : unreadable)
        message += "\n" + path.string() + " (" + std::strerror(error) + ")";
    throw std::runtime_error(message);
}

// The work of writing each item, in bytes: the size of its source file, a FLAC source's
// counted twice (it decodes to about twice its size, and decoding and encoding follow the
// samples). Known from one look at each file before anything is written, so progress and time
// left follow the real work rather than the item count, without reading any file twice.
std::vector<std::uint64_t> itemWork(const model::CratewrightModel::ItemList& items,
                                    const ContentTypeTable& contentTypes) {
    constexpr std::uint64_t kFlacExpansion = 2;
    std::vector<std::uint64_t> work;
    work.reserve(items.size());
    for (const auto& item : items) {
        std::error_code unknown;
        std::uint64_t bytes = fs::file_size(item->srcPath(), unknown);
        if (unknown) bytes = 0;
        if (contentTypes.categoryFor(item->category()).isAudio &&
            ::strcasecmp(item->srcPath().extension().c_str(), ".flac") == 0)
            bytes *= kFlacExpansion;
        work.push_back(std::max<std::uint64_t>(bytes, 1));
    }
    return work;
}

// Adds the entries of `folder` and the folders above it that are not in the bank yet,
// outermost first.
void addFolders(bank::BankWriter& writer, std::set<std::string>& added, const std::string& folder) {
    if (folder.empty() || added.contains(folder)) return;
    addFolders(writer, added, parentFolder(folder));
    writer.addEntry(folder);
    added.insert(folder);
}

}  // namespace

BankGenerator::BankGenerator(const model::CratewrightModel& model,
                             const ContentTypeTable& contentTypes)
    : model_(model), contentTypes_(contentTypes) {}

void BankGenerator::checkItems() const {
    for (const auto& item : model_.items()) {
        const std::string category = base::toUtf8(item->category());
        const std::string destination = base::toUtf8(item->dstPath().value());
        if (!isSafeName(category) || !isSafeName(destination)) {
            throw std::runtime_error("Invalid bank path for the item from " +
                                     item->srcPath().string() + ": '" +
                                     printable(category + "/" + destination) + "'");
        }
        try {
            contentTypes_.categoryFor(item->category());
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(error.what()) + " (" + item->srcPath().string() +
                                     ")");
        }
    }
    // The plug-ins would see only one of two entries with the same name; every such name is
    // listed at once, so one run shows all there is to fix.
    const BankPathCollisions collisions(model_.items());
    if (!collisions.empty()) throw std::runtime_error(collisions.message());
    checkSourcesReadable(model_.items());
}

ItemBytes BankGenerator::itemBytes(const model::ContentItem& item, const fs::path& spillBeside,
                                   const OrderedWorkPool& pool) const {
    const ContentType& type = contentTypes_.categoryFor(item.category());
    if (type.isPreset && (type.descriptionEditable || type.authorEditable))
        return stampedPreset(item);
    if (type.isAudio) return encodedSample(item, spillBeside, pool);
    return fileBytes(item.srcPath());
}

void BankGenerator::generate(const fs::path& path, const BankGenerationOptions& options) const {
    checkItems();
    // The items stay alive even if the model's list is replaced meanwhile.
    const model::CratewrightModel::ItemList items = model_.items();
    base::ReplacementFile file(path);
    if (!file.created()) throw base::FileError::writeError(path, std::strerror(errno));
    try {
        bank::BankWriter writer(file.temporaryPath());
        const std::size_t index = writer.addEntry("index.json");
        const bool hasHeader = !model_.headerImage().empty();
        const std::size_t header = hasHeader ? writer.addEntry("background.png") : 0;
        std::set<std::string> folders;
        std::vector<std::size_t> itemEntries;
        for (const auto& item : items) {
            const std::string name = bankEntryName(*item);
            addFolders(writer, folders, parentFolder(name));
            itemEntries.push_back(writer.addEntry(name));
        }

        writer.writeEntry(index, indexJson(model_));
        if (hasHeader) writer.writeEntry(header, headerPng(model_));
        const std::vector<std::uint64_t> work = itemWork(items, contentTypes_);
        BankProgress progress{0, items.size(), items.empty() ? fs::path() : items[0]->srcPath(), 0};
        for (const std::uint64_t bytes : work) progress.workTotal += bytes;
        auto report = [&] {
            if (options.progress) options.progress(progress);
        };
        report();
        const OrderedWorkPool pool(options.workers);
        pool.run(
            items.size(),
            [&](std::size_t i) { return itemBytes(*items[i], file.temporaryPath(), pool); },
            [&](std::size_t i, ItemBytes&& bytes) {
                std::visit([&](const auto& data) { writer.writeEntry(itemEntries[i], data); },
                           bytes);
                progress.itemsDone = i + 1;
                progress.workDone += work[i];
                progress.bytesWritten +=
                    std::visit([](const auto& data) { return std::uint64_t(data.size()); }, bytes);
                progress.currentFile = i + 1 < items.size() ? items[i + 1]->srcPath() : fs::path();
                report();
            },
            options.stop);
        writer.finish();
    } catch (const WorkCancelled&) {
        throw BankGenerationCancelled();
    } catch (const base::FileError& error) {
        // The writer names the file it writes, which is the temporary one; the user knows the
        // bank by its own name.
        if (error.operation() == base::FileOperation::Write && error.path() == file.temporaryPath())
            throw base::FileError::writeError(path, error.cause());
        throw;
    }
    if (!file.commit()) throw base::FileError::writeError(path, std::strerror(errno));
}

}  // namespace cw::controller
