#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "controller/CratewrightController.h"
#include "mainwindow/ContentField.h"
#include "mainwindow/DialogStartFolder.h"
#include "mainwindow/ContentItemGridView.h"
#include "playback/AudioPlayer.h"
#include "playback/WaveformCache.h"
#include "mainwindow/GridRowsBox.h"
#include "model/CratewrightModel.h"
#include "ui/core/UIComponent.h"
#include "ui/core/UIWindow.h"
#include "ui/input/FileDropTarget.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/OsMenu.h"
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {
class VectorDrawing;
}

namespace cw::mainwindow {

class FilterBar;
class GenerationProgressPopup;
class ItemProblems;
class MetaDataPanel;
class NoticeStrip;
class StatusLine;

// The main window's content: the scrolling area with the metadata panel, the content grid and
// the empty-bank hint, the drop zone over it, and the File and Edit menus with their handlers.
// The handlers collect what the user chose in the window's dialogs and pass it to the controller
// or the grid; failures of Open, Save As and Generate are shown in a message box.
class CratewrightUI : public ui::UIComponent {
public:
    using ItemPtr = std::shared_ptr<model::ContentItem>;

    // Builds the fixed component tree; nothing refers to the model yet.
    static std::shared_ptr<CratewrightUI> create();
    CratewrightUI() = default;

    // Connects the tree to the bank: the panel, the drop zone, the hint and the grid.
    void setup(std::shared_ptr<model::CratewrightModel> model,
               std::shared_ptr<controller::CratewrightController> controller);

    // Takes the window's close requests: closing while a bank is being written asks first.
    void handleCloseRequests(const std::shared_ptr<ui::UIWindow>& window);

    // The menu bar with "File", "Edit" and "View", for the window's setMenu.
    std::shared_ptr<ui::OsMenu> buildNativeMenu();

    // Opens a project named from outside the window (the command line). A file that cannot be
    // read, or is no project, is reported like a failed File > Open and leaves the bank as it is.
    void openProjectFile(const std::filesystem::path& path);
    // Fills File > Open Recent from the window's recent list (the desktop's on GTK).
    void showRecentProjects(const std::shared_ptr<ui::UIWindow>& window);

    const std::shared_ptr<ContentItemGridView>& grid() const { return grid_; }
    const std::shared_ptr<MetaDataPanel>& metaDataPanel() const { return metaDataPanel_; }
    const std::shared_ptr<ui::UIComponent>& dropHint() const { return dropHint_; }
    const std::shared_ptr<ui::UIComponent>& contentArea() const { return contentArea_; }
    const std::shared_ptr<ui::FileDropTarget>& dropTarget() const { return dropTarget_; }
    // The list that scrolls: panel, grid and hint, one under the other.
    const std::shared_ptr<ui::ListContainer>& scrolledList() const { return scrolledList_; }
    const std::shared_ptr<ui::SnapinScroller>& scroller() const { return scroller_; }
    // The search box above the grid whose words filter the rows (Edit > Filter, Ctrl+F).
    const std::shared_ptr<FilterBar>& filterBar() const { return filterBar_; }
    // Notices above the grid: files left out, shared bank paths, missing sources, a bank
    // written. The status line under the grid counts items, selection and sizes.
    const std::shared_ptr<NoticeStrip>& noticeStrip() const { return noticeStrip_; }
    const std::shared_ptr<StatusLine>& statusLine() const { return statusLine_; }
    const std::shared_ptr<ItemProblems>& problems() const { return problems_; }
    // The popup of the bank being written, null when none is.
    const std::shared_ptr<GenerationProgressPopup>& generation() const { return generation_; }

    // The overviews that the grid's Waveform column draws (created by setup()).
    const std::shared_ptr<playback::WaveformCache>& waveforms() const { return waveforms_; }
    // Plays the items' source files (created by setup()).
    playback::AudioPlayer& player() { return *player_; }
    bool autoPlay() const { return autoPlay_; }
    // A sample could not be played: why ("No sound output available: REASON", or what keeps
    // its source from being read). The notice strip says it too.
    base::Signal<const std::u16string&> auditionFailed;

