#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "base/Signal.h"
#include "controller/BankGenerationOptions.h"
#include "controller/ContentType.h"
#include "controller/ContentTypeTable.h"
#include "model/ContentInformation.h"
#include "model/CratewrightModel.h"

namespace cw::audio {
class SampleLoader;
}

namespace cw::controller {

// A file that adding a path left out, and why (for the log and the command line).
struct SkippedFile {
    std::filesystem::path path;
    std::string reason;
};

// Carries out what the user asks of the bank: classifying and adding files and folders,
// and keeping the bank id in step with the author and name. UI thread only.
class CratewrightController {
public:
    // Builds the content types from the plug-in catalogue of the shared data folder; when the
    // catalogue has no preset extension, runs the installer's quick sync once and reads it again.
    CratewrightController(std::filesystem::path exeFolder,
                          std::shared_ptr<model::CratewrightModel> model);
    // The same with the catalogue and the installer of `dataFolder`.
    CratewrightController(std::filesystem::path exeFolder,
                          std::shared_ptr<model::CratewrightModel> model,
                          const std::filesystem::path& dataFolder);
    CratewrightController(const CratewrightController&) = delete;
    CratewrightController& operator=(const CratewrightController&) = delete;

    const std::filesystem::path& exeFolder() const { return exeFolder_; }
    model::CratewrightModel& model() { return *model_; }
    const ContentTypeTable& contentTypes() const { return contentTypes_; }
    const std::vector<std::u16string>& allExtensions() const {
        return contentTypes_.allExtensions();
    }

    // The type of a file by its extension and, for audio, by a look into it; null when the
    // file is not usable.
    const ContentType* contentTypeFor(const std::filesystem::path& path) const;
    // Throws "Unable to find category for '<category>'" for an unknown category.
    const ContentType& categoryFor(std::u16string_view category) const;
    // The name of the item's type, for the grid's Content Type column.
    const std::u16string& displayNameOf(const model::ContentItem& item) const;

    // A new item for the file base/relative (not yet in the model), or null when the file is
    // not usable (with the reason in `whyNot` when given). Audio goes to relative with the
    // extension ".flac"; a "\" in a name separates folders there, as in a Windows path, so no
    // bank entry name holds one. A path that is not valid UTF-8 is refused, since a project
    // file could not hold it. An audio file's header is read once for all of this.
    std::shared_ptr<model::ContentItem> makeItem(const std::filesystem::path& base,
                                                 const std::filesystem::path& relative,
                                                 std::string* whyNot = nullptr);
    // Sets the author and description from the file: for audio the artist text and the
    // sample's facts, for presets with a metadata block that block's texts, else "N/A".
    void describeItem(model::ContentItem& item) const;
    // Size and last write time of the item's file, asked once per category and path.
    std::shared_ptr<model::ContentInformation> fileInfo(const model::ContentItem& item);
    // Lets the next fileInfo of the item look at its file again (it went or came back).
    void forgetFileInfo(const model::ContentItem& item);
    static std::u16string sizeText(std::int64_t bytes);

    // The items that adding `path` makes: the file itself, or every usable file below the
    // folder. Each file left out is logged and, when `skipped` is given, listed there (hidden
    // entries below a folder are left out without a word).
    model::CratewrightModel::ItemList itemsFor(const std::filesystem::path& path,
                                               std::vector<SkippedFile>* skipped = nullptr);
    // Adds those items to the model in one go; when there are none, nothing changes.
    void addPath(const std::filesystem::path& path, std::vector<SkippedFile>* skipped = nullptr);
    // Adds each path in turn as one undo step, "Add 12 Items" (one add or drop of the window).
    void addPaths(const std::vector<std::filesystem::path>& paths,
                  std::vector<SkippedFile>* skipped = nullptr);
    // Removes the items as one undo step, "Delete 12 Items".
    void removeItems(const model::CratewrightModel::ItemList& items);
    // Takes back the latest step of the model's history, or makes the step undone last again.
    void undo();
    void redo();

    // Empties the project: no path, empty texts, autoId on, no header image, no items, not edited.
    // One undo step ("New") brings the whole working set back.
    void newProject();
    // Reads a project file into the model. A file that cannot be opened, or whose JSON object
    // has no members, changes nothing. Throws the JSON parser's or the tree's error; the model
    // then keeps what was read before the failure. One undo step ("Open"), also after a failure.
    void openProject(const std::filesystem::path& path);
    // Writes the model to a project file, replacing it whole or (on failure) not at all.
    void saveProject(const std::filesystem::path& path);
    // Writes the bank file (see BankGenerator); throws with a message for the user.
    void generateBank(const std::filesystem::path& path) const;
    // The same on `options.workers` threads, with progress reports and a stop token.
    void generateBank(const std::filesystem::path& path,
                      const BankGenerationOptions& options) const;
    // The bank that was open when the program last closed, with its project path and edited flag.
    void loadState();
    // The second half of loadState, for a state file read elsewhere (on another thread).
    void applyState(const boost::property_tree::ptree& tree);
    void saveState();
    // ".cratewrightproject" in the program's folder, or in the user's state folder
    // ($XDG_STATE_HOME/Cratewright) when the program's folder is not writable or the program
    // is installed (<prefix>/share/applications/cratewright.desktop beside its folder).
    std::filesystem::path stateFilePath() const;

    // While autoId is on, sets the id from the author's and the name's id parts joined by ".".
    void updateAutoId();

private:
    struct Classification {
        const ContentType* type = nullptr;
        std::unique_ptr<audio::SampleLoader> header;  // the header read of an audio file
        std::string whyNot;
    };
    Classification classify(const std::filesystem::path& path) const;
    void describeAudio(model::ContentItem& item, const ContentType& type,
                       const audio::SampleLoader& header) const;

    std::filesystem::path exeFolder_;
    std::shared_ptr<model::CratewrightModel> model_;
    std::vector<base::ScopedConnection> connections_;
    ContentTypeTable contentTypes_;
    std::unordered_map<std::u16string, std::shared_ptr<model::ContentInformation>> fileInfos_;
};

}  // namespace cw::controller
