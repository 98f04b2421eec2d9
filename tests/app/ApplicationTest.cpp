/*
 * Checks how the application ties its model, window title, saved state file and start-up framework
 * together. The title is derived from the model's project path and edited flag. Closing writes the
 * state file beside the program, or into the user's state folder when that folder cannot be
 * written, and the next Application on the same program path reads it back. A long state is read
 * aside while a headless window shows, so the tests pump the GLib main context until the items
 * arrive. A project named at start-up replaces the restored state only if it opens; otherwise one
 * error message box is shown.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/Application.h"
#include "app/Framework.h"
#include "app/WindowTitle.h"
#include "base/TemporaryFolder.h"
#include "base/TextConversion.h"
#include "log/Log.h"
#include "log/Logger.h"
#include "platform/headless/HeadlessWindow.h"

using cw::app::Application;
using cw::app::windowTitle;

// Each case sets a project path and edited flag on a fresh model and checks the title. An empty
// path gives "Untitled". Any other path gives its last component with the extension kept,
// including non-ASCII letters. An edit puts an asterisk right after the name, before the
// separator.
TEST(WindowTitle, FollowsProjectPathAndEditedFlag) {
    struct Case {
        const char* projectPath;
        bool edited;
        std::u16string_view title;
    };
    const Case cases[] = {
        {"", false, u"Untitled - vQx Cratewright"},
        {"", true, u"Untitled* - vQx Cratewright"},
        {"/home/u/Drums.cratewrightproject", false, u"Drums.cratewrightproject - vQx Cratewright"},
        {"/home/u/Drums.cratewrightproject", true, u"Drums.cratewrightproject* - vQx Cratewright"},
        {"/home/u/Bänk", false, u"Bänk - vQx Cratewright"},
    };
    for (const auto& c : cases) {
        // A fresh model per case keeps an earlier case's path or flag from carrying over.
        auto model = cw::model::CratewrightModel::create();
        model->setProjectPath(c.projectPath);
        // The edited property holds a number; the cases only use 1 for edited and 0 for unedited.
        model->edited().setValue(c.edited ? 1 : 0);
        // The path and flag are streamed on failure so the failing case can be told apart.
        EXPECT_EQ(windowTitle(*model), c.title) << c.projectPath << c.edited;
    }
}

// Each test runs in a process of its own (ctest), so the data folder can be pointed at a
// temporary folder before the program's folders are first looked up.
class ApplicationTest : public ::testing::Test {
protected:
    // XDG_DATA_HOME must be set before any Application looks up its folders. The program file
    // itself is never created, but its folder must exist because the state file is written into
    // it.
    void SetUp() override {
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        std::filesystem::create_directories(folder.path() / "bin");
    }
    std::filesystem::path programPath() const { return folder.path() / "bin" / "cratewright"; }
    // The state file sits in the program's folder under this fixed name, so tests can read it
    // after a close.
    std::filesystem::path stateFile() const { return folder.path() / "bin" / ".cratewrightproject"; }

    cw::testing::TemporaryFolder folder;
};

// Adding an item marks the model edited, so the title gains an asterisk. Setting a project path
// afterwards keeps the mark and swaps "Untitled" for the file name.
TEST_F(ApplicationTest, TitleIsKeptUpToDate) {
    Application application(programPath());
    EXPECT_EQ(application.exeFolder(), folder.path() / "bin");
    EXPECT_EQ(application.title(), u"Untitled - vQx Cratewright");
    application.model()->addItems({application.model()->newItem()});
    EXPECT_EQ(application.title(), u"Untitled* - vQx Cratewright");
    application.model()->setProjectPath("/p/Drums.cratewrightproject");
    EXPECT_EQ(application.title(), u"Drums.cratewrightproject* - vQx Cratewright");
}

// The first application is destroyed at the end of the inner block before the file is read. A
// close made before run still lets run end with code 0. A second Application on the same program
// path restores the name and path, and its title shows no edit mark.
TEST_F(ApplicationTest, CloseWritesTheStateAndEndsTheRunWithCodeZero) {
    {
        Application application(programPath());
        application.model()->name().setValue(u"Drums", cw::base::kProgramSource);
        application.model()->setProjectPath("/p/Drums.cratewrightproject");
        application.close();
        EXPECT_EQ(application.run(), 0);
    }
    const std::string state = cw::testing::readFile(stateFile());
    // The search string fixes the JSON spacing of the saved name member.
    EXPECT_NE(state.find("\"name\": \"Drums\""), std::string::npos) << state;

    Application restored(programPath());
    EXPECT_EQ(restored.model()->name().value(), u"Drums");
    EXPECT_EQ(restored.title(), u"Drums.cratewrightproject - vQx Cratewright");
}

// The restored application keeps the edited flag along with the project path, so an unsaved edit
// still shows as an asterisk after a restart.
TEST_F(ApplicationTest, RestoredUnsavedEditShowsInTheTitle) {
    {
        Application application(programPath());
        application.model()->setProjectPath("/p/Drums.cratewrightproject");
        application.model()->addItems({application.model()->newItem()});
        application.close();
    }
    Application restored(programPath());
    EXPECT_EQ(restored.title(), u"Drums.cratewrightproject* - vQx Cratewright");
}

// The state file is cut off inside an object.
TEST_F(ApplicationTest, MalformedStateIsLoggedAndStartUpGoesOn) {
    { std::ofstream(stateFile()) << "{ \"id\": "; }
    std::vector<std::string> warnings;
    // Only level-1 messages starting with "Unable to load" are kept, so other log output does not
    // disturb the count. The connection lasts for the test's scope only.
    cw::base::ScopedConnection logged = cw::log::Logger::instance().connect(
        [&](int32_t level, const std::u16string& message) {
            const std::string text = cw::base::toUtf8(message);
            if (level == 1 && text.starts_with("Unable to load")) warnings.push_back(text);
        });
    Application application(programPath());
    // Exactly one warning must come, carrying the parser's "expected value" text, and start-up
    // must still produce an untitled model.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Unable to load Cratewright state: "), std::string::npos);
    EXPECT_NE(warnings[0].find("expected value"), std::string::npos) << warnings[0];
    EXPECT_EQ(application.title(), u"Untitled - vQx Cratewright");
}

// A long state file is read while the window shows: the window is up before the items are in,
// closing before they arrive leaves the file as it was, and once they are in, closing saves them.
TEST_F(ApplicationTest, ALongStateFillsTheWindowAfterItShows) {
    // 3000 items make the saved state larger than the 256 KiB checked below, the size at which it
    // is read aside.
    constexpr std::size_t kItems = 3000;
    {
        Application writer(programPath());
        cw::model::CratewrightModel::ItemList items;
        for (std::size_t i = 0; i < kItems; ++i) {
            auto item = writer.model()->newItem();
            item->setSrcPath(folder.path() / ("sample " + std::to_string(i) + ".wav"));
            item->setCategory(u"samples");
            item->dstPath().setValue(u"Kit/sample " + cw::base::toUtf16(std::to_string(i)) +
                                     u".flac");
            items.push_back(std::move(item));
        }
        writer.model()->addItems(std::move(items));
        writer.model()->name().setValue(u"Long", cw::base::kProgramSource);
        writer.close();
    }
    const std::string written = cw::testing::readFile(stateFile());
    ASSERT_GT(written.size(), 256u * 1024) << "the state must be long enough to be read aside";

    // The factory stores each window it makes, so the test can read the title once the items have
    // arrived.
    std::shared_ptr<cw::platform::HeadlessWindow> window;
    const auto headless = [&](const std::shared_ptr<cw::ui::UI>& host) {
        window = cw::platform::HeadlessWindow::create(host);
        return window;
    };
    {
        // Right after construction with a window, the long state is not yet in.
        Application application(programPath(), headless);
        EXPECT_TRUE(application.model()->items().empty());
        application.close();
    }
    EXPECT_EQ(cw::testing::readFile(stateFile()), written) << "an unread state was overwritten";

    {
        Application application(programPath(), headless);
        // The main context is iterated without blocking until the items arrive or 30 seconds pass.
        // When nothing was pending, a 1 ms sleep keeps the loop from spinning.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (application.model()->items().empty() && std::chrono::steady_clock::now() < deadline) {
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(application.model()->items().size(), kItems);
        EXPECT_EQ(application.model()->name().value(), u"Long");
        // The writer set no project path and had unsaved edits, so the restored title is
        // "Untitled" with the edit mark.
        EXPECT_EQ(window->title(), u"Untitled* - vQx Cratewright");
        EXPECT_FALSE(application.model()->history().canUndo()) << "restoring is no undo step";
        application.model()->name().setValue(u"Longer", cw::base::kProgramSource);
        application.close();
    }
    // Once the items are in, closing saves again, and the new name reaches the file.
    EXPECT_NE(cw::testing::readFile(stateFile()).find("\"name\": \"Longer\""), std::string::npos);
}

TEST_F(ApplicationTest, TerminationSignalClosesInOrder) {
    Application application(programPath());
    // The idle callback runs once the loop is running and raises SIGTERM. The application answers
    // by closing in order, so run returns 0 and the state file gets written.
    g_idle_add(
        [](gpointer) -> gboolean {
            raise(SIGTERM);
            return G_SOURCE_REMOVE;
        },
        nullptr);
    EXPECT_EQ(application.run(), 0);
    EXPECT_TRUE(std::filesystem::exists(stateFile()));
}

// The program's folder (/x) cannot be written, so the state goes to the user's state folder,
// which the test keeps in its own temporary folder like every other folder of the user's.
TEST(Application, MainConfiguresTheLogAndBalancesTheFramework) {
    // HOME and both XDG folders point into the temporary folder, so the log file and the fallback
    // state land there.
    cw::testing::TemporaryFolder folder;
    setenv("HOME", (folder.path() / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    setenv("XDG_STATE_HOME", (folder.path() / "state").c_str(), 1);
    // applicationMain must leave the framework count as it found it, that is, every start it makes
    // is matched by a stop.
    const int before = cw::app::Framework::instance().count();
    EXPECT_EQ(
        cw::app::applicationMain("/x/cratewright", {u"cratewright", u"ignored.cratewrightproject"}),
        0);
    EXPECT_EQ(cw::app::Framework::instance().count(), before);
    // A message logged after main returned still goes to the log file that main configured under
    // the data folder.
    cw::log::logInfo("after the run");
    EXPECT_NE(cw::testing::readFile(folder.path() / "Tessarine" / "Cratewright.log")
                  .find(":INFO] after the run\n"),
              std::string::npos);
    // The program folder /x cannot be written, so the state is stored under XDG_STATE_HOME
    // instead.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "state" / "Cratewright" /
                                        ".cratewrightproject"));
}

// The program started with a project file, in a headless window that records message boxes.
class StartWithProjectTest : public ApplicationTest {
protected:
    // Saves a state named "Restored" before each test, so a failed open can be seen to leave it in
    // place.
    void SetUp() override {
        ApplicationTest::SetUp();
        // The state to come back: a bank named "Restored".
        Application application(programPath());
        application.model()->name().setValue(u"Restored", cw::base::kProgramSource);
        application.close();
    }
    Application::WindowFactory headless() {
        return [this](const std::shared_ptr<cw::ui::UI>& host) {
            window = cw::platform::HeadlessWindow::create(host);
            return window;
        };
    }
    // Writes a project named "Drums" through the controller and returns its path for the test to
    // open.
    std::filesystem::path drumsProject() {
        const auto path = folder.path() / "Drums.cratewrightproject";
        Application writer(programPath());
        writer.model()->name().setValue(u"Drums", cw::base::kProgramSource);
        writer.controller().saveProject(path);
        return path;
    }

    std::shared_ptr<cw::platform::HeadlessWindow> window;
};

TEST_F(StartWithProjectTest, TheProjectNamedAfterTheProgramOpensInTheWindow) {
    const auto project = drumsProject();
    // A relative name is taken from the folder the program was started in.
    const auto startFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::u16string title;
    // Runs from an idle callback once the window exists. It records the title and destroys the
    // window so the run can end.
    std::function<void()> look = [&] {
        title = window->title();
        window->destroy();
    };
    // look is passed by address; it outlives the run because it lives until the end of the test.
    g_idle_add(
        [](gpointer look) -> gboolean {
            (*static_cast<std::function<void()>*>(look))();
            return G_SOURCE_REMOVE;
        },
        &look);
    EXPECT_EQ(cw::app::applicationMain(programPath(), {u"cratewright", u"Drums.cratewrightproject"},
                                       headless()),
              0);
    std::filesystem::current_path(startFolder);
    EXPECT_EQ(title, u"Drums.cratewrightproject - vQx Cratewright");
    EXPECT_TRUE(window->messages().empty());
    // A fresh Application restores the state saved on exit, which now holds the opened project and
    // its full path.
    Application next(programPath());
    EXPECT_EQ(next.model()->name().value(), u"Drums");
    EXPECT_EQ(next.model()->projectPath(), project);
}

TEST_F(StartWithProjectTest, AnUnreadableOrWrongFileIsReportedAndTheRestoredStateStays) {
    const auto write = [&](const char* name, const std::string& text) {
        const auto path = folder.path() / name;
        std::ofstream(path) << text;
        return path;
    };
    // The cases are a missing file, a folder, a file that is not JSON, and JSON missing project
    // members. The last one shows that a name read partway must not reach the model.
    const std::filesystem::path files[] = {
        folder.path() / "missing.cratewrightproject",
        folder.path(),  // a folder
        write("sample.cratewrightproject", "RIFF$ WAVEfmt data"),
        // JSON, but no project: its name would be read before the missing members are noticed.
        write("other.cratewrightproject", "{ \"name\": \"Half\", \"id\": \"half\" }"),
    };
    for (const auto& file : files) {
        // The third argument is the file to open at start. Each failure must show exactly one
        // error box and keep the restored name, with no project path.
        Application application(programPath(), headless(), file);
        ASSERT_EQ(window->messages().size(), 1u) << file;
        EXPECT_EQ(window->messages()[0].caption, u"Error when opening bank project") << file;
        EXPECT_EQ(window->messages()[0].icon, cw::ui::MessageIcon::Error) << file;
        EXPECT_EQ(application.model()->name().value(), u"Restored") << file;
        EXPECT_TRUE(application.model()->projectPath().empty()) << file;
        EXPECT_EQ(application.title(), u"Untitled - vQx Cratewright") << file;
    }
}
