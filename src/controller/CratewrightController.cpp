/*
 * Turns files and folders into content items and runs the project actions on the shared model. The
 * constructor connects the autoId, author and name signals to updateAutoId, then builds the
 * content-type table. Adding goes itemsFor → makeItem → classify. classify picks a type by
 * extension, checks that the file opens and, for audio, reads the header to choose between
 * Wavetable and Sample. makeItem then derives the bank destination and fills in author and
 * description. Edits are wrapped in EditHistory::Step objects named for the undo list, and
 * fileInfos_ caches file facts until forgetFileInfo.
 */
#include "controller/CratewrightController.h"

#include <system_error>

#include "audio/SampleLoader.h"
#include "bank/PresetMetaData.h"
#include "base/PathRules.h"
#include "base/ProgramLocale.h"
#include "base/TextConversion.h"
#include "catalogue/KnownFolders.h"
#include "catalogue/QuickSync.h"
#include "controller/BankGenerator.h"
#include "controller/BankIdText.h"
#include "controller/FileFacts.h"
#include "controller/FolderWalk.h"
#include "controller/ItemDescription.h"
#include "controller/ProjectFiles.h"
#include "controller/ProjectTree.h"
#include "controller/QuantityFormat.h"
#include "controller/SkipReason.h"
#include "controller/SourceAccess.h"
#include "log/Log.h"

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

// Placeholder author and description when the file offers none.
constexpr std::u16string_view kNotAvailable = u"N/A";

std::u16string text(const fs::path& path) {
    return base::toUtf16(path.string());
}

// Only used to word the "not content" reason differently when no preset types were loaded.
bool hasPresetTypes(const ContentTypeTable& table) {
    for (const ContentType& type : table.types()) {
        if (type.isPreset) return true;
    }
    return false;
}

// Runs the sample reader over the file's header only.
std::unique_ptr<audio::SampleLoader> readSampleInformation(const fs::path& path) {
    // Runs synchronously; the caller must check status() before trusting the header.
    auto loader = std::make_unique<audio::SampleLoader>(path);
    loader->setInfoOnly(true);
    loader->runToCompletion();
    return loader;
}

// The bank path of a file below an added folder: "/" between its elements, where a "\" in a
// name counts as a separator too (a Windows archive unpacked here leaves such names); empty
// elements are dropped.
std::u16string destinationOf(const std::u16string& relative) {
    // Example: "Drums\Kicks//Hard.wav" has the elements Drums, Kicks and Hard.wav and gives
    // "Drums/Kicks/Hard.wav".
    std::u16string destination;
    std::u16string element;
    // A "/" is written only between two non-empty elements, so leading, trailing and doubled
    // separators vanish.
    auto flush = [&] {
        if (element.empty()) return;
        if (!destination.empty()) destination += u'/';
        destination += element;
        element.clear();
    };
    for (const char16_t c : relative) {
        if (base::isSeparator(c)) {
            flush();
        } else {
            element += c;
        }
    }
    // The last element has no separator after it, so it is flushed here.
    flush();
    return destination;
}

}  // namespace

// Delegates with the data folder from knownFolders().
CratewrightController::CratewrightController(fs::path exeFolder,
                                             std::shared_ptr<model::CratewrightModel> model)
    : CratewrightController(std::move(exeFolder), std::move(model),
                            catalogue::knownFolders().dataFolder) {}

CratewrightController::CratewrightController(fs::path exeFolder,
                                             std::shared_ptr<model::CratewrightModel> model,
                                             const fs::path& dataFolder)
    : exeFolder_(std::move(exeFolder)), model_(std::move(model)) {
    // The three connections are kept in connections_ for the controller's lifetime.
    auto onTextChanged = [this](model::ModelString&, const std::u16string&, const std::u16string&) {
        updateAutoId();
    };
    connections_.emplace_back(model_->autoId().valueChanged().connect(
        [this](model::Parameter&, int32_t, int32_t) { updateAutoId(); }));
    connections_.emplace_back(model_->author().changed().connect(onTextChanged));
    connections_.emplace_back(model_->name().changed().connect(onTextChanged));
    // Called once here so the id matches the author and name before any change.
    updateAutoId();

    // The lambda holds dataFolder by reference, which works because fromCatalogue calls it only
    // during this constructor.
    contentTypes_ = ContentTypeTable::fromCatalogue(
        dataFolder, [&] { catalogue::runQuickSync(catalogue::installerPath(dataFolder)); });
}

