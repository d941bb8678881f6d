#pragma once
// The persistent settings store: integer, float and text values by key in an SQLite database in the
// persistent data path ("settings.db"), opened at first use. Every write goes straight to the database,
// so nothing is lost when the process dies. It is closed when the process state is reset, so the next
// use opens the database of the persistent data path of that time. Main thread only.

#include <string>
#include <string_view>

namespace hollin::engine {

class SettingsStore {
  public:
    static int GetInt(std::string_view key, int default_value = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float default_value = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view default_value = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes are already durable; kept for callers that ask for it.
    static void Save() {}
};

}  // namespace hollin::engine
