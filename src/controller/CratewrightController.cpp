#include "controller/CratewrightController.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "audio/SampleLoader.h"
#include "bank/MetaData.h"
#include "base/PathRules.h"
#include "base/ProgramLocale.h"
#include "base/TextConversion.h"
#include "base/UserFolders.h"
#include "catalogue/KnownFolders.h"
#include "catalogue/QuickSync.h"
#include "controller/BankGenerator.h"
#include "controller/BankIdText.h"
#include "controller/FolderWalk.h"
#include "controller/JsonFile.h"
#include "controller/ProjectTree.h"
#include "controller/QuantityFormat.h"
#include "log/Log.h"

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kNotAvailable = u"N/A";

std::u16string text(const fs::path& path) {
    return base::toUtf16(path.string());
}

// Runs the sample reader over the file's header only.
std::unique_ptr<audio::SampleLoader> readSampleInformation(const fs::path& path) {
    auto loader = std::make_unique<audio::SampleLoader>(path);
    loader->setInfoOnly(true);
    loader->runToCompletion();
    return loader;
}

// The bank path of a file below an added folder: "/" between its elements, where a "\" in a
// name counts as a separator too (a Windows archive unpacked here leaves such names); empty
// elements are dropped.
std::u16string destinationOf(const std::u16string& relative) {
    std::u16string destination;
    std::u16string element;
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
    flush();
    return destination;
}

std::u16string channelsText(std::int32_t channels) {
    if (channels == 1) return u"Mono";
    if (channels == 2) return u"Stereo";
    return base::toUtf16(std::to_string(channels)) + u" Channels";
}

std::u16string number(std::int64_t value) {
    return base::toUtf16(std::to_string(value));
}

std::u16string wavetableDescription(const audio::SampleInfo& info, std::int32_t frameSize) {
    const std::int64_t tableFrames = frameSize > 0 ? info.frames / frameSize : 0;
    return number(tableFrames) + u" frames, " + number(info.bitsPerSample) + u"-bit";
}

std::u16string sampleDescription(const audio::SampleInfo& info) {
    const float seconds = float(info.frames) / info.sampleRate;
    return formatQuantity(seconds, u"s", true, false) + u", " +
           formatQuantity(info.sampleRate, u"Hz", false, true) + u", " +
           number(info.bitsPerSample) + u"-bit, " + channelsText(info.channels);
}

std::uint32_t readLittleEndian32(std::istream& in) {
    unsigned char bytes[4];
    in.read(reinterpret_cast<char*>(bytes), 4);
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// The metadata block of a preset. It follows an 8-byte header, or a 12-byte one when the
// first value is a plausible version number (2 to 999).
bank::MetaData readPresetMetaData(const fs::path& path) {
    std::ifstream in;
    in.exceptions(std::ios::failbit | std::ios::badbit);
    in.open(path, std::ios::binary);
    const std::uint32_t first = readLittleEndian32(in);
    readLittleEndian32(in);
    if (first >= 2 && first <= 999) readLittleEndian32(in);
    return bank::MetaData(in);
}

constexpr const char* kStateFileName = ".cratewrightproject";

fs::path userStateFolder() {
    const fs::path state = base::userStateFolder();
    return state.empty() ? state : state / "Cratewright";
}

// An installed program has its desktop entry under <prefix>/share beside <prefix>/bin. Its folder
// belongs to the system even where it is writable (for root), so its state goes per user.
bool isInstalledProgramFolder(const fs::path& folder) {
    std::error_code ignored;
    return fs::exists(folder.parent_path() / "share" / "applications" / "cratewright.desktop",
                      ignored);
}

bool hasMembers(const boost::property_tree::ptree& tree) {
    return !tree.empty();
}

std::int64_t secondsSinceEpoch(fs::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::floor<std::chrono::seconds>(system).time_since_epoch().count();
}

model::ContentInformation readFileFacts(const fs::path& path) {
    std::error_code sizeError;
    std::error_code timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type time = fs::last_write_time(path, timeError);
    if (sizeError || timeError) return {};
    return {std::int64_t(size), secondsSinceEpoch(time)};
}

}  // namespace

CratewrightController::CratewrightController(fs::path exeFolder,
                                             std::shared_ptr<model::CratewrightModel> model)
    : CratewrightController(std::move(exeFolder), std::move(model),
                            catalogue::knownFolders().dataFolder) {}

CratewrightController::CratewrightController(fs::path exeFolder,
                                             std::shared_ptr<model::CratewrightModel> model,
                                             const fs::path& dataFolder)
    : exeFolder_(std::move(exeFolder)), model_(std::move(model)) {
    auto onTextChanged = [this](model::ModelString&, const std::u16string&, const std::u16string&) {
        updateAutoId();
    };
    connections_.emplace_back(model_->autoId().valueChanged().connect(
        [this](model::Parameter&, int32_t, int32_t) { updateAutoId(); }));
    connections_.emplace_back(model_->author().changed().connect(onTextChanged));
    connections_.emplace_back(model_->name().changed().connect(onTextChanged));
    updateAutoId();

    contentTypes_ = ContentTypeTable::fromCatalogue(
        dataFolder, [&] { catalogue::runQuickSync(catalogue::installerPath(dataFolder)); });
}

