/*
 * Lays out and runs the main window's content. buildTree makes the widget tree (create calls it).
 * setup then connects that tree to the model, the controller, an audio player and the problem
 * checker, and buildNativeMenu makes the menu bar whose commands call the methods below. Most
 * commands run only while idle() holds: no bank is being written and nothing holds the host's
 * input. updateMenuEnabled keeps the enabled states to that rule. Auditions go through the player,
 * whose playingChanged signal decides which row shows a stop square. File dialogs go through the
 * host window, and reportingFailures shows their exceptions in message boxes.
 */
#include "mainwindow/CratewrightUI.h"

#include <exception>
#include <stdexcept>

#include "base/TextConversion.h"
#include "catalogue/KnownFolders.h"
#include "controller/ProjectFiles.h"
#include "controller/QuantityFormat.h"
#include "log/Log.h"
#include "mainwindow/ChangeAllFieldsPopup.h"
#include "mainwindow/ChangeFieldPopup.h"
#include "mainwindow/FilterBar.h"
#include "mainwindow/GenerationProgressPopup.h"
#include "mainwindow/GridLine.h"
#include "mainwindow/GridText.h"
#include "mainwindow/ItemProblems.h"
#include "mainwindow/MetaDataPanel.h"
#include "mainwindow/NoticeStrip.h"
#include "mainwindow/StatusLine.h"
#include "ui/core/UI.h"
#include "ui/input/KeyCodes.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/PopupHost.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace fs = std::filesystem;

namespace {

const ui::FileTypeFilter kProjectFilter{u"Tessarine Bank Project", {u"cratewrightproject"}};
const ui::FileTypeFilter kBankFilter{u"Tessarine Bank", {u"bank"}};
constexpr char kProjectMimeType[] = "application/x-cratewright-project";
// At most this many recent projects are asked of the window for the Open Recent menu.
constexpr size_t kRecentProjects = 10;
// Each kind of file dialog is passed its own fixed id string as its last field.
constexpr char kOpenClientId[] = "{4504F794-01FB-44A8-B367-250DDF8EEDD1}";
constexpr char kSaveClientId[] = "{6A64ACB3-0516-4328-AD51-58F353EA0A27}";
constexpr char kBankClientId[] = "{5E903184-015E-4489-B709-E64945DF27B4}";
constexpr char kAddFileClientId[] = "{24D0B6E7-6D02-43B3-904E-5CCE15F4634E}";
constexpr char kAddFolderClientId[] = "{8C1F0A52-3B7E-4D2A-9E61-5A0C2F4B7D13}";

// Adds a menu entry that calls handler when selected, with an optional shortcut. The node is
// returned so that callers can add further shortcuts, enable or disable it, or check it.
std::shared_ptr<ui::OsMenu> item(const std::shared_ptr<ui::OsMenu>& menu, std::u16string text,
                                 std::function<void()> handler,
                                 std::optional<ui::KeyCombination> shortcut = std::nullopt) {
    auto node = menu->addChild(ui::OsMenu::create(std::move(text)));
    if (shortcut) node->addShortcut(*shortcut);
    node->onSelected.connect([handler = std::move(handler)](ui::OsMenu&) { handler(); });
    return node;
}

void separator(const std::shared_ptr<ui::OsMenu>& menu) {
    menu->addChild(ui::OsMenu::createSeparator());
}

}  // namespace

std::shared_ptr<CratewrightUI> CratewrightUI::create() {
    auto main = std::make_shared<CratewrightUI>();
    // The tree is built once the object is owned by a shared pointer, because buildTree connects
    // handlers through weak_from_this.
    main->buildTree();
    return main;
}

