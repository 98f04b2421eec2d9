/*
 * Keeps at most one Notice per topic in a fixed array and shows them as its children. show
 * replaces a topic's notice, update only changes the text of an existing one, and a notice's close
 * button hides its own topic.
 */
#include "mainwindow/NoticeStrip.h"

namespace cw::mainwindow {

NoticeStrip::NoticeStrip() : ui::ListContainer(Vertical) {
    setHorizontalAlignment(ui::Alignment::Stretch);
    setSpacing(1);
}

std::shared_ptr<Notice> NoticeStrip::show(Topic topic, Notice::Kind kind, std::u16string text) {
    auto notice = Notice::create(kind, std::move(text));
    if (notices_[std::size_t(topic)]) retired_ = notices_[std::size_t(topic)];
    notice->closed.connect([this, topic](Notice&) { hide(topic); }, weak_from_this());
    notices_[std::size_t(topic)] = notice;
    rebuild();
    return notice;
}

std::shared_ptr<Notice> NoticeStrip::update(Topic topic, Notice::Kind kind, std::u16string text) {
    // The kind is used only when a new notice is made; an existing notice keeps its icon.
    if (const auto& shown = notices_[std::size_t(topic)]) {
        shown->setText(std::move(text));
        return shown;
    }
    return show(topic, kind, std::move(text));
}

void NoticeStrip::hide(Topic topic) {
    if (!notices_[std::size_t(topic)]) return;
    retired_ = std::move(notices_[std::size_t(topic)]);
    rebuild();
}

std::shared_ptr<Notice> NoticeStrip::notice(Topic topic) const {
    return notices_[std::size_t(topic)];
}

// Re-adding from the array puts the notices in Topic order, whatever order they were shown in.
void NoticeStrip::rebuild() {
    removeAllChildren();
    for (const auto& notice : notices_) {
        if (notice) addChild(notice);
    }
}

}  // namespace cw::mainwindow