CratewrightController::Classification CratewrightController::classify(const fs::path& path) const {
    Classification result;
    // The extension comes with its dot and is lowered, e.g. "Kick.WAV" gives ".wav", then "wav". A
    // bare "." has size 1 and becomes empty, which leads to noExtension.
    std::u16string extension = base::toLowerCase(base::extensionOf(text(path.filename())));
    if (extension.size() > 1)
        extension.erase(0, 1);
    else
        extension.clear();
    if (extension.empty()) {
        result.whyNot = skipReason::noExtension();
        return result;
    }
    const bool audio = ContentTypeTable::isAudioExtension(extension);
    // Audio skips the table lookup, because the table would always answer Sample for it.
    const ContentType* type = audio ? nullptr : contentTypes_.typeForExtension(extension);
    if (!audio && !type) {
        result.whyNot =
            skipReason::notContent(base::toUtf8(extension), hasPresetTypes(contentTypes_));
        return result;
    }
    // A file that cannot be read now could not be written into a bank later.
    if (const int error = openErrorOf(path)) {
        result.whyNot = skipReason::unreadable(error);
        return result;
    }
    if (audio) {
        result.header = readSampleInformation(path);
        // When the loader refuses the file, its message becomes the reason and the header stays in
        // the result.
        if (result.header->status() != tasks::TaskStatus::Done) {
            result.whyNot = skipReason::sampleRefused(path, base::toUtf8(result.header->message()));
            return result;
        }
        // A wavetable frame size above 0 makes the file a Wavetable, otherwise a Sample.
        type = result.header->wavetableFrameSize() > 0 ? &contentTypes_.wavetable()
                                                       : &contentTypes_.sample();
    }
    // type is set only on success, so a non-null type always comes with an empty whyNot.
    result.type = type;
    return result;
}

// The audio header read here is discarded with the Classification.
const ContentType* CratewrightController::contentTypeFor(const fs::path& path) const {
    return classify(path).type;
}

const ContentType& CratewrightController::categoryFor(std::u16string_view category) const {
    return contentTypes_.categoryFor(category);
}

// Throws through categoryFor when the item's category is unknown.
const std::u16string& CratewrightController::displayNameOf(const model::ContentItem& item) const {
    return categoryFor(item.category()).displayName;
}

std::shared_ptr<model::ContentItem> CratewrightController::makeItem(const fs::path& base,
                                                                    const fs::path& relative,
                                                                    std::string* whyNot) {
    const fs::path source = base / relative;
    auto refuse = [&](std::string reason) -> std::shared_ptr<model::ContentItem> {
        if (whyNot) *whyNot = std::move(reason);
        return nullptr;
    };
    // Checked before classify, so such a file is never opened.
    if (!base::isValidUtf8(source.native())) return refuse(skipReason::nameNotUtf8());
    Classification classified = classify(source);
    if (!classified.type) return refuse(std::move(classified.whyNot));
    const ContentType& type = *classified.type;

    // Only the relative part forms the destination; the base folder never appears in the bank.
    std::u16string destination = destinationOf(text(relative));
    if (type.isAudio) {
        // Example: "Drums/Kick.wav" has the extension ".wav" (4 characters), which is replaced,
        // giving "Drums/Kick.flac".
        const size_t extension = base::extensionOf(base::fileNameOf(destination)).size();
        destination.replace(destination.size() - extension, extension, u".flac");
    }
    // The item is not yet in the model; the caller adds it.
    auto item = model_->newItem();
    item->setSrcPath(source);
    item->setCategory(type.category);
    item->dstPath().setValue(std::move(destination));
    // The header from classify is reused, so an audio file is read only once.
    if (type.isAudio) {
        describeAudio(*item, type, *classified.header);
    } else {
        describeItem(*item);
    }
    return item;
}