void CratewrightUI::buildTree() {
    setHorizontalAlignment(ui::Alignment::Stretch);
    setVerticalAlignment(ui::Alignment::Stretch);
    bindBackgroundColor<ui::styles::WindowBackgroundColor>();
    // Tab and Shift+Tab go round the window's stops from start-up on.
    setTabScope(true);

    mainRow_ = std::make_shared<ui::UIComponent>();
    mainRow_->fill();
    addChild(mainRow_);

    contentArea_ = std::make_shared<ui::UIComponent>();
    contentArea_->fill();
    mainRow_->addChild(contentArea_);

    // Notices at the top, the status line at the bottom and the scrolling area between them,
    // its margins following their heights; the drop target lies over all three.
    noticeStrip_ = std::make_shared<NoticeStrip>();
    noticeStrip_->setVerticalAlignment(ui::Alignment::Start);
    statusLine_ = StatusLine::create();
    statusLine_->setVerticalAlignment(ui::Alignment::End);

    // The scrolling area: its scrollbar always shows over the right edge of the content.
    scroller_ = ui::SnapinScroller::create(ui::Scroller::Vertical);
    scroller_->setScrollbarMode(ui::SnapinScroller::AlwaysVisible);
    scroller_->setHorizontalAlignment(ui::Alignment::Stretch);
    scroller_->setVerticalAlignment(ui::Alignment::Stretch);
    scroller_->content()->setHorizontalAlignment(ui::Alignment::Stretch);
    contentArea_->addChild(scroller_);
    contentArea_->addChild(noticeStrip_);
    contentArea_->addChild(statusLine_);
    // Keeps the scroller clear of the notice strip above it and the status line below it, each
    // time either of them changes size.
    const auto fitScroller = [this](ui::UIComponent&) {
        scroller_->setMargins(noticeStrip_->height(), 0, statusLine_->height(), 0);
    };
    noticeStrip_->onResized.connect(fitScroller, weak_from_this());
    statusLine_->onResized.connect(fitScroller, weak_from_this());

    // The list is at least as high as the scrolling area, so its background reaches the bottom
    // of the window and the empty bank's hint has the room under the grid to stand in.
    scrolledList_ = std::make_shared<ui::VListContainer>();
    scrolledList_->setHorizontalAlignment(ui::Alignment::Stretch);
    scrolledList_->bindBackgroundColor<ui::styles::ControlBackgroundColor>();
    scroller_->content()->addChild(scrolledList_);
    scroller_->onResized.connect(
        [this](ui::UIComponent&) { scrolledList_->setMinimumHeight(scroller_->height()); },
        weak_from_this());

    metaDataPanel_ = MetaDataPanel::create();
    metaDataPanel_->setHorizontalAlignment(ui::Alignment::Stretch);
    // The panel spans the list's width with no fixed width and no bottom padding, so the grid's
    // header follows it directly.
    metaDataPanel_->clearFixedWidth();
    metaDataPanel_->setPaddingBottom(0);
    metaDataPanel_->setVerticalAlignment(ui::Alignment::Start);
    // The filter's box lies over the panel's empty right end, just above the grid's header.
    auto panelArea = std::make_shared<ui::UIComponent>();
    panelArea->setHorizontalAlignment(ui::Alignment::Stretch);
    panelArea->setVerticalAlignment(ui::Alignment::Start);
    panelArea->addChild(metaDataPanel_);
    filterBar_ = FilterBar::create();
    filterBar_->setHorizontalAlignment(ui::Alignment::End);
    filterBar_->setVerticalAlignment(ui::Alignment::End);
    filterBar_->setMargins(0, 8, 4, 0);  // clear of the scrollbar over the right edge
    panelArea->addChild(filterBar_);
    scrolledList_->addChild(panelArea);

    // The grid sits below the panel inside the scrolled list, so both scroll together.
    grid_ = ContentItemGridView::create();
    scrolledList_->addChild(grid_);

    auto hint = std::make_shared<GridLine>();
    hint->setHorizontalAlignment(ui::Alignment::Center);
    hint->setVerticalAlignment(ui::Alignment::Stretch);
    // The bottom margin of 50 lifts the hint above the window's bottom edge. updateDropHint
    // decides whether it shows.
    hint->setMargins(0, 0, 50, 0);
    auto icon = std::make_shared<ui::VectorDrawing>();
    icon->loadDrawing("icons/drag.vec");
    icon->setVerticalAlignment(ui::Alignment::Center);
    icon->setDrawScale(0.5f);
    icon->setOverrideColorEnabled(true);
    icon->bindOverrideColor<ui::styles::ForegroundColor>();
    icon->setMargins(0, 6, 0, 0);
    auto text = std::make_shared<GridText>(u"Drop files or folders here");
    text->setStyle<ui::styles::TextItalic>(true);
    text->setStyle<ui::styles::TextColor>(style<ui::styles::ForegroundColor>());
    text->setVerticalAlignment(ui::Alignment::Center);
    hint->addChild(icon);
    hint->addChild(text);
    dropHint_ = hint;
    scrolledList_->addChild(dropHint_);

    // The drop target fills the content area and is added last, so it lies over the scroller, the
    // notices and the status line. Its accepted extensions are set in setup.
    dropTarget_ = ui::FileDropTarget::create();
    dropTarget_->fill();
    dropTarget_->setAcceptsFolders(true);
    dropTarget_->setAcceptsMultiple(true);
    dropTarget_->setHint("icons/download.vec", u"Drop files to add to bank.");
    contentArea_->addChild(dropTarget_);
}

