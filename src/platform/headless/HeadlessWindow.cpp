/*
 * Implements the window interface in memory: the host's size and repaint signals keep a surface
 * and a pending dirty region up to date, and repaint() validates the host, then paints just the
 * pending part. Input goes through a WindowInput whose shortcut fallback consults the menu.
 * Dialogs, questions, messages, clipboard and recent files live in plain queues and lists the test
 * fills and reads back.
 */
#include "platform/headless/HeadlessWindow.h"

#include <cmath>
#include <span>

#include "base/ReplacementFile.h"
#include "graphics/Canvas.h"
#include "ui/core/FileTypeFilter.h"
#include "ui/widgets/OsMenu.h"

namespace cw::platform {

std::shared_ptr<HeadlessWindow> HeadlessWindow::create(const std::shared_ptr<ui::UI>& host) {
    auto window = std::make_shared<HeadlessWindow>(host);
    host->setWindow(window);
    return window;
}

HeadlessWindow::HeadlessWindow(const std::shared_ptr<ui::UI>& host) : host_(host), input_(host) {
    // Keys the host leaves unhandled are matched against the menu's shortcuts; with no menu set
    // nothing matches.
    input_.setShortcutFallback([this](int32_t modifiers, int32_t keyCode) {
        return menu_ && ui::matchShortcut(*menu_, modifiers, keyCode);
    });
    sizeConnection_ = host_->onWindowSizeChanged.connect([this](graphics::Size s) { resize(s); });
    repaintConnection_ =
        host_->onRepaintNeeded.connect([this](const graphics::Region& r) { pending_.unite(r); });
    // Sizes the surface from the host's current size, which also marks all of it dirty.
    resize(host_->pixelSize());
}

void HeadlessWindow::resize(graphics::Size pixelSize) {
    // Fractional sizes are rounded and negatives clamped, so 100.6 x -3 gives a 101 x 0 surface;
    // an unchanged size keeps the pixels and the pending region.
    const int width = std::max(0, int(std::lround(pixelSize.width)));
    const int height = std::max(0, int(std::lround(pixelSize.height)));
    if (width == surface_.width() && height == surface_.height()) return;
    surface_ = graphics::Surface(width, height);
    invalidateAll();
}

void HeadlessWindow::invalidateAll() {
    pending_ = graphics::Region(graphics::IRect{0, 0, surface_.width(), surface_.height()});
}

graphics::Region HeadlessWindow::repaint() {
    // Validation comes first because it may add more dirty areas through the repaint signal before
    // the region is taken.
    host_->validate();
    graphics::Region region = std::move(pending_);
    // The moved-from region is reset explicitly, as its state after the move is not relied on.
    pending_ = graphics::Region();
    region.intersect(graphics::IRect{0, 0, surface_.width(), surface_.height()});
    // Nothing is painted, and an empty region is returned, when the region is empty or the surface
    // is not valid.
    if (region.isEmpty() || !surface_.isValid()) return {};
    graphics::Canvas canvas(surface_);
    host_->paint(canvas, region);
    return region;
}

bool HeadlessWindow::writePng(const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> png = surface_.encodePng();
    if (png.empty()) return false;
    base::ReplacementFile file(path);
    return file.write(std::as_bytes(std::span(png))) && file.commit();
}

bool HeadlessWindow::setTitle(const std::u16string& text) {
    title_ = text;
    return true;
}

bool HeadlessWindow::setMenu(std::shared_ptr<ui::OsMenu> menu) {
    menu_ = std::move(menu);
    return true;
}

bool HeadlessWindow::keyDown(int32_t keyCode) {
    return input_.keyDown(keyCode) != ui::KeyOutcome::Unhandled;
}

// The position is reported before the file list, so the answer for the files refers to the given
// place.
bool HeadlessWindow::dragEnter(std::vector<std::filesystem::path> files, float x, float y) {
    input_.dragMove({x, y});
    return input_.dragFiles(std::move(files)).effect == ui::DropEffect::Copy;
}

bool HeadlessWindow::dragMove(float x, float y) {
    return input_.dragMove({x, y}).effect == ui::DropEffect::Copy;
}

void HeadlessWindow::dragLeave() {
    input_.dragLeave();
    input_.settleDragLeave();
}

bool HeadlessWindow::drop(float x, float y) {
    return input_.drop({x, y}).effect == ui::DropEffect::Copy;
}

void HeadlessWindow::queueDialogAnswers(std::vector<std::filesystem::path> paths) {
    answers_.push_back(std::move(paths));
}

std::vector<std::filesystem::path> HeadlessWindow::showFileDialog(
    ui::FileDialogKind kind, const ui::FileDialogOptions& options) {
    dialogRequests_.push_back({kind, options});
    // The request is recorded before the queue is checked, so cancelled dialogs are listed too.
    if (answers_.empty()) return {};
    std::vector<std::filesystem::path> paths = std::move(answers_.front());
    answers_.pop_front();
    // As the native dialog does, a saved name gets the filter's extension when it has none of them.
    if (kind == ui::FileDialogKind::Save && paths.size() == 1)
        paths.front() = ui::withDefaultExtension(paths.front(), options.filters);
    return paths;
}

void HeadlessWindow::showMessage(const std::u16string& caption, const std::u16string& text,
                                 ui::MessageIcon icon) {
    messages_.push_back({caption, text, icon});
}

int HeadlessWindow::askQuestion(const std::u16string& text, const std::u16string& detail,
                                const std::vector<std::u16string>& buttons) {
    questions_.push_back({text, detail, buttons});
    // -1 stands for a dismissed question.
    if (questionAnswers_.empty()) return -1;
    const int answer = questionAnswers_.front();
    questionAnswers_.pop_front();
    return answer;
}

bool HeadlessWindow::setClipboardText(const std::u16string& text) {
    clipboard_ = text;
    return true;
}

void HeadlessWindow::destroy() {
    // Only the first call emits onDestroyed; later calls do nothing.
    if (!open_) return;
    open_ = false;
    onDestroyed.emit(*this);
}

graphics::Size HeadlessWindow::restoredClientSize() {
    const float k = host_->scale();
    // Pixel size over the host's scale: a 200 x 100 surface at scale 2 gives 100 x 50.
    return {float(surface_.width()) / k, float(surface_.height()) / k};
}

std::vector<std::filesystem::path> HeadlessWindow::recentFiles(const std::string& mimeType,
                                                               size_t limit) {
    std::vector<std::filesystem::path> files;
    for (const auto& [file, type] : recent_)
        if (type == mimeType && files.size() < limit) files.push_back(file);
    return files;
}

void HeadlessWindow::addRecentFile(const std::filesystem::path& file, const std::string& mimeType) {
    // Removing first means a file appears once, at the front, even when it is added again with
    // another type.
    removeRecentFile(file);
    recent_.insert(recent_.begin(), {file, mimeType});
}

void HeadlessWindow::removeRecentFile(const std::filesystem::path& file) {
    std::erase_if(recent_, [&](const auto& entry) { return entry.first == file; });
}

}  // namespace cw::platform