// For audio this reads the header again. Other types get "N/A" first, so a failed read leaves the
// placeholder.
void CratewrightController::describeItem(model::ContentItem& item) const {
    const ContentType& type = categoryFor(item.category());
    if (type.isAudio) {
        describeAudio(item, type, *readSampleInformation(item.srcPath()));
        return;
    }
    item.description().setValue(std::u16string(kNotAvailable));
    item.author().setValue(std::u16string(kNotAvailable));
    // Curve types, and presets without a metadata block, keep "N/A" without opening the file.
    if (!type.descriptionEditable && !type.authorEditable) return;
    try {
        const bank::MetaData metaData = bank::readPresetMetaData(item.srcPath());
        item.description().setValue(metaData.description());
        item.author().setValue(metaData.author());
    } catch (const std::exception&) {
        // A preset without a readable block keeps "N/A".
    }
}

// The type is identified by address, so it must be a row of contentTypes_; a copy of the Wavetable
// row would get the sample description.
void CratewrightController::describeAudio(model::ContentItem& item, const ContentType& type,
                                          const audio::SampleLoader& header) const {
    item.author().setValue(header.artist());
    const audio::SampleInfo& info = header.information();
    item.description().setValue(&type == &contentTypes_.wavetable()
                                    ? wavetableDescription(info, header.wavetableFrameSize())
                                    : sampleDescription(info));
}

namespace {

// The category is part of the key, so one file under two categories is cached twice.
std::u16string fileInfoKey(const model::ContentItem& item) {
    return item.category() + u"|" + text(item.srcPath());
}

}  // namespace

void CratewrightController::forgetFileInfo(const model::ContentItem& item) {
    fileInfos_.erase(fileInfoKey(item));
}

std::shared_ptr<model::ContentInformation> CratewrightController::fileInfo(
    const model::ContentItem& item) {
    const std::u16string key = fileInfoKey(item);
    // operator[] inserts an empty entry that the first call fills. An unreadable file's zeros are
    // cached too, until forgetFileInfo.
    auto& entry = fileInfos_[key];
    if (!entry) entry = std::make_shared<model::ContentInformation>(readFileFacts(item.srcPath()));
    return entry;
}

std::u16string CratewrightController::sizeText(std::int64_t bytes) {
    return controller::sizeText(bytes);
}

model::CratewrightModel::ItemList CratewrightController::itemsFor(
    const fs::path& path, std::vector<SkippedFile>* skipped) {
    model::CratewrightModel::ItemList items;
    auto take = [&](const fs::path& base, const fs::path& relative) {
        std::string whyNot;
        if (auto item = makeItem(base, relative, &whyNot)) {
            items.push_back(std::move(item));
            return;
        }
        const fs::path file = base / relative;
        // A name a project cannot hold is worth a warning; other files are simply not content.
        // A caller that takes the list names the files to its user itself.
        if (skipped || base::isValidUtf8(file.native()))
            log::logInfo("Skipped " + file.string() + ": " + whyNot);
        else
            log::logWarning("Skipped " + file.string() + ": " + whyNot);
        if (skipped) skipped->push_back({file, std::move(whyNot)});
    };
    std::error_code error;
    // If the check fails, the path is treated as a single file and its error is reported by
    // makeItem.
    if (fs::is_directory(path, error)) {
        std::vector<UnusableEntry> unusable;
        // Folder entries that could not be used are listed after the skipped files.
        for (const fs::path& relative : walkFolder(path, &unusable)) take(path, relative);
        if (skipped) {
            for (UnusableEntry& entry : unusable)
                skipped->push_back({std::move(entry.path), std::move(entry.reason)});
        }
    } else {
        // For a single file, the destination is just its file name.
        take(path.parent_path(), path.filename());
    }
    return items;
}

void CratewrightController::addPath(const fs::path& path, std::vector<SkippedFile>* skipped) {
    auto items = itemsFor(path, skipped);
    // An add that makes no item leaves the project as it was, unedited.
    if (!items.empty()) model_->addItems(std::move(items));
}