void CratewrightUI::setup(std::shared_ptr<model::CratewrightModel> model,
                          std::shared_ptr<controller::CratewrightController> controller) {
    model_ = std::move(model);
    controller_ = std::move(controller);
    metaDataPanel_->setModel(model_);
    // Drops are limited to the extensions the controller can add.
    dropTarget_->setAcceptedExtensions(controller_->allExtensions());
    connections_.emplace_back(dropTarget_->onFilesDropped.connect(
        [this](const std::shared_ptr<ui::FileDragDropMetaModePayload>& drag) {
            if (generation_) return;  // the bank is being written from the model
            addPaths(drag->files);
        }));
    // The drop hint is recomputed whenever the bank's content changes.
    connections_.emplace_back(model_->contentChanged().connect([this] { updateDropHint(); }));
    // A project path that changes, by opening or saving under a new name, is noted among the
    // recent projects.
    connections_.emplace_back(model_->projectPathChanged().connect([this] { noteRecentProject(); }));
    updateDropHint();
    // The grid's setup comes before setWaveforms and setProblems, because both of those change
    // cell factories of the table model that setup makes.
    grid_->setup(model_, controller_);
    waveforms_ = std::make_shared<playback::WaveformCache>();
    grid_->setWaveforms(waveforms_);
    connections_.emplace_back(filterBar_->textChanged.connect(
        [this](const std::u16string& text) { grid_->tableModel()->setFilter(text); }));
    connections_.emplace_back(filterBar_->finished.connect([this] { focusGrid(); }));
    // Column widths dragged in the grid live in the model, which the state file keeps.
    applySavedColumnWidths();
    connections_.emplace_back(model_->columnWidthsChanged().connect(
        [this] { applySavedColumnWidths(); }));
    connections_.emplace_back(grid_->columnWidthsChanged.connect(
        [this] { model_->setColumnWidths(grid_->columnWidths()); }));
    connections_.emplace_back(grid_->rowDoubleClicked.connect(
        [this](const ItemPtr& item, ui::MouseEvent&) { openAllFieldsPopup(item); }));
    connections_.emplace_back(
        grid_->rowOpened.connect([this](const ItemPtr& item) { openAllFieldsPopup(item); }));
    connections_.emplace_back(grid_->selectionChanged.connect([this] {
        updateMenuEnabled();
        // With auto-play on, moving the selection auditions the new target; a non-audio target
        // plays nothing.
        if (autoPlay_) {
            if (const ItemPtr target = auditionTarget()) audition(target);
        }
    }));
    player_ = std::make_unique<playback::AudioPlayer>();
    connections_.emplace_back(player_->playingChanged().connect([this] { playingChanged(); }));
    connections_.emplace_back(player_->failed().connect(
        [this](const std::u16string& reason) { reportAuditionFailure(reason); }));
    connections_.emplace_back(
        grid_->playClicked.connect([this](const ItemPtr& item) { playClicked(item); }));
    connections_.emplace_back(model_->history().changed.connect([this] { updateUndoItems(); }));
    // A modal popup holds the host's input: the menu is off behind it, as the keys are.
    connections_.emplace_back(
        onAttachedToHost.connect([this](ui::UIComponent&, const std::shared_ptr<ui::UI>& host) {
            holderChanged_ = host->onInputHolderChanged.connect([this] { updateMenuEnabled(); });
            updateMenuEnabled();
        }));
    if (auto h = host())
        holderChanged_ = h->onInputHolderChanged.connect([this] { updateMenuEnabled(); });

    // The checker works from the model; the grid marks its rows, and the notices and status line
    // follow its mark changes, starting with the marks it has now.
    problems_ = std::make_shared<ItemProblems>(model_);
    grid_->setProblems(problems_);
    connections_.emplace_back(problems_->marksChanged.connect([this](const auto&) {
        updateProblemNotices();
        statusLine_->refresh();
    }));
    updateProblemNotices();
    // A source may have been moved or deleted while the user was in another window.
    connections_.emplace_back(
        onAttachedToHost.connect([this](ui::UIComponent&, const std::shared_ptr<ui::UI>& host) {
            focusGained_ = host->onWindowFocusGained.connect([this] { problems_->checkSources(); });
        }));
    // The status line is set up last, with the grid already connected to the model.
    statusLine_->setup(model_, controller_, grid_);
}

bool CratewrightUI::idle() const {
    const auto h = host();
    // Without a host, only a running generation makes the window busy.
    return !generation_ && !(h && h->inputHolder());
}

