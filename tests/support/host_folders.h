#pragma once
// A test's own packaged-resources and persistent folders under one temporary root, with the engine
// pointed at them; the data directory is where the host computes it below the persistent folder.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "script/util/util.h"

namespace hollin::testing {

class HostFolderTest : public ::testing::Test {
  protected:
    /// Makes root_/packaged and root_/persistent under a fresh temporary root named after `prefix`.
    void MakeFolders(const std::string& prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        packaged_ = root_ / "packaged";
        persistent_ = root_ / "persistent";
        std::filesystem::create_directories(packaged_);
        std::filesystem::create_directories(persistent_);
        PointEngineAtFolders();
    }

    /// Points the engine at the folders (again after a reset) and computes the data directory.
    void PointEngineAtFolders() {
        engine::Application::SetStreamingAssetsPath(packaged_.string());
        engine::Application::SetPersistentDataPath(persistent_.string());
        script::Util::ResetDataPathCache();
        data_ = script::Util::DataPath();
    }

    void RemoveFolders() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path root_, packaged_, persistent_;
    std::string data_;
};

}  // namespace hollin::testing
