// File > Generate Bank File... writes the bank on a worker thread behind a modal progress popup.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "log/Logger.h"
#include "mainwindow/GenerationProgressBar.h"
#include "mainwindow/MainWindowHarness.h"
#include "ui/input/KeyCodes.h"
#include "ui/text/Label.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

namespace fs = std::filesystem;
using Outcome = GenerationProgressPopup::Outcome;

// Copies each UTF-16 unit into one char, so only ASCII text comes out readable; it is used only to
// print lines in failure messages.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Adds to the window harness an "out" folder under the temporary root and a logger hook that
// collects every information-level line into infoLines for the length of the test.
class GenerationProgressTest : public testing::MainWindowHarness {
protected:
    GenerationProgressTest() {
        // Created up front because outFiles walks the folder with a directory iterator, which
        // throws when the folder does not exist.
        fs::create_directories(outFolder());
        // The connection is held in logged_ for the fixture's lifetime, so every line logged
        // during the test is seen.
        logged_ =
            log::Logger::instance().connect([this](int32_t level, const std::u16string& text) {
                if (level == log::kInformationLevel) infoLines.push_back(text);
            });
    }

    fs::path outFolder() const { return root.path() / "out"; }
    // Lists the folder's entries in directory order, unsorted; the tests compare only against an
    // empty list or a one-element list, so the order never matters.
    std::vector<fs::path> outFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(outFolder())) found.push_back(entry.path());
        return found;
    }

    // Chooses the menu command with the save dialog answering `bank`; returns the popup.
    std::shared_ptr<GenerationProgressPopup> generate(const fs::path& bank) {
        // Queued before the command, because choosing the command opens the save dialog that
        // consumes the answer.
        window->queueDialogAnswer(bank);
        choose(u"File", u"Generate Bank File...");
        // Returns whatever the main window holds as the running generation after the command;
        // callers assert that it is non-null.
        return main->generation();
    }

    // Writes one byte into the named pipe once a reader has it open; true once written.
    static bool feed(const fs::path& pipe) {
        // O_NONBLOCK makes a write-only open of a FIFO fail at once when no reader has it open,
        // instead of blocking the UI thread; the caller then retries on its next poll.
        const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return false;
        // One byte is enough to end the worker's blocked read, and closing the write end gives it
        // end-of-file after that byte.
        const bool written = write(fd, "x", 1) == 1;
        close(fd);
        return written;
    }

    // Every information-level log line, in arrival order.
    std::vector<std::u16string> infoLines;

private:
    base::ScopedConnection logged_;
};

// The six sources are .wav files, but the bank lists them as .flac, which the CLI check further
// down relies on.
TEST_F(GenerationProgressTest, WritesTheBankBehindAModalPopupThatClosesWhenDone) {
    for (int i = 0; i < 6; ++i) content("kit/k" + std::to_string(i) + ".wav", wav(100 * (i + 1)));
    controller->addPath(filesFolder() / "kit");
    // Lets the added items reach the model before the command reads them.
    settle();
    const fs::path bank = outFolder() / "kit.bank";

    auto popup = generate(bank);
    ASSERT_TRUE(popup);
    // Shown over the window, modal, and the commands are off while it runs.
    EXPECT_TRUE(popup->host());
    EXPECT_EQ(popup->outcome(), Outcome::Running);
    EXPECT_FALSE(menuItem(u"File", u"Generate Bank File...")->enabled());
    EXPECT_FALSE(menuItem(u"Edit", u"Add file...")->enabled());

    std::vector<controller::BankProgress> ends;
    // Each finished emission is recorded, so the size check below proves that the signal fired
    // exactly once.
    base::ScopedConnection done =
        popup->finished.connect([&](GenerationProgressPopup& p) { ends.push_back(p.progress()); });
    ASSERT_TRUE(finishGeneration());

    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].itemsDone, 6u);
    EXPECT_EQ(ends[0].itemsTotal, 6u);
    EXPECT_EQ(popup->outcome(), Outcome::Written);
    EXPECT_FALSE(popup->host()) << "the popup is closed";
    EXPECT_FALSE(popup->parent());
    EXPECT_TRUE(menuItem(u"File", u"Generate Bank File...")->enabled());
    EXPECT_TRUE(window->messages().empty());
    // The bank is the only entry in the folder, so no temporary file survives a successful write.
    EXPECT_EQ(outFiles(), std::vector<fs::path>{bank});

    // Reads the written bank back through the command-line tool to confirm that every item is in
    // it.
    const auto listed = cli::testing::runCli({"list", bank.string()}, root.path());
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(listed.out.find("k" + std::to_string(i) + ".flac"), std::string::npos)
            << listed.out;

    // Exactly one information line names the bank's path, and that line reports the count as "6
    // items".
    int written = 0;
    for (const auto& line : infoLines) {
        if (line.find(bank.u16string()) == std::u16string::npos) continue;
        ++written;
        EXPECT_NE(line.find(u"6 items"), std::u16string::npos) << narrow(line);
    }
    EXPECT_EQ(written, 1);
}

