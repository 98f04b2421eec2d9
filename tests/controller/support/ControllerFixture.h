#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "audio/support/TestFolder.h"
#include "base/TemporaryFolder.h"
#include "controller/CratewrightController.h"
#include "controller/support/ContentFixtures.h"
#include "model/CratewrightModel.h"

namespace cw::controller::testing {

// A controller over a fresh model, with the standard catalogue in its own data folder and a
// folder for content files.
class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture() { writeStandardCatalogue(data.path()); }

    CratewrightController& controller() {
        if (!controller_)
            controller_ = std::make_unique<CratewrightController>(exe.path(), model, data.path());
        return *controller_;
    }

    std::filesystem::path content(const std::string& relative, const Bytes& bytes) {
        writeBytes(files.path() / relative, bytes);
        return files.path() / relative;
    }

    // Writes the file and adds it to the model as the controller makes it; null (and a
    // failure) when the controller makes no item of it.
    std::shared_ptr<model::ContentItem> add(const std::string& relative, const Bytes& bytes) {
        content(relative, bytes);
        auto item = controller().makeItem(files.path(), relative);
        EXPECT_TRUE(item) << relative;
        if (item) model->addItems({item});
        return item;
    }

    audio::testing::TestFolder exe;
    audio::testing::TestFolder data;
    audio::testing::TestFolder files;
    std::shared_ptr<model::CratewrightModel> model = model::CratewrightModel::create();

private:
    std::unique_ptr<CratewrightController> controller_;
};

}  // namespace cw::controller::testing