namespace {

// Example: ("Add", 1) gives "Add 1 Item" and ("Delete", 3) gives "Delete 3 Items". The digits are
// ASCII, so widening them byte by byte is exact.
std::u16string countedItems(std::u16string_view verb, size_t count) {
    const std::string digits = std::to_string(count);
    return std::u16string(verb) + u" " + std::u16string(digits.begin(), digits.end()) +
           (count == 1 ? u" Item" : u" Items");
}

}  // namespace

void CratewrightController::addPaths(const std::vector<fs::path>& paths,
                                     std::vector<SkippedFile>* skipped) {
    // One Step spans the whole loop, so all paths make a single undo step. It is renamed after
    // each path to the running total, e.g. 3 then 4 items give "Add 7 Items".
    model::EditHistory::Step step(model_->history(), u"Add Items");
    const size_t before = model_->items().size();
    for (const fs::path& path : paths) {
        addPath(path, skipped);
        step.setName(countedItems(u"Add", model_->items().size() - before));
    }
}

void CratewrightController::removeItems(const model::CratewrightModel::ItemList& items) {
    // The name counts the list as passed, not how many items the model actually removed.
    model::EditHistory::Step step(model_->history(), countedItems(u"Delete", items.size()));
    model_->removeItems(items);
}

void CratewrightController::undo() {
    model_->history().undo();
}

void CratewrightController::redo() {
    model_->history().redo();
}

void CratewrightController::newProject() {
    model::EditHistory::Step step(model_->history(), u"New");
    model_->clearProjectPath();
    // Clearing the author and the name triggers updateAutoId through the constructor's
    // connections.
    for (model::ModelString* text :
         {&model_->id(), &model_->name(), &model_->author(), &model_->description()})
        text->setValue({});
    model_->autoId().resetToDefault(base::kProgramSource);
    model_->setBackgroundPath({});
    model_->setItems({});
    model_->edited().resetToDefault(base::kProgramSource);
}

void CratewrightController::openProject(const fs::path& path) {
    model::EditHistory::Step step(model_->history(), u"Open");
    // A false result returns before the project path and the edited flag change.
    if (!readProjectFile(*model_, path, false)) return;
    model_->setProjectPath(path);
    model_->edited().setValue(0);
}

void CratewrightController::saveProject(const fs::path& path) {
    // If writing throws, the path, the edited flag and the saved mark stay as they were.
    writeProjectFile(*model_, path, false);
    model_->setProjectPath(path);
    model_->edited().setValue(0);
    model_->history().markSaved();
}

// A fresh BankGenerator for each call, over the current model and types.
void CratewrightController::generateBank(const fs::path& path) const {
    BankGenerator(*model_, contentTypes_).generate(path);
}

void CratewrightController::generateBank(const fs::path& path,
                                         const BankGenerationOptions& options) const {
    BankGenerator(*model_, contentTypes_).generate(path, options);
}

void CratewrightController::loadState() {
    // The result is ignored, and the history is cleared so that restoring is not undoable.
    readProjectFile(*model_, stateFilePath(), true);
    model_->history().clear();
}

void CratewrightController::applyState(const boost::property_tree::ptree& tree) {
    // An empty tree leaves the model as it is but still clears the history.
    if (!tree.empty()) ProjectTree::read(*model_, tree, true);
    model_->history().clear();
}

void CratewrightController::saveState() {
    const fs::path path = stateFilePath();
    std::error_code ignored;
    // A failure here is ignored; writeProjectFile reports any resulting failure itself.
    fs::create_directories(path.parent_path(), ignored);
    writeProjectFile(*model_, path, true);
}

fs::path CratewrightController::stateFilePath() const {
    return controller::stateFilePath(exeFolder_);
}

void CratewrightController::updateAutoId() {
    // While autoId is off, the id stays as the user set it.
    if (!model_->autoId().isOn()) return;
    model_->id().setValue(autoBankId(model_->author().value(), model_->name().value()));
}

}  // namespace cw::controller