// One item's source is a named pipe: the worker waits on it until the test writes, so the
// popup is seen half-way through whatever the machine's speed.
class GenerationCancelTest : public GenerationProgressTest,
                             public ::testing::WithParamInterface<bool> {
protected:
    // A test that failed half-way still lets the worker end, so that it can be joined.
    ~GenerationCancelTest() override {
        // Cancelling alone does not end the worker while it is blocked reading the pipe, so the
        // pipe is fed until a reader takes the byte, and the loop waits for the generation to
        // clear.
        if (auto popup = main->generation()) {
            popup->cancel();
            bool fed = false;
            runUntil([&] {
                if (!fed) fed = feed(pipe);
                return !main->generation();
            });
        }
    }
    // This path is also one of the items, so after the swap below the worker opens a FIFO where
    // the model expects a file.
    const fs::path pipe = filesFolder() / "kit/m.lfo";
};

TEST_P(GenerationCancelTest, CancelKeepsTheExistingBankAndLeavesNoTemporaryFile) {
    const bool byEscape = GetParam();
    // Five a-items, then m, then ten z-items make 16. The asserts below accept between 5 and 15
    // items done when the worker stops on m.
    for (int i = 0; i < 5; ++i) content("kit/a" + std::to_string(i) + ".lfo", {1});
    content("kit/m.lfo", {3});
    for (int i = 0; i < 10; ++i) content("kit/z" + std::to_string(i) + ".lfo", {2});
    controller->addPath(filesFolder() / "kit");
    settle();
    ASSERT_EQ(model->items().size(), 16u);
    // Added as a file, read as a pipe.
    fs::remove(pipe);
    // The regular file that addPath saw is swapped for a FIFO, so the worker blocks there until
    // the test writes.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path bank = outFolder() / "kit.bank";
    // The existing bank has known bytes, so the test can show that cancelling leaves it untouched.
    controller::testing::writeBytes(bank, {'o', 'l', 'd'});
    const std::string before = cli::testing::textOf(bank);

    auto popup = generate(bank);
    ASSERT_TRUE(popup);
    // Once the progress names the pipe as the current file, the worker is blocked reading it.
    ASSERT_TRUE(runUntil([&] { return popup->progress().currentFile == pipe; }));
    const size_t done = popup->progress().itemsDone;
    ASSERT_GE(done, 5u);
    ASSERT_LT(done, 16u);
    settle();
    settle();
    settle();  // past the labels' refresh interval
    // Worked example: with 5 items done, the label reads "Writing item 6 of 16" and the bar's
    // fraction is 5/16 = 0.3125.
    const std::string next = std::to_string(done + 1);
    EXPECT_EQ(popup->countLabel()->text(),
              u"Writing item " + std::u16string(next.begin(), next.end()) + u" of 16");
    EXPECT_EQ(popup->fileLabel()->text(), u"m.lfo");
    EXPECT_FLOAT_EQ(popup->bar()->fraction(), float(done) / 16.0f);
    EXPECT_EQ(popup->timeLabel()->text().rfind(u"Elapsed ", 0), 0u)
        << narrow(popup->timeLabel()->text());
    // Only the button run of the parameterised pair saves the screenshot.
    if (!byEscape) {
        window->invalidateAll();
        window->repaint();
        EXPECT_TRUE(window->writePng(fs::current_path() / "generation-progress-popup.png"));
    }

    // The model is not touched while the bank is written from it.
    choose(u"File", u"New");
    // The count is still 16 after File > New, so the items the worker reads from stayed in the
    // model.
    EXPECT_EQ(model->items().size(), 16u);

    // Both ways of cancelling must lead to the same state checked below.
    if (byEscape)
        EXPECT_TRUE(shortcut(0, ui::key::kEscape));
    else
        click(*popup->cancelButton());
    // The label changes as soon as cancel is asked for, while the worker is still blocked on the
    // pipe.
    EXPECT_EQ(popup->countLabel()->text(), u"Cancelling...");
    EXPECT_TRUE(popup->host()) << "open until the worker has stopped";
    EXPECT_EQ(main->generation(), popup);

    bool fed = false;
    // The worker only sees the cancel after its blocked read returns, so the pipe is fed here to
    // let it finish.
    ASSERT_TRUE(runUntil([&] {
        if (!fed) fed = feed(pipe);
        return !main->generation();
    }));
    EXPECT_EQ(popup->outcome(), Outcome::Cancelled);
    EXPECT_FALSE(popup->host());
    EXPECT_TRUE(window->messages().empty());
    EXPECT_EQ(cli::testing::textOf(bank), before);
    // Only the old bank remains, with its old bytes, so cancelling removed any partial output.
    EXPECT_EQ(outFiles(), std::vector<fs::path>{bank}) << "no temporary file";
}

