#include "engine/app/settings_store.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace hollin::engine {
namespace {

TEST(SettingsStoreTest, ValuesSurviveReopeningAndKeepTheirKind) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("hollin-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "settings.db").string();
    SettingsStore::Open(path);
    SettingsStore::SetInt("Hollin_BackSound", 1);
    SettingsStore::SetFloat("volume", 0.25f);
    SettingsStore::SetString("name", "玩家'; DROP TABLE settings; --");
    SettingsStore::Close();

    SettingsStore::Open(path);
    EXPECT_EQ(SettingsStore::GetInt("Hollin_BackSound"), 1);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("volume"), 0.25f);
    EXPECT_EQ(SettingsStore::GetString("name"), "玩家'; DROP TABLE settings; --");
    EXPECT_EQ(SettingsStore::GetInt("name", 7), 7) << "a text value does not read as an integer";
    EXPECT_EQ(SettingsStore::GetInt("missing", -1), -1);
    SettingsStore::DeleteKey("volume");
    EXPECT_FALSE(SettingsStore::HasKey("volume"));
    EXPECT_TRUE(SettingsStore::HasKey("name"));
    SettingsStore::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hollin::engine