CratewrightController::Classification CratewrightController::classify(const fs::path& path) const {
    Classification result;
    std::u16string extension = base::toLowerCase(base::extensionOf(text(path.filename())));
    if (extension.size() > 1) extension.erase(0, 1);
    else extension.clear();
    if (extension.empty()) {
        result.whyNot = "no file extension";
        return result;
    }
    if (ContentTypeTable::isAudioExtension(extension)) {
        result.header = readSampleInformation(path);
        if (result.header->status() != tasks::TaskStatus::Done) {
            result.whyNot = base::toUtf8(result.header->message());
            return result;
        }
        result.type = result.header->wavetableFrameSize() > 0 ? &contentTypes_.wavetable()
                                                              : &contentTypes_.sample();
        return result;
    }
    result.type = contentTypes_.typeForExtension(extension);
    if (!result.type) result.whyNot = "not a content type (\"." + base::toUtf8(extension) + "\")";
    return result;
}

const ContentType* CratewrightController::contentTypeFor(const fs::path& path) const {
    return classify(path).type;
}

const ContentType& CratewrightController::categoryFor(std::u16string_view category) const {
    return contentTypes_.categoryFor(category);
}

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
    if (!base::isValidUtf8(source.native()))
        return refuse("the name is not valid UTF-8, which a project file cannot hold");
    Classification classified = classify(source);
    if (!classified.type) return refuse(std::move(classified.whyNot));
    const ContentType& type = *classified.type;

    std::u16string destination = destinationOf(text(relative));
    if (type.isAudio) {
        const size_t extension = base::extensionOf(base::fileNameOf(destination)).size();
        destination.replace(destination.size() - extension, extension, u".flac");
    }
    auto item = model_->newItem();
    item->setSrcPath(source);
    item->setCategory(type.category);
    item->dstPath().setValue(std::move(destination));
    if (type.isAudio) {
        describeAudio(*item, type, *classified.header);
    } else {
        describeItem(*item);
    }
    return item;
}

void CratewrightController::describeItem(model::ContentItem& item) const {
    const ContentType& type = categoryFor(item.category());
    if (type.isAudio) {
        describeAudio(item, type, *readSampleInformation(item.srcPath()));
        return;
    }
    item.description().setValue(std::u16string(kNotAvailable));
    item.author().setValue(std::u16string(kNotAvailable));
    if (!type.descriptionEditable && !type.authorEditable) return;
    try {
        const bank::MetaData metaData = readPresetMetaData(item.srcPath());
        item.description().setValue(metaData.description());
        item.author().setValue(metaData.author());
    } catch (const std::exception&) {
        // A preset without a readable block keeps "N/A".
    }
}

void CratewrightController::describeAudio(model::ContentItem& item, const ContentType& type,
                                          const audio::SampleLoader& header) const {
    item.author().setValue(header.artist());
    const audio::SampleInfo& info = header.information();
    item.description().setValue(&type == &contentTypes_.wavetable()
                                    ? wavetableDescription(info, header.wavetableFrameSize())
                                    : sampleDescription(info));
}

std::shared_ptr<model::ContentInformation> CratewrightController::fileInfo(
    const model::ContentItem& item) {
    const std::u16string key = item.category() + u"|" + text(item.srcPath());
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
        log::logInfo("Skipped " + file.string() + ": " + whyNot);
        if (skipped) skipped->push_back({file, std::move(whyNot)});
    };
    std::error_code error;
    if (fs::is_directory(path, error)) {
        for (const fs::path& relative : walkFolder(path)) take(path, relative);
    } else {
        take(path.parent_path(), path.filename());
    }
    return items;
}

void CratewrightController::addPath(const fs::path& path, std::vector<SkippedFile>* skipped) {
    model_->addItems(itemsFor(path, skipped));
}

void CratewrightController::newProject() {
    model_->clearProjectPath();
    for (model::ModelString* text :
         {&model_->id(), &model_->name(), &model_->author(), &model_->description()})
        text->setValue({});
    model_->autoId().resetToDefault(base::kProgramSource);
    model_->setBackgroundPath({});
    model_->setItems({});
    model_->edited().resetToDefault(base::kProgramSource);
}

void CratewrightController::openProject(const fs::path& path) {
    const auto tree = readJsonFile(path);
    if (!tree || !hasMembers(*tree)) return;
    ProjectTree::read(*model_, *tree, false);
    model_->setProjectPath(path);
    model_->edited().setValue(0);
}

void CratewrightController::saveProject(const fs::path& path) {
    writeJsonFile(path, ProjectTree::write(*model_, false));
    model_->setProjectPath(path);
    model_->edited().setValue(0);
}

void CratewrightController::generateBank(const fs::path& path) const {
    BankGenerator(*model_, contentTypes_).generate(path);
}

void CratewrightController::loadState() {
    const auto tree = readJsonFile(stateFilePath());
    if (!tree || !hasMembers(*tree)) return;
    ProjectTree::read(*model_, *tree, true);
}

void CratewrightController::saveState() {
    const fs::path path = stateFilePath();
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    writeJsonFile(path, ProjectTree::write(*model_, true));
}

fs::path CratewrightController::stateFilePath() const {
    const fs::path own = exeFolder_ / kStateFileName;
    if (!isInstalledProgramFolder(exeFolder_) && ::access(exeFolder_.c_str(), W_OK) == 0)
        return own;
    const fs::path userFolder = userStateFolder();
    return userFolder.empty() ? own : userFolder / kStateFileName;
}

void CratewrightController::updateAutoId() {
    if (!model_->autoId().isOn()) return;
    std::u16string id;
    if (!model_->author().value().empty()) id = bankIdPart(model_->author().value());
    if (!model_->name().value().empty()) {
        if (!model_->author().value().empty()) id += u'.';
        id += bankIdPart(model_->name().value());
    }
    model_->id().setValue(std::move(id));
}

}  // namespace cw::controller