void CratewrightUI::addPaths(const std::vector<fs::path>& paths) {
    std::vector<controller::SkippedFile> skipped;
    // The controller adds what it can and lists the rest in skipped. When nothing was skipped, no
    // notice is shown.
    controller_->addPaths(paths, &skipped);
    if (skipped.empty()) return;
    const std::u16string count = base::toUtf16(std::to_string(skipped.size()));
    // The notice gives a count, for example "3 files were not added". Its details give one "path —
    // reason" line per skipped file.
    auto notice = noticeStrip_->show(
        NoticeStrip::Topic::Skipped, Notice::Kind::Warning,
        skipped.size() == 1 ? u"1 file was not added" : count + u" files were not added");
    std::vector<std::u16string> details;
    details.reserve(skipped.size());
    for (const auto& file : skipped)
        details.push_back(base::toUtf16(file.path.string()) + u" \u2014 " +
                          base::toUtf16(file.reason));
    notice->setDetails(details);
}

// Each topic's notice is hidden at a count of zero and updated with the new count otherwise. Only
// the unreadable message has a singular form.
void CratewrightUI::updateProblemNotices() {
    const std::size_t shared = problems_->sharedCount();
    if (shared == 0) {
        noticeStrip_->hide(NoticeStrip::Topic::SharedNames);
    } else {
        noticeStrip_->update(
            NoticeStrip::Topic::SharedNames, Notice::Kind::Warning,
            base::toUtf16(std::to_string(shared)) + u" items share a name in the bank");
    }
    const std::size_t unreadable = problems_->unreadableCount();
    if (unreadable == 0) {
        noticeStrip_->hide(NoticeStrip::Topic::MissingSources);
    } else {
        noticeStrip_->update(NoticeStrip::Topic::MissingSources, Notice::Kind::Warning,
                             unreadable == 1
                                 ? u"1 item's source file is missing or unreadable"
                                 : base::toUtf16(std::to_string(unreadable)) +
                                       u" items' source files are missing or unreadable");
    }
}

void CratewrightUI::showBankWritten(const GenerationProgressPopup& popup, std::size_t items) {
    std::error_code unknown;
    // A size that cannot be read is shown as 0, not reported as an error.
    const auto size = fs::file_size(popup.path(), unknown);
    const std::u16string text =
        u"Bank written: " + base::toUtf16(popup.path().filename().string()) + u" \u2014 " +
        base::toUtf16(std::to_string(items)) + (items == 1 ? u" item, " : u" items, ") +
        controller::sizeText(unknown ? 0 : int64_t(size)) + u", " +
        controller::formatQuantity(popup.elapsed() / 1000.0, u"s", true, false);
    // The log line adds the bank's full path; the notice shows only its file name.
    log::logInfo(text + u" (" + base::toUtf16(popup.path().string()) + u")");
    auto notice = noticeStrip_->show(NoticeStrip::Topic::BankWritten, Notice::Kind::Success, text);
    auto show = notice->addAction(u"Show in Folder");
    show->clicked().connect(
        [this, path = popup.path()](ui::UIComponent&, ui::MouseEvent&) {
            if (auto w = window()) w->showInFileManager(path);
        },
        weak_from_this());
}

void CratewrightUI::updateDropHint() {
    // Collapsed rather than hidden, so the hint takes no room under a grid that has items.
    dropHint_->setVisibility(model_->items().empty() ? ui::Visibility::Visible
                                                     : ui::Visibility::Collapsed);
}

