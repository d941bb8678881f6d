/*
 * Maps typed get and set calls onto one SQLite table with a row per key. Each call prepares its
 * own statement through Prepare, which opens the database if need be, then binds, steps and
 * finalizes it before returning. Setters share Put and typed getters share Get, which also matches
 * the stored kind. Failures that pass through Check become std::runtime_error.
 */
#include "engine/app/settings_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
struct DbCloser {
    // sqlite3_close refuses while statements are unfinalized, so a Stmt must not outlive the call
    // that prepared it.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The open database. A reset closes it, so the next use opens the one in the persistent data path
// of that time (a test's folder, say).
struct Store {
    Db db;
};

Store& S() {
    static ProcessLocal<Store> s{ProcessState::Stage::Engine};
    return *s;
}

// Accepts the three result codes that mean success. The connection's own message is the more
// detailed one; before a connection is stored, only the general text for the code is available.
void Check(int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("settings store: ") + what + ": " +
                                 (S().db ? sqlite3_errmsg(S().db.get()) : sqlite3_errstr(rc)));
}

void Open(const std::string& path);

sqlite3* Db_() {
    if (!S().db) Open(Application::persistentDataPath() + "/settings.db");
    return S().db.get();
}

Stmt Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    Check(sqlite3_prepare_v2(Db_(), sql, -1, &raw, nullptr), "prepare");
    return Stmt(raw);
}

// The length is passed, so the view needs no terminating zero, and SQLITE_TRANSIENT makes SQLite
// copy the text, so it need not outlive this call.
void Bind(sqlite3_stmt* s, int i, std::string_view text) {
    Check(sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT), "bind");
}

// Values are stored with their kind so a key set as an integer does not read back as text.
enum Kind { kInt = 0, kFloat = 1, kText = 2 };

// Inserts the row or replaces both its kind and value. After SetFloat("a", 1.5) and SetInt("a", 2)
// there is one row of kind 0, so GetInt gives 2 and GetFloat its default. bind_value must fill
// parameter 3.
void Put(std::string_view key, Kind kind, auto bind_value) {
    Stmt s = Prepare(
        "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Bind(s.get(), 1, key);
    Check(sqlite3_bind_int(s.get(), 2, kind), "bind");
    bind_value(s.get());
    Check(sqlite3_step(s.get()), "write");
}

/// The statement positioned on the key's row with the wanted kind, or null.
Stmt Get(std::string_view key, Kind kind) {
    Stmt s = Prepare("SELECT value FROM settings WHERE key = ?1 AND kind = ?2");
    Bind(s.get(), 1, key);
    Check(sqlite3_bind_int(s.get(), 2, kind), "bind");
    return sqlite3_step(s.get()) == SQLITE_ROW ? std::move(s) : Stmt();
}

void Open(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(path.c_str(), &raw);
    // SQLite usually returns a handle even when opening fails, so it is owned before the result is
    // checked and gets closed on the throw as well.
    Db db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error("settings store: cannot open " + path + ": " + sqlite3_errmsg(raw));
    // Stored before the tables are set up, so that Check can take its message from this
    // connection.
    S().db = std::move(db);
    Check(sqlite3_exec(
              S().db.get(),
              "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
              "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)",
              nullptr, nullptr, nullptr),
          "create");
}
}  // namespace

int SettingsStore::GetInt(std::string_view key, int default_value) {
    Stmt s = Get(key, kInt);
    return s ? sqlite3_column_int(s.get(), 0) : default_value;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, kInt, [&](sqlite3_stmt* s) { Check(sqlite3_bind_int(s, 3, value), "bind"); });
}

float SettingsStore::GetFloat(std::string_view key, float default_value) {
    Stmt s = Get(key, kFloat);
    return s ? static_cast<float>(sqlite3_column_double(s.get(), 0)) : default_value;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Put(key, kFloat, [&](sqlite3_stmt* s) { Check(sqlite3_bind_double(s, 3, value), "bind"); });
}

std::string SettingsStore::GetString(std::string_view key, std::string_view default_value) {
    Stmt s = Get(key, kText);
    if (!s) return std::string(default_value);
    // A null value column reads as an empty string, not as the default, because the key does
    // exist. The text is fetched before its byte count, the order SQLite advises, and the count
    // keeps embedded zeros.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s.get(), 0))) : std::string();
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, kText, [&](sqlite3_stmt* s) { Bind(s, 3, value); });
}

// Ignores the kind: a key stored as text is found here although GetInt returns its default for it.
bool SettingsStore::HasKey(std::string_view key) {
    Stmt s = Prepare("SELECT 1 FROM settings WHERE key = ?1");
    Bind(s.get(), 1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

void SettingsStore::DeleteKey(std::string_view key) {
    Stmt s = Prepare("DELETE FROM settings WHERE key = ?1");
    Bind(s.get(), 1, key);
    Check(sqlite3_step(s.get()), "delete");
}

// Removes the rows but keeps the table, so the open connection goes on working.
void SettingsStore::DeleteAll() {
    Check(sqlite3_exec(Db_(), "DELETE FROM settings", nullptr, nullptr, nullptr), "delete");
}

}  // namespace hollin::engine
