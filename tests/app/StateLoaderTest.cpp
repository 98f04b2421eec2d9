// The state file read on a thread of its own and handed to the user-interface thread once.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/StateLoader.h"
#include "base/TemporaryFolder.h"
#include "tasks/UiLoop.h"

namespace cw::app {
namespace {

using tasks::test::runPendingUiWork;
using tasks::test::runUiUntil;

// With no content, no file is written. tree and error give whether the result must hold a parsed
// tree or an error.
struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    bool tree;
    bool error;
};

// runUiUntil waits for the callback, then runPendingUiWork flushes the remaining UI work, so a
// second hand-over would be counted. A missing file yields neither a tree nor an error.
TEST(StateLoader, HandsOverTheParsedFileTheMissingOneOrTheParsersFailureOnce) {
    const Case cases[] = {
        {"a state", R"({"name": "Drums", "content": []})", true, false},
        {"no file", std::nullopt, false, false},
        {"a broken file", R"({"name": )", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const auto path = folder.path() / "state.cratewrightproject";
        if (c.content) std::ofstream(path) << *c.content;
        int calls = 0;
        StateLoader::Result result;
        StateLoader loader(path, [&](StateLoader::Result r) {
            ++calls;
            result = std::move(r);
        });
        ASSERT_TRUE(runUiUntil([&] { return calls > 0; }));
        runPendingUiWork();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result.tree.has_value(), c.tree);
        EXPECT_EQ(bool(result.error), c.error);
        if (c.tree) {
            EXPECT_EQ(result.tree->get<std::string>("name"), "Drums");
        }
    }
}

// Twenty loaders are destroyed right after they are made. Their callbacks must never run, even
// once pending UI work is flushed.
TEST(StateLoader, DestroyedBeforeTheHandOverItWaitsForTheReadAndCallsNothing) {
    testing::TemporaryFolder folder;
    const auto path = folder.path() / "state.cratewrightproject";
    std::ofstream(path) << R"({"name": "Drums"})";
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        auto loader = std::make_unique<StateLoader>(path, [&](StateLoader::Result) { ++calls; });
        loader.reset();
    }
    runPendingUiWork();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace cw::app