std::shared_ptr<ui::OsMenu> CratewrightUI::buildNativeMenu() {
    using ui::KeyCombination;
    namespace mod = ui::modifier;
    auto bar = ui::OsMenu::create();
    // Emptied first, so a rebuilt menu does not keep the nodes of the previous bar.
    commandItems_.clear();
    // While a bank is being written from the model or a modal popup is up, every command is off
    // and ignored.
    const auto item = [this](const std::shared_ptr<ui::OsMenu>& menu, std::u16string text,
                             std::function<void()> handler,
                             std::optional<ui::KeyCombination> shortcut = std::nullopt) {
        auto node = mainwindow::item(
            menu, std::move(text),
            [this, handler = std::move(handler)] {
                if (idle()) handler();
            },
            shortcut);
        commandItems_.push_back(node);
        return node;
    };
    auto file = bar->addChild(ui::OsMenu::create(u"File"));
    item(
        file, u"New", [this] { newProject(); }, KeyCombination{mod::kControl, 'N'});
    item(
        file, u"Open...", [this] { openProject(); }, KeyCombination{mod::kControl, 'O'});
    // The Open Recent submenu stays empty here; updateRecentMenu fills it.
    recentMenu_ = file->addChild(ui::OsMenu::create(u"Open Recent"));
    item(
        file, u"Save", [this] { saveProject(); }, KeyCombination{mod::kControl, 'S'});
    item(
        file, u"Save As...", [this] { saveProjectAs(); },
        KeyCombination{mod::kControl | mod::kShift, 'S'});
    separator(file);
    item(file, u"Generate Bank File...", [this] { generateBank(); });
    separator(file);
    // Ctrl+Q is what desktop programs here quit with; Alt+F4 works as well.
    item(
        file, u"Exit", [this] { exit(); }, KeyCombination{mod::kControl, 'Q'})
        ->addShortcut(KeyCombination{mod::kAlt, ui::key::function(4)});

    auto edit = bar->addChild(ui::OsMenu::create(u"Edit"));
    undoItem_ = item(
        edit, u"Undo", [this] { controller_->undo(); }, KeyCombination{mod::kControl, 'Z'});
    redoItem_ = item(
        edit, u"Redo", [this] { controller_->redo(); },
        KeyCombination{mod::kControl | mod::kShift, 'Z'});
    redoItem_->addShortcut(KeyCombination{mod::kControl, 'Y'});
    // The two entries dropped are the Undo and Redo pushed just above. This holds only while they
    // are the last entries added before this line.
    commandItems_.resize(commandItems_.size() - 2);  // on only with a step: updateUndoItems
    separator(edit);
    item(edit, u"Add file...", [this] { addFiles(); });
    item(edit, u"Add folder...", [this] { addFolder(); });
    separator(edit);
    // These entries also sit in commandItems_. updateMenuEnabled sets them a second time with the
    // selection taken into account, and that second setting is the one that stays.
    selectionItems_ = {
        item(edit, u"Change folder...", [this] { openChangePopup(ContentField::Folder); }),
        item(edit, u"Change author...", [this] { openChangePopup(ContentField::Author); }),
        item(edit, u"Change filename...", [this] { openChangePopup(ContentField::FileName); }),
        item(edit, u"Change description...",
             [this] { openChangePopup(ContentField::Description); }),
    };
    separator(edit);
    selectionItems_.push_back(item(
        edit, u"Delete", [this] { deleteSelected(); }, KeyCombination{0, ui::key::kDelete}));
    item(
        edit, u"Select all", [this] { selectAll(); }, KeyCombination{mod::kControl, 'A'});
    separator(edit);
    // Filtering only changes what is shown: it works while a bank is being written too.
    mainwindow::item(
        edit, u"Filter", [this] { focusFilter(); }, KeyCombination{mod::kControl, 'F'});

    // Hearing samples works while a bank is being written too.
    auto view = bar->addChild(ui::OsMenu::create(u"View"));
    mainwindow::item(
        view, u"Play", [this] { toggleAudition(); }, KeyCombination{0, ui::key::kSpace});
    mainwindow::item(
        view, u"Stop", [this] { stopAudition(); }, KeyCombination{0, ui::key::kEscape});
    separator(view);
    autoPlayItem_ = mainwindow::item(view, u"Auto-play", [this] { setAutoPlay(!autoPlay_); });
    // The check mark starts at the current auto-play state; setAutoPlay keeps it in step
    // afterwards.
    autoPlayItem_->setChecked(autoPlay_);

    // Help works at any time.
    auto help = bar->addChild(ui::OsMenu::create(u"Help"));
    mainwindow::item(
        help, u"Keyboard Shortcuts", [this] { showShortcuts(); }, KeyCombination{0, ui::key::function(1)});
    mainwindow::item(help, u"About Cratewright", [this] { showAbout(); });
    // Kept so that showShortcuts can list the shortcuts of this bar; showShortcuts locks it before
    // use.
    menuBar_ = bar;
    // Sets the entries' first enabled states. Before setup, updateUndoItems returns at once
    // because there is no model.
    updateMenuEnabled();
    return bar;
}

CratewrightUI::ItemPtr CratewrightUI::auditionTarget() const {
    // The cursor's item is preferred; without a cursor, the first selected item is used. A
    // non-audio target gives null.
    ItemPtr target = grid_->cursor();
    if (!target) {
        const auto selected = grid_->selectedItems();
        if (!selected.empty()) target = selected.front();
    }
    if (!target || !controller_->categoryFor(target->category()).isAudio) return nullptr;
    return target;
}

void CratewrightUI::toggleAudition() {
    const ItemPtr target = auditionTarget();
    if (!target) return;
    // A second press on the item whose source is playing stops it. auditioned_ is empty after
    // playback ends, so a press then plays the item again.
    if (!auditioned_.empty() && auditioned_ == target->srcPath()) {
        stopAudition();
    } else {
        audition(target);
    }
}

