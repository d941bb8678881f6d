/*
 * Detects saved files by comparing snapshots: Scan maps each watched path to its time and size,
 * and Changed compares a fresh map with the one kept in files_. A difference makes the fresh map
 * the new baseline, so several saves between two polls are reported as one change.
 */
#include "app/project_watcher.h"

#include <system_error>

#include <fmt/format.h>

#include "app/log_output.h"

namespace hollin::app {

namespace fs = std::filesystem;

namespace {
// The match is exact and looks at the last extension alone: "a.lua" counts, "a.LUA" and
// "a.lua.bak" do not.
bool Watched(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".lua" || ext == ".prefab" || ext == ".scene";
}
}  // namespace

ProjectWatcher::ProjectWatcher(fs::path folder)
    : folder_(std::move(folder)), files_(Scan()), last_poll_(std::chrono::steady_clock::now()) {}

std::map<std::string, ProjectWatcher::Stamp> ProjectWatcher::Scan() {
    std::map<std::string, Stamp> out;
    std::error_code ec;
    // Links to folders are not followed: the watch stays inside the project.
    for (fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code fe;
        if (!e.is_regular_file(fe) || !Watched(e.path())) continue;
        if (out.size() >= kMaxFiles) {
            if (!said_too_many_)
                LogOutput::Message(
                    fmt::format("hot reload watches only the first {} scripts and templates of {}", kMaxFiles,
                                folder_.string()));
            said_too_many_ = true;
            break;
        }
        Stamp s{e.last_write_time(fe), e.file_size(fe)};
        if (!fe) out.emplace(e.path().string(), s);
    }
    return out;
}

bool ProjectWatcher::Changed() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_poll_ < std::chrono::duration<double>(kPollSeconds)) return false;
    // Set before the scan and whatever it finds, so frequent callers cost one scan per interval: a
    // call 0.15 s after the last poll returns false without touching the disk.
    last_poll_ = now;
    auto current = Scan();
    if (current == files_) return false;
    changed_file_.clear();
    // Added or changed files come first, in path order; a removed file is named only if there are
    // none. With a.lua deleted and b.lua edited, b.lua is reported.
    for (const auto& [path, stamp] : current) {
        const auto it = files_.find(path);
        if (it == files_.end() || !(it->second == stamp)) {
            changed_file_ = path;
            break;
        }
    }
    if (changed_file_.empty())
        for (const auto& [path, stamp] : files_)
            if (!current.contains(path)) {
                changed_file_ = path;
                break;
            }
    // Replaced only now, since both searches above need the old state.
    files_ = std::move(current);
    return true;
}

}  // namespace hollin::app
