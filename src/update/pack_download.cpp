// Optional packs: the files of the installed list below chosen path prefixes, downloaded on demand
// into the staging folder, where the next full update installs them.

#include <filesystem>

#include "assets/script_callbacks.h"
#include "engine/base/log.h"
#include "engine/bundles/resource_list.h"
#include "engine/web/web_request.h"
#include "script/util/util.h"
#include "update/data_directory.h"
#include "update/game_manager.h"

namespace hollin::update {

namespace fs = std::filesystem;

namespace {

// Goes to AcceptListedPath as the second argument with each path; the list itself is opened
// through ReadInstalledList, not by this text.
constexpr const char* kInstalledList = "the installed files.txt";
// The wait starts above this number, not at it: 50 starts pass freely, the 51st makes the count 51
// and holds the loop until 50 or fewer are unfinished.
constexpr std::int32_t kMaxDownloads = 50;

/// The "|"-separated prefixes, empty ones included.
std::vector<std::string> Prefixes(const std::string& specific_path) {
    // Owned strings, because the split yields views into specific_path and the coroutine below
    // keeps its prefixes across frames.
    std::vector<std::string> out;
    for (const std::string_view p : engine::SplitResourceListFields(specific_path)) out.emplace_back(p);
    return out;
}

}  // namespace

// Tests folders alone, not the files in them. A lookup that fails through ec counts as a missing
// folder, so the answer is then true.
bool GameManager::NeedUpdateSpecific(const std::string& specific_path) const {
    for (const std::string& prefix : Prefixes(specific_path)) {
        std::error_code ec;
        if (!fs::is_directory(script::Util::DataPath() + prefix, ec)) return true;
    }
    return false;
}

// Adds up the sizes the installed list states and never looks at the files on disk. Paths are not
// passed through AcceptListedPath here, so the sum can exceed the total of OnUpdateSpecificPath,
// which drops refused lines.
double GameManager::GetAllDownloadedSize(const std::string& specific_path) const {
    const std::optional<std::string> text = ReadInstalledList(script::Util::DataPath());
    if (!text) return 0;
    const std::vector<std::string> prefixes = Prefixes(specific_path);
    double total = 0;
    const engine::ResourceList list = engine::ParseResourceList(*text);
    for (const engine::ResourceListEntry& line : list.files)
        if (IsInPaths(prefixes, line.path)) total += static_cast<double>(line.size);
    return total;
}

// Plain text comparison with no regard for folder borders: "ui" matches both "ui/a" and "uikit/a".
// An empty prefix matches every name, an empty vector none.
bool GameManager::IsInPaths(const std::vector<std::string>& paths, const std::string& file_name) {
    for (const std::string& p : paths)
        if (file_name.starts_with(p)) return true;
    return false;
}

void GameManager::UpdateSpecificPath(std::string specific_path, binding::FunctionRef call_back) {
    StartTask(OnUpdateSpecificPath(std::move(specific_path), std::move(call_back)));
}

// The parameters are taken by value because the coroutine still uses them after it has been
// suspended, when a caller's references could be gone.
engine::Task GameManager::OnUpdateSpecificPath(std::string specific_path, binding::FunctionRef call_back) {
    BeginRun();
    // Kept to compare after each resume: once Current(run) is false, the coroutine ends without a
    // further callback.
    const std::uint64_t run = run_;
    const std::string data = script::Util::DataPath();
    const std::string base = GetUpdateUrl();
    const std::vector<std::string> prefixes = Prefixes(specific_path);
    const std::optional<std::string> text = ReadInstalledList(data);
    if (!text) {
        engine::Log::Error("no installed files.txt: the packs " + specific_path + " cannot be downloaded");
        co_return;
    }
    std::vector<engine::ResourceListEntry> pack;
    std::int64_t total = 0;
    engine::ResourceList list = engine::ParseResourceList(*text);
    for (engine::ResourceListEntry& line : list.files) {
        if (!IsInPaths(prefixes, line.path)) continue;
        // Trimmed after the prefix test but before the check, so the same cleaned path is checked,
        // put into the URL and joined to the data folder.
        line.path = std::string(engine::TrimResourceListField(line.path));
        if (!AcceptListedPath(line.path, kInstalledList)) continue;
        // Counted only once the path is accepted, so the total covers just the files that are
        // requested below.
        total += line.size;
        pack.push_back(std::move(line));
    }
    std::int32_t started = 0;
    for (const engine::ResourceListEntry& line : pack) {
        const std::string local = data + line.path;
        // From here on the pack's folder exists: it is extracted and updated like any other.
        MakeFoldersInside(data, fs::path(local).parent_path());
        StartTask(DownloadOneFile(base + engine::PercentEncodePath(line.path), line.path, local, line.md5,
                                  static_cast<double>(line.size)));
        ++started;
        while (started > kMaxDownloads && !m_update_failed) {
            assets::InvokeScriptCallback(call_back, GetDownloadedSize(), total);
            co_await engine::NextFrame{};
            if (!Current(run)) co_return;
            // Replaces the running count with the downloads still open. If 3 of 51 have ended, it
            // becomes 48 and three more can start before the next wait.
            started = NotFinishedCount();
        }
    }
    StartTask(WaitForSpecificPath(static_cast<double>(total), call_back));
}

engine::Task GameManager::WaitForSpecificPath(double total_file_size, binding::FunctionRef call_back) {
    const std::uint64_t run = run_;
    double loaded = 0;
    for (;;) {
        // Tested before anything else, so an empty selection ends at once: 0 >= 0 holds and the
        // callback gets 0 and 0.
        if (loaded >= total_file_size || NotFinishedCount() <= 0) {
            downloading_files.clear();
            assets::InvokeScriptCallback(call_back, total_file_size, total_file_size);
            co_return;
        }
        if (m_update_failed) {
            // A first argument of -1 tells the script of failure; success is the total passed
            // twice.
            assets::InvokeScriptCallback(call_back, std::int64_t{-1}, total_file_size);
            downloading_files.clear();
            co_return;
        }
        loaded = GetDownloadedSize();
        // Skipped once loaded reaches the total, since the next pass reports that through the
        // completion branch.
        if (total_file_size > loaded) assets::InvokeScriptCallback(call_back, loaded, total_file_size);
        co_await engine::NextFrame{};
        if (!Current(run)) co_return;
    }
}

}  // namespace hollin::update