void CratewrightUI::audition(const ItemPtr& item) {
    auditioned_ = item->srcPath();
    // The item is kept weakly, so playingChanged can tell whether the row that asked is still
    // there.
    auditionedItem_ = item;
    player_->play(auditioned_);
}

void CratewrightUI::playClicked(const ItemPtr& item) {
    // The grid's playing item is the one with the stop square, so a click on that row stops
    // playback and a click on any other row starts that row's audition.
    if (grid_->playing() == item)
        stopAudition();
    else
        audition(item);
}

void CratewrightUI::playingChanged() {
    const fs::path& playing = player_->playing();
    // An empty path means playback ended or was stopped: no row shows a stop square.
    if (playing.empty()) {
        auditioned_.clear();  // it ended
        grid_->setPlaying(nullptr);
        return;
    }
    noticeStrip_->hide(NoticeStrip::Topic::Audition);  // sound works (again)
    const ItemPtr item = auditionedItem_.lock();
    // The stop square goes only to the auditioned item, and only while its source is still the
    // path being played. A removed item or a changed source marks no row.
    grid_->setPlaying(item && item->srcPath() == playing ? item : nullptr);
}

void CratewrightUI::reportAuditionFailure(const std::u16string& reason) {
    // The failure is logged, shown as the audition notice (which the next successful playback
    // hides) and emitted for listeners.
    log::logWarning(reason);
    noticeStrip_->update(NoticeStrip::Topic::Audition, Notice::Kind::Warning, reason);
    auditionFailed.emit(reason);
}

void CratewrightUI::stopAudition() {
    auditioned_.clear();
    player_->stop();
}

void CratewrightUI::setAutoPlay(bool on) {
    autoPlay_ = on;
    if (autoPlayItem_) autoPlayItem_->setChecked(on);
}

void CratewrightUI::updateMenuEnabled() {
    const bool on = idle();
    // Command entries follow idle() alone; selection entries also need a selection; undo and redo
    // are set last by updateUndoItems.
    for (const auto& node : commandItems_) node->setEnabled(on);
    const bool any = !grid_->selectedItems().empty();
    for (const auto& node : selectionItems_) node->setEnabled(on && any);
    updateUndoItems();
}

// "Undo Delete 12 Items", "Redo Change Author": each names its step and is on only with one.
void CratewrightUI::updateUndoItems() {
    // Nothing is done before the menu exists or before setup gives a model.
    if (!undoItem_ || !model_) return;
    const model::EditHistory& history = model_->history();
    const bool on = idle();
    // Each entry names its step when there is one, and is enabled only if such a step exists and
    // the window is idle.
    undoItem_->setText(history.canUndo() ? u"Undo " + history.undoName() : u"Undo");
    undoItem_->setEnabled(on && history.canUndo());
    redoItem_->setText(history.canRedo() ? u"Redo " + history.redoName() : u"Redo");
    redoItem_->setEnabled(on && history.canRedo());
}

std::shared_ptr<ui::UIWindow> CratewrightUI::window() const {
    auto h = host();
    return h ? h->window() : nullptr;
}

template <typename Action>
void CratewrightUI::reportingFailures(const std::u16string& caption, Action action) {
    // Only std::exception is caught: its message is shown under the caption. Without a window, the
    // error goes unshown, and any other thrown type passes through.
    try {
        action();
    } catch (const std::exception& e) {
        if (auto w = window())
            w->showMessage(caption, base::toUtf16(e.what()), ui::MessageIcon::Error);
    }
}

void CratewrightUI::newProject() {
    controller_->newProject();
}

void CratewrightUI::openProject() {
    reportingFailures(u"Error when opening bank project", [&] {
        auto w = window();
        if (!w) return;
        // An empty path means the dialog was cancelled, and nothing is opened.
        const fs::path path = w->showOpenDialog(
            {u"Open Bank Project", {kProjectFilter}, startFolder(DialogPlace::Projects), {},
             kOpenClientId});
        if (!path.empty()) controller_->openProject(path);
    });
}

void CratewrightUI::openProjectFile(const fs::path& path) {
    reportingFailures(u"Error when opening bank project", [&] {
        // Read aside first, so that a failure part-way leaves nothing of the file in the bank.
        if (!controller::readProjectFile(*model::CratewrightModel::create(), path, false))
            throw std::runtime_error("Error reading file: " + path.string());
        controller_->openProject(path);
    });
}

void CratewrightUI::saveProject() {
    // A project that was never saved goes through Save As instead.
    if (model_->projectPath().empty()) return saveProjectAs();
    // Failing to write the known path is reported like a failed Save As.
    reportingFailures(u"Error when saving bank project",
                      [&] { controller_->saveProject(model_->projectPath()); });
}

