#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/TemporaryFolder.h"
#include "controller/CratewrightController.h"
#include "controller/support/ContentFixtures.h"
#include "model/CratewrightModel.h"

namespace cw::mainwindow::testing {

using controller::testing::Bytes;

// A model and a controller with the standard plug-in catalogue, HOME and every XDG folder
// pointed into one temporary folder, and a folder for content files.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                 "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"}) {
            const auto folder = root.path() / name;
            std::filesystem::create_directories(folder);
            setenv(name, folder.c_str(), 1);
        }
        std::filesystem::create_directories(exeFolder());
        controller::testing::writeStandardCatalogue(dataFolder());
        controller = std::make_shared<controller::CratewrightController>(exeFolder(), model,
                                                                         dataFolder());
    }

    std::filesystem::path exeFolder() const { return root.path() / "bin"; }
    std::filesystem::path dataFolder() const { return root.path() / "data"; }
    std::filesystem::path filesFolder() const { return root.path() / "files"; }

    // Writes a content file below the files folder and returns its path.
    std::filesystem::path content(const std::string& relative, const Bytes& bytes) {
        const auto path = filesFolder() / relative;
        controller::testing::writeBytes(path, bytes);
        return path;
    }
    static Bytes wav(uint32_t frames = 10) { return controller::testing::silentWav(1, frames); }

    cw::testing::TemporaryFolder root;
    std::shared_ptr<model::CratewrightModel> model = model::CratewrightModel::create();
    std::shared_ptr<controller::CratewrightController> controller;
};

}  // namespace cw::mainwindow::testing
