/*
 * Checks that settings are written to a database under the persistent data path and keep their
 * kind when read back after a reset. Each ResetProcessState plays the part of a new process, and
 * the path has to be set again after it before the store is used. Reading from a second folder at
 * the end shows that the values belong to the folder.
 */
#include "engine/app/settings_store.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "engine/app/application.h"

namespace hollin::engine {
namespace {

TEST(SettingsStoreTest, ValuesSurviveANewProcessAndKeepTheirKind) {
    // The process id keeps runs side by side apart.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hollin-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    hollin::testing::ResetProcessState();
    Application::SetPersistentDataPath(dir.string());
    SettingsStore::SetInt("Hollin_BackSound", 1);
    SettingsStore::SetFloat("volume", 0.25f);
    // The quote and the SQL after it must come back as plain text.
    SettingsStore::SetString("name", "玩家'; DROP TABLE settings; --");
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));

    // A fresh process opens the database again, from the persistent data path it is given.
    hollin::testing::ResetProcessState();
    Application::SetPersistentDataPath(dir.string());
    EXPECT_EQ(SettingsStore::GetInt("Hollin_BackSound"), 1);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("volume"), 0.25f);
    EXPECT_EQ(SettingsStore::GetString("name"), "玩家'; DROP TABLE settings; --");
    EXPECT_EQ(SettingsStore::GetInt("name", 7), 7) << "a text value does not read as an integer";
    EXPECT_EQ(SettingsStore::GetInt("missing", -1), -1);
    SettingsStore::DeleteKey("volume");
    EXPECT_FALSE(SettingsStore::HasKey("volume"));
    EXPECT_TRUE(SettingsStore::HasKey("name"));

    // One in another folder does not see them.
    hollin::testing::ResetProcessState();
    Application::SetPersistentDataPath((dir / "other").string());
    EXPECT_FALSE(SettingsStore::HasKey("name"));
    // The reset comes before the folder with the database is deleted.
    hollin::testing::ResetProcessState();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hollin::engine