void CratewrightUI::saveProjectAs() {
    reportingFailures(u"Error when saving bank project", [&] {
        auto w = window();
        if (!w) return;
        const fs::path path = w->showSaveDialog({u"Save Bank Project",
                                                 {kProjectFilter},
                                                 startFolder(DialogPlace::Projects),
                                                 ui::proposedFileName({model_->name().value()}),
                                                 kSaveClientId});
        if (!path.empty()) controller_->saveProject(path);
    });
}

void CratewrightUI::generateBank() {
    reportingFailures(u"Error when creating bank", [&] {
        auto w = window();
        if (!w) return;
        const fs::path path = w->showSaveDialog({u"Create Bank",
                                                 {kBankFilter},
                                                 startFolder(DialogPlace::Projects),
                                                 bankFileProposal(),
                                                 kBankClientId});
        if (!path.empty()) startGeneration(path);
    });
}

// The bank's id with ".bank"; with an empty id, the bank's name, else "Untitled".
std::u16string CratewrightUI::bankFileProposal() const {
    return ui::proposedFileName({model_->id().value(), model_->name().value()}) + u".bank";
}

void CratewrightUI::startGeneration(const fs::path& path) {
    // The count is taken before writing starts, and the success notice reports it.
    const size_t items = model_->items().size();
    // generation_ is set before the menu update, so idle() is already false and the commands turn
    // off.
    generation_ = GenerationProgressPopup::show(shared_from_this(), controller_, path);
    updateMenuEnabled();
    generationDone_ = generation_->finished.connect([this, items](GenerationProgressPopup& popup) {
        // keep holds the popup for the rest of this handler after generation_ is reset.
        const auto keep = generation_;
        generation_.reset();
        updateMenuEnabled();
        // A failure shows a message box and a written bank shows the success notice. Any other
        // outcome shows nothing.
        switch (popup.outcome()) {
            case GenerationProgressPopup::Outcome::Failed:
                if (auto w = window())
                    w->showMessage(u"Error when creating bank", base::toUtf16(popup.errorMessage()),
                                   ui::MessageIcon::Error);
                break;
            case GenerationProgressPopup::Outcome::Written:
                showBankWritten(popup, items);
                break;
            default:
                break;
        }
    });
}

void CratewrightUI::handleCloseRequests(const std::shared_ptr<ui::UIWindow>& window) {
    // The window is not destroyed when closed, so closeRequested decides whether it goes.
    window->setDestroyOnClose(false);
    closeRequested_ = window->onCloseRequested.connect([this](ui::UIWindow&) { closeRequested(); });
}

// Quitting while a bank is being written stops the writing, which leaves no partial bank.
void CratewrightUI::closeRequested() {
    auto w = window();
    if (!w) return;
    if (generation_) {
        constexpr int kStopAndQuit = 1;
        // Only the answer at index 1, "Stop and Quit", goes on; any other answer keeps the window
        // open.
        if (w->askQuestion(u"A bank is being generated", u"Stop it and quit?",
                           {u"Keep Generating", u"Stop and Quit"}) != kStopAndQuit)
            return;
        // generation_ is checked again, because the writing may have finished, and its handler
        // reset generation_, while the question was open.
        if (generation_) generation_->cancel();
    }
    w->destroy();
}

void CratewrightUI::exit() {
    // No question is asked here; the Exit entry runs only while idle, so no bank is being written
    // then.
    if (auto w = window()) w->destroy();
}

void CratewrightUI::addFiles() {
    auto w = window();
    if (!w) return;
    std::vector<std::u16string> extensions = controller_->allExtensions();
    // The dialog offers one filter made of every extension the controller can add.
    const auto paths = w->showOpenFilesDialog({u"Add to bank",
                                               {{u"Bank Content", std::move(extensions)}},
                                               startFolder(DialogPlace::Content),
                                               {},
                                               kAddFileClientId});
    addPaths(paths);
}

void CratewrightUI::addFolder() {
    auto w = window();
    if (!w) return;
    const fs::path path = w->showFolderDialog(
        {u"Add folder to bank", {}, startFolder(DialogPlace::Content), {}, kAddFolderClientId});
    if (!path.empty()) addPaths({path});
}

void CratewrightUI::openChangePopup(ContentField field) {
    const auto items = grid_->selectedItems();
    if (items.empty()) return;
    auto popup = ChangeFieldPopup::create();
    popup->setup(items, field, controller_);
    // The popup closes on a press outside it. The signal is emitted after it is shown, with the
    // same items and field.
    ui::showPopup(shared_from_this(), popup, ui::PopupHost::CloseOnOutsidePress, 0);
    changePopupRequested.emit(items, field);
}

