#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "app/Application.h"
#include "app/Framework.h"
#include "app/WindowTitle.h"
#include "base/TemporaryFolder.h"
#include "log/Log.h"

using cw::app::Application;
using cw::app::windowTitle;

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
        auto model = cw::model::CratewrightModel::create();
        model->setProjectPath(c.projectPath);
        model->edited().setValue(c.edited ? 1 : 0);
        EXPECT_EQ(windowTitle(*model), c.title) << c.projectPath << c.edited;
    }
}

TEST(Application, TitleIsKeptUpToDate) {
    Application application("/opt/cratewright/bin/cratewright");
    EXPECT_EQ(application.exeFolder(), "/opt/cratewright/bin");
    EXPECT_EQ(application.title(), u"Untitled - vQx Cratewright");
    application.model()->addItems({application.model()->newItem()});
    EXPECT_EQ(application.title(), u"Untitled* - vQx Cratewright");
    application.model()->setProjectPath("/p/Drums.cratewrightproject");
    EXPECT_EQ(application.title(), u"Drums.cratewrightproject* - vQx Cratewright");
}

TEST(Application, CloseEndsTheRunWithCodeZero) {
    Application application("/x/cratewright");
    application.close();
    EXPECT_EQ(application.run(), 0);
}

TEST(Application, TerminationSignalClosesInOrder) {
    Application application("/x/cratewright");
    g_idle_add(
        [](gpointer) -> gboolean {
            raise(SIGTERM);
            return G_SOURCE_REMOVE;
        },
        nullptr);
    EXPECT_EQ(application.run(), 0);
}

TEST(Application, MainConfiguresTheLogAndBalancesTheFramework) {
    cw::testing::TemporaryFolder folder;
    setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    const int before = cw::app::Framework::instance().count();
    EXPECT_EQ(
        cw::app::applicationMain("/x/cratewright", {u"cratewright", u"ignored.cratewrightproject"}),
        0);
    EXPECT_EQ(cw::app::Framework::instance().count(), before);
    cw::log::logInfo("after the run");
    EXPECT_NE(cw::testing::readFile(folder.path() / "Tessarine" / "Cratewright.log")
                  .find(":INFO] after the run\n"),
              std::string::npos);
}
