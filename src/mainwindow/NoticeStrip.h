#pragma once

#include <array>
#include <memory>
#include <string>

#include "mainwindow/Notice.h"
#include "ui/widgets/ListContainer.h"

namespace cw::mainwindow {

// The strip above the grid where the window says what happened without stopping the user:
// at most one notice per topic, in a fixed order; it takes no room while it holds none.
class NoticeStrip : public ui::ListContainer {
public:
    enum class Topic { Skipped, SharedNames, MissingSources, BankWritten, Audition, Count };

    NoticeStrip();

    // Shows a new notice for the topic in place of the one before.
    std::shared_ptr<Notice> show(Topic topic, Notice::Kind kind, std::u16string text);
    // Changes the text of the topic's notice, or shows one when there is none.
    std::shared_ptr<Notice> update(Topic topic, Notice::Kind kind, std::u16string text);
    void hide(Topic topic);
    // The topic's notice, null when none is shown.
    std::shared_ptr<Notice> notice(Topic topic) const;

private:
    void rebuild();

    std::array<std::shared_ptr<Notice>, std::size_t(Topic::Count)> notices_;
    // The notice hidden last, kept alive while its own close button's click is handled.
    std::shared_ptr<Notice> retired_;
};

}  // namespace cw::mainwindow