void CratewrightUI::openAllFieldsPopup(const ItemPtr& item) {
    auto popup = ChangeAllFieldsPopup::create();
    popup->setup(item, controller_);
    ui::showPopup(shared_from_this(), popup, ui::PopupHost::CloseOnOutsidePress, 0);
    allFieldsPopupRequested.emit(item);
}

void CratewrightUI::deleteSelected() {
    // The selection is cleared after the removal, so no removed item stays selected.
    controller_->removeItems(grid_->selectedItems());
    grid_->clearSelection();
}

void CratewrightUI::selectAll() {
    grid_->selectAll();
}

void CratewrightUI::focusFilter() {
    const auto h = host();
    // Nothing happens while a popup holds the input.
    if (!h || h->inputHolder()) return;
    scroller_->scrollIntoView(*filterBar_, false);
    h->setFocus(filterBar_->box()->editBox());
    // All of the box's text is selected, so typing replaces the old query.
    filterBar_->box()->editBox()->selectAll();
}

// Widths are kept by column index; a list kept for another set of columns (an older
// version's, without the Waveform column) would put each width on its neighbour.
void CratewrightUI::applySavedColumnWidths() {
    const auto& widths = model_->columnWidths();
    // A list of another length is ignored; seven saved widths for eight columns leave the grid as
    // it is. An empty list is passed on to the grid.
    if (widths.empty() || widths.size() == grid_->columns().size()) grid_->setColumnWidths(widths);
}

void CratewrightUI::focusGrid() {
    if (const auto h = host()) h->setFocus(grid_);
}

void CratewrightUI::showAbout() {
    if (auto w = window())
        w->showAbout({u"Cratewright", base::toUtf16(CRATEWRIGHT_VERSION),
                      u"Packs presets, samples and wavetables for Tessarine plug-ins into banks.",
                      "winicons/window.png"});
}

// The list is made from the menu as it is now, so it always shows the keys that work.
void CratewrightUI::showShortcuts() {
    const auto bar = menuBar_.lock();
    if (auto w = window(); w && bar) w->showShortcuts(ui::listShortcuts(*bar));
}

void CratewrightUI::showRecentProjects(const std::shared_ptr<ui::UIWindow>& window) {
    if (window) updateRecentMenu(*window);
}

void CratewrightUI::noteRecentProject() {
    auto w = window();
    // A project without a path, such as a new one, is not noted.
    if (!w || model_->projectPath().empty()) return;
    w->addRecentFile(model_->projectPath(), kProjectMimeType);
    updateRecentMenu(*w);
}

// One item per project, named by its file; a name that two projects share shows its folder.
void CratewrightUI::updateRecentMenu(ui::UIWindow& window) {
    if (!recentMenu_) return;
    // The children are copied first, so removing them does not change the list being walked.
    const auto children = recentMenu_->children();
    for (const auto& child : children) recentMenu_->removeChild(child);
    const auto paths = window.recentFiles(kProjectMimeType, kRecentProjects);
    for (const auto& path : paths) {
        std::u16string text = base::toUtf16(path.filename().string());
        const auto sameName = [&](const fs::path& other) {
            return other != path && other.filename() == path.filename();
        };
        // For example, a/x and b/x both show their folders, while a lone y shows only its name.
        if (std::any_of(paths.begin(), paths.end(), sameName))
            text += u" (" + base::toUtf16(path.parent_path().string()) + u")";
        // These entries use mainwindow::item directly, so they check idle() themselves and are not
        // in commandItems_.
        item(
            recentMenu_, text, [this, path] {
                if (idle()) openRecentProject(path);
            });
    }
    // With no recent projects, a disabled placeholder stands in.
    if (paths.empty()) recentMenu_->addChild(ui::OsMenu::create(u"No Recent Projects"))->setEnabled(false);
}

// A project that is gone leaves the list, after the usual error box.
void CratewrightUI::openRecentProject(const fs::path& path) {
    std::error_code error;
    // A path whose existence cannot be checked counts as gone. It leaves the list and the menu,
    // and opening still runs, so the failed read shows the error box.
    if (!fs::exists(path, error))
        if (auto w = window()) {
            w->removeRecentFile(path);
            updateRecentMenu(*w);
        }
    openProjectFile(path);
}

fs::path CratewrightUI::startFolder(DialogPlace place) const {
    // Without a model, the start folder is worked out from an empty project path.
    return dialogStartFolder(place, UserPlaces::find(model_ ? model_->projectPath() : fs::path()));
}

}  // namespace cw::mainwindow
