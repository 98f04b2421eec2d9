// The state file kept up to date while the program runs: written by a thread of its own a
// second after changes, through a replacement file.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "controller/StateAutosave.h"
#include "controller/support/ControllerFixture.h"

namespace cw::controller {
namespace {

class StateAutosaveTest : public testing::ControllerFixture {
protected:
    std::string state() {
        std::ifstream in(controller().stateFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the main context until `autosave` has written `count` states; false after 30 s.
    static bool waitForWrites(const StateAutosave& autosave, uint64_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (autosave.written() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(StateAutosaveTest, ABurstOfChangesIsWrittenOnceWithTheLatestState) {
    StateAutosave autosave(controller());
    add("a.lfo", {1});
    for (int i = 0; i < 50; ++i)
        model->name().setValue(u"Name " + std::u16string(1, u'A' + i % 26));
    model->name().setValue(u"Final");
    ASSERT_TRUE(waitForWrites(autosave, 1));
    EXPECT_EQ(autosave.written(), 1u) << "one burst, one write";
    EXPECT_NE(state().find("\"name\": \"Final\""), std::string::npos) << state();
    EXPECT_NE(state().find("a.lfo"), std::string::npos);
    EXPECT_NE(state().find("\"edited\": \"true\""), std::string::npos);

    // A change later is written again; nothing beside the state file is left behind.
    model->removeItems(model->items());
    ASSERT_TRUE(waitForWrites(autosave, 2));
    EXPECT_EQ(state().find("a.lfo"), std::string::npos) << state();
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(controller().stateFilePath().parent_path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(StateAutosaveTest, NothingIsWrittenAfterItStopped) {
    {
        StateAutosave autosave(controller());
        model->name().setValue(u"Pending");
    }  // destroyed with the timer armed: the state is written by the close, not here
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(std::filesystem::exists(controller().stateFilePath()));
}

}  // namespace
}  // namespace cw::controller