    // Emitted when a change popup opens: the items of the one-field popup (the selection in
    // display order) with the field, and the item of the all-fields popup (a double click or
    // Enter).
    base::Signal<const std::vector<ItemPtr>&, ContentField> changePopupRequested;
    base::Signal<const ItemPtr&> allFieldsPopupRequested;

private:
    void buildTree();
    void updateDropHint();
    // Adds each path, then says in the notice strip which files were left out and why.
    void addPaths(const std::vector<std::filesystem::path>& paths);
    void updateProblemNotices();
    void showBankWritten(const GenerationProgressPopup& popup, std::size_t items);
    void updateMenuEnabled();
    void updateUndoItems();
    // No bank is being written and no modal popup holds the input.
    bool idle() const;
    std::shared_ptr<ui::UIWindow> window() const;

    void newProject();
    void openProject();
    void saveProject();
    void saveProjectAs();
    void generateBank();
    std::u16string bankFileProposal() const;
    // Writes the bank on a worker thread behind a modal progress popup.
    void startGeneration(const std::filesystem::path& path);
    void exit();
    void closeRequested();
    void addFiles();
    void addFolder();
    void openChangePopup(ContentField field);
    void openAllFieldsPopup(const ItemPtr& item);
    void deleteSelected();
    void selectAll();
    // Ctrl+F: brings the filter's box into view and gives it the keys.
    void focusFilter();
    void applySavedColumnWidths();
    void focusGrid();
    void showAbout();
    void showShortcuts();
    void openRecentProject(const std::filesystem::path& path);
    // Puts the open project at the top of the recent list; then lists it in the menu.
    void noteRecentProject();
    void updateRecentMenu(ui::UIWindow& window);
    // The folder a dialog starts in when it remembers none.
    std::filesystem::path startFolder(DialogPlace place) const;
    // Space: plays the cursor's (or the first selected) sample, or stops the one playing.
    void toggleAudition();
    void stopAudition();
    void setAutoPlay(bool on);
    // The audio item Space plays: the cursor's, else the first selected; null when neither.
    ItemPtr auditionTarget() const;
    void audition(const ItemPtr& item);
    // A click on a row's play button: plays its sample, or stops it while it plays.
    void playClicked(const ItemPtr& item);
    // The grid's play buttons and the notice follow what the player says.
    void playingChanged();
    void reportAuditionFailure(const std::u16string& reason);
    // Runs an action, showing a failure in a message box with this caption.
    template <typename Action>
    void reportingFailures(const std::u16string& caption, Action action);

    std::shared_ptr<model::CratewrightModel> model_;
    std::shared_ptr<controller::CratewrightController> controller_;
    std::shared_ptr<ui::UIComponent> mainRow_;
    std::shared_ptr<ui::UIComponent> contentArea_;
    std::shared_ptr<ui::SnapinScroller> scroller_;
    std::shared_ptr<ui::ListContainer> scrolledList_;
    std::shared_ptr<MetaDataPanel> metaDataPanel_;
    std::shared_ptr<FilterBar> filterBar_;
    std::shared_ptr<ContentItemGridView> grid_;
    std::shared_ptr<ui::UIComponent> dropHint_;
    std::shared_ptr<ui::FileDropTarget> dropTarget_;
    std::shared_ptr<NoticeStrip> noticeStrip_;
    std::shared_ptr<StatusLine> statusLine_;
    std::shared_ptr<ItemProblems> problems_;
    base::ScopedConnection focusGained_;
    std::vector<std::shared_ptr<ui::OsMenu>> commandItems_;
    std::vector<std::shared_ptr<ui::OsMenu>> selectionItems_;
    std::shared_ptr<ui::OsMenu> undoItem_;
    std::shared_ptr<ui::OsMenu> redoItem_;
    std::weak_ptr<ui::OsMenu> menuBar_;
    std::shared_ptr<ui::OsMenu> recentMenu_;
    std::shared_ptr<GenerationProgressPopup> generation_;
    std::shared_ptr<playback::WaveformCache> waveforms_;
    std::unique_ptr<playback::AudioPlayer> player_;
    std::filesystem::path auditioned_;  // the source last asked to play
    std::weak_ptr<model::ContentItem> auditionedItem_;
    bool autoPlay_ = false;
    std::shared_ptr<ui::OsMenu> autoPlayItem_;
    base::ScopedConnection generationDone_;
    base::ScopedConnection holderChanged_;
    base::ScopedConnection closeRequested_;
    std::vector<base::ScopedConnection> connections_;
};

}  // namespace cw::mainwindow