INSTANTIATE_TEST_SUITE_P(ByButtonAndByEscape, GenerationCancelTest, ::testing::Bool());

// Closing the window while the bank is written asks first; the default keeps it going.
class GenerationCloseTest : public GenerationCancelTest {};

TEST_F(GenerationCloseTest, ClosingAsksAndStopAndQuitCancelsCleanly) {
    // A shorter kit than in the cancel test; the inherited pipe path and destructor still apply.
    for (int i = 0; i < 3; ++i) content("kit/a" + std::to_string(i) + ".lfo", {1});
    content("kit/m.lfo", {3});
    controller->addPath(filesFolder() / "kit");
    settle();
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path bank = outFolder() / "kit.bank";
    auto popup = generate(bank);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(runUntil([&] { return popup->progress().currentFile == pipe; }));

    window->onCloseRequested.emit(*window);  // dismissed: as "Keep Generating"
    // Answer 0 is the first button, "Keep Generating", so this close request also leaves the
    // window open and the worker running.
    window->queueQuestionAnswer(0);
    window->onCloseRequested.emit(*window);
    // One question was asked for each of the two close requests, the dismissed one included.
    ASSERT_EQ(window->questions().size(), 2u);
    EXPECT_EQ(window->questions()[0].text, u"A bank is being generated");
    EXPECT_EQ(window->questions()[0].detail, u"Stop it and quit?");
    EXPECT_EQ(window->questions()[0].buttons,
              (std::vector<std::u16string>{u"Keep Generating", u"Stop and Quit"}));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(popup->outcome(), Outcome::Running);

    // Answer 1, "Stop and Quit", closes the window at once and cancels the run; the pipe still has
    // to be fed before the worker can stop.
    window->queueQuestionAnswer(1);
    window->onCloseRequested.emit(*window);
    EXPECT_FALSE(window->isOpen());
    bool fed = false;
    ASSERT_TRUE(runUntil([&] {
        if (!fed) fed = feed(pipe);
        return !main->generation();
    }));
    EXPECT_EQ(popup->outcome(), Outcome::Cancelled);
    // No bank existed before this run, so cancelling leaves the folder empty.
    EXPECT_TRUE(outFiles().empty()) << "no bank and no temporary file";
}

TEST_F(GenerationProgressTest, ClosingWithoutABankBeingWrittenAsksNothing) {
    // With no generation running, a close request closes the window without any question.
    window->onCloseRequested.emit(*window);
    EXPECT_TRUE(window->questions().empty());
    EXPECT_FALSE(window->isOpen());
}

TEST_F(GenerationProgressTest, AFailingItemIsShownWithItsCaptionAndWritesNothing) {
    content("kit/a.wav", wav());
    const auto broken = content("kit/b.wav", wav());
    controller->addPath(filesFolder() / "kit");
    settle();
    // The file is deleted after it has been added, so reading it fails only during generation.
    fs::remove(broken);
    const fs::path bank = outFolder() / "kit.bank";

    ASSERT_TRUE(generate(bank));
    ASSERT_TRUE(finishGeneration());
    // The failure is reported as exactly one error message naming the missing file, and nothing is
    // written to the out folder.
    ASSERT_EQ(window->messages().size(), 1u);
    EXPECT_EQ(window->messages()[0].caption, u"Error when creating bank");
    EXPECT_EQ(window->messages()[0].icon, ui::MessageIcon::Error);
    EXPECT_NE(window->messages()[0].text.find(u"b.wav"), std::u16string::npos)
        << narrow(window->messages()[0].text);
    EXPECT_TRUE(outFiles().empty());
}

}  // namespace
}  // namespace cw::mainwindow
