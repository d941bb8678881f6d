// The full hot update of the update manager: the remote list, the quick comparison, the downloads
// into the staging folder with their cap and endless retry, the install and the reboot.
//
// Downloads write to a file of their own below "_update/download/" while the bytes arrive, hashed on
// the way, and only a download whose digest matches the list is renamed into the staging folder. So
// a staged file is always a whole, verified body, whatever transfer failed, was cut off or still
// runs for a run that was stopped; and the bytes are never read back to be hashed.

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <set>

#include "assets/script_callbacks.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/main.h"
#include "core/noti_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/bundles/list_signature.h"
#include "engine/bundles/resource_list.h"
#include "engine/scene/isolated_call.h"
#include "script/util/util.h"
#include "update/data_directory.h"
#include "update/game_manager.h"
#include "update/loading_message.h"
#include "update/staged_install.h"
#include "update/update_settings.h"

namespace hollin::update {

namespace fs = std::filesystem;

namespace {

const std::string kResourceList(engine::kResourceListName);
constexpr const char* kRemoteList = "the patch server's files.txt";
// Downloads started before the routine waits for some to finish: at most this many plus one are
// unfinished at once.
constexpr std::int32_t kMaxDownloads = 50;
constexpr double kRetrySeconds = 10;
constexpr double kMegabyte = 1048576;
constexpr double kKilobyte = 1024;
// A signature is 64 bytes; a longer answer is refused without being kept whole.
constexpr std::size_t kMaxSignatureBytes = 4096;

// Names the files of the downloads in progress; never reused within a process, so a transfer that
// outlives its run cannot write to (or remove) the file of a later one. So it is no per-run state: a
// reset of the process state leaves it counting.
std::atomic<std::uint64_t> download_counter{0};

std::string DownloadFolder(const std::string& data) {
    return data + std::string(kUpdateFolder) + "download/";
}

std::string StagedPath(const std::string& data, const std::string& path) {
    return data + std::string(kStagingFolder) + path;
}

engine::Ref<engine::WebRequest> NewRequest(const std::string& url) {
    engine::Ref<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->SetStallTimeout(HotUpdateSettings::stall_seconds.Get());
    return request;
}

bool Succeeded(const engine::WebRequest& request) {
    return request.result() == engine::WebResult::Success;
}

std::string Field(const std::vector<std::string_view>& fields, std::size_t i) {
    return i < fields.size() ? std::string(fields[i]) : std::string();
}

/// The installed list as lines: split at LF, a CR before it dropped, no last empty line.
std::vector<std::string> InstalledLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : engine::SplitResourceListLines(text)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

void GameManager::CheckUpdate(binding::FunctionRef call_back) {
    StartTask(OnUpdateResource(std::move(call_back)));
}

std::string GameManager::GetUpdateUrl() const {
    std::string url = core::AppConst::PatchServer + core::AppConst::PatchPath;
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            return url + "android/";
        case engine::RuntimePlatform::IPhonePlayer:
            return url + "ios/";
        case engine::RuntimePlatform::WindowsPlayer:
            return url + "win/";
        default:
            return url;
    }
}

bool GameManager::NoNeedUpdate(const std::vector<std::string>& remote_files) const {
    const std::string& data = script::Util::DataPath();
    std::optional<std::string> text;
    try {
        text = ReadInstalledList(data);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the installed list cannot be read, so it counts as different: ") +
                           e.what());
        return false;
    }
    if (!text) return false;
    const std::vector<std::string> local = InstalledLines(*text);
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (i >= remote_files.size()) return false;
        const std::vector<std::string_view> mine = engine::SplitResourceListFields(local[i]);
        const std::vector<std::string_view> theirs = engine::SplitResourceListFields(remote_files[i]);
        if (i == 0) {
            // The installed set is never replaced by an older one.
            const std::int64_t remote_version =
                engine::ParseResourceListNumber(Field(theirs, 3), "the version of the remote list");
            std::int64_t local_version = 0;
            try {
                local_version =
                    engine::ParseResourceListNumber(Field(mine, 3), "the version of the installed list");
            } catch (const engine::ResourceListError& e) {
                engine::Log::Error(std::string(e.what()) + "; the installed list counts as different");
                return false;
            }
            if (remote_version < local_version) return true;
        }
        if (Field(mine, 1) != Field(theirs, 1)) return false;
        // A path that hot update refuses is never looked at.
        const std::string path(engine::TrimResourceListField(Field(mine, 0)));
        std::error_code ec;
        if (IsUsableListedPath(path) && !fs::exists(data + path, ec)) return false;
    }
    return true;
}

std::int32_t GameManager::NotFinishedCount() const {
    std::int32_t count = 0;
    for (const auto& [path, entry] : downloading_files)
        if (!entry.md5_ok) ++count;
    return count;
}

double GameManager::GetDownloadedSize() {
    double size = 0;
    for (const auto& [path, entry] : downloading_files)
        if (entry.md5_ok) size += entry.file_size;
    if (size < max_download_size) return max_download_size;
    max_download_size = size;
    return size;
}

void GameManager::OnUpdateFailed(const std::string& file) {
    const std::string message = "update failed:>" + file;
    m_update_failed = true;
    engine::Log::Error(message);
    // A listener that fails is logged; the failure stands all the same.
    engine::RunIsolated([] { return std::string("the \"UpdateTimeout\" notification"); },
                        [&] {
                            core::AppFacade::Instance().SendMessageCommand(core::NotiConst::UPDATE_TIMEOUT,
                                                                           LoadingMessage(message, 0));
                        });
}

void GameManager::BeginRun() {
    ++run_;
    downloading_files.clear();
    max_download_size = 0;
    m_update_failed = false;
    // Files of downloads that a kill or a stopped run left behind.
    std::error_code ec;
    fs::remove_all(DownloadFolder(script::Util::DataPath()), ec);
}

void GameManager::ReportDownloadProgress(const binding::FunctionRef& call_back, double total) {
    const double downloaded = GetDownloadedSize();
    if (!call_back) return;
    const bool mega = total > kMegabyte;
    const double unit = mega ? kMegabyte : kKilobyte;
    const char* suffix = mega ? "M" : "K";
    const std::string message = "downloading files:" + engine::FormatFixed(downloaded / unit, 1) + suffix +
                                "/" + engine::FormatFixed(total / unit, 1) + suffix;
    const float progress = total > 0 ? static_cast<float>(downloaded / total) : 0.0f;
    assets::InvokeScriptCallback(call_back, false, message, progress);
}

engine::Task GameManager::OnUpdateResource(binding::FunctionRef call_back) {
    BeginRun();
    const std::uint64_t run = run_;
    const std::string data = script::Util::DataPath();
    const std::string base = GetUpdateUrl();
    const std::string list_url = base + kResourceList;
    engine::Log::Info(list_url);
    engine::Ref<engine::WebRequest> list = NewRequest(list_url);
    list->SetMaxBodyBytes(engine::ResourceListLimits::max_bytes.Get());
    list->Send();
    {
        // A named awaitable: a temporary one holding a capturing lambda is not safe here.
        const engine::Until list_done{[list] { return list->isDone(); }};
        co_await list_done;
    }
    if (!Current(run)) co_return;
    const auto refuse = [&](const std::string& error, const engine::WebRequest& request) {
        assets::InvokeScriptCallback(call_back, false,
                                     fmt::format("download_error:{0} code:{1}", error,
                                                 static_cast<std::int64_t>(request.responseCode())),
                                     0);
    };
    const auto refuse_list = [&](const std::string& error) { refuse(error, *list); };
    if (!Succeeded(*list)) {
        refuse_list(list->error());
        co_return;
    }
    const std::string text = list->text();
    if (engine::ListSigning::Required()) {
        // The signature is checked before the list is read at all: a list the studio did not sign
        // is never acted on.
        engine::Ref<engine::WebRequest> signature = NewRequest(base + engine::kListSignatureFile);
        signature->SetMaxBodyBytes(kMaxSignatureBytes);
        signature->Send();
        {
            // A named awaitable: a temporary one holding a capturing lambda is not safe here.
            const engine::Until signature_done{[signature] { return signature->isDone(); }};
            co_await signature_done;
        }
        if (!Current(run)) co_return;
        const bool missing = signature->responseCode() == 404;
        if (!Succeeded(*signature) && !missing) {
            refuse(std::string("cannot fetch ") + engine::kListSignatureFile + ": " + signature->error(),
                   *signature);
            co_return;
        }
        std::optional<std::span<const std::uint8_t>> signature_bytes;
        if (!missing) signature_bytes = std::span<const std::uint8_t>(signature->bytes());
        if (const auto refusal = engine::ListSigning::Check(text, signature_bytes)) {
            const std::string why = std::string(kRemoteList) + " is refused: " + *refusal;
            engine::Log::Error(why + "; nothing is downloaded");
            refuse(why, *signature);
            co_return;
        }
    }
    // The whole list is checked before anything on disk changes: a number field that is not one
    // is an error for the list, never a crash or a downgrade.
    engine::ResourceList remote;
    try {
        remote = engine::ParseResourceList(text);
    } catch (const engine::ResourceListError& e) {
        engine::Log::Error(std::string(kRemoteList) + " cannot be used: " + e.what());
        refuse_list(e.what());
        co_return;
    }
    fs::create_directories(data);
    std::vector<std::string> remote_lines;
    for (const std::string_view line : engine::SplitResourceListLines(text)) remote_lines.emplace_back(line);

    assets::InvokeScriptCallback(call_back, false, "检查文件中...", 1);
    if (NoNeedUpdate(remote_lines)) {
        assets::InvokeScriptCallback(call_back, true, "检查结束", 1);
        co_return;
    }

    // What differs from the list, by MD5: the staged copy first, so a retried update does not fetch
    // again what it already has.
    struct Work {
        std::string path;
        std::string local;
        std::string md5;
        std::int64_t size;
    };
    std::vector<Work> work;
    std::set<std::string> seen;
    std::vector<std::string> staged_current;  // staged files that match the new list already
    double total = 0;
    bool changed = false;
    for (const engine::ResourceListEntry& line : remote.files) {
        const std::string path(engine::TrimResourceListField(line.path));
        if (IsIgnore(path)) continue;
        if (!AcceptListedPath(path, kRemoteList)) continue;
        if (!seen.insert(path).second) {
            engine::Log::Warning(std::string(kRemoteList) +
                                 " lists a path twice; the first line counts: " + path);
            continue;
        }
        const std::string local = data + path;
        const std::string staged = StagedPath(data, path);
        std::error_code ec;
        bool differs = true;
        if (fs::exists(staged, ec)) {
            differs = script::Util::md5file(staged) != line.md5;
            if (!differs) staged_current.push_back(path);
        } else if (fs::exists(local, ec)) {
            differs = script::Util::md5file(local) != line.md5;
        }
        if (!differs) continue;
        changed = true;
        work.push_back({path, local, line.md5, line.size});
        total += static_cast<double>(line.size);
    }
    co_await engine::NextFrame{};
    if (!Current(run)) co_return;

    std::int32_t started = 0;
    for (const Work& w : work) {
        fs::create_directories(fs::path(w.local).parent_path());
        StartTask(DownloadOneFile(base + engine::PercentEncodePath(w.path), w.path, w.local, w.md5,
                                  static_cast<double>(w.size)));
        ++started;
        if (m_update_failed) co_return;
        while (started > kMaxDownloads) {
            ReportDownloadProgress(call_back, total);
            co_await engine::NextFrame{};
            if (!Current(run)) co_return;
            started = NotFinishedCount();
            if (m_update_failed) co_return;
        }
    }
    for (;;) {
        if (NotFinishedCount() <= 0) break;
        if (m_update_failed) co_return;
        ReportDownloadProgress(call_back, total);
        co_await engine::NextFrame{};
        if (!Current(run)) co_return;
    }

    // Every download is verified and staged: install them with the files that were staged already.
    std::vector<std::string> moves = std::move(staged_current);
    for (const Work& w : work) {
        const auto entry = downloading_files.find(w.path);
        if (entry == downloading_files.end() || !entry->second.md5_ok) {
            // Its download ended by an error before it began: installing the list would call the
            // old file current.
            engine::Log::Error("the update is not installed: " + w.path + " was not downloaded");
            co_return;
        }
        moves.push_back(w.path);
    }
    try {
        InstallStaged(data, moves, text);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the update could not be installed: ") + e.what());
        co_return;
    }
    list = {};
    co_await engine::EndOfFrame{};
    if (!Current(run)) co_return;
    downloading_files.clear();
    if (changed) {
        // The reboot destroys this component and ends this routine: nothing of it is touched after.
        core::Main::RebootGame();
        co_return;
    }
    assets::InvokeScriptCallback(call_back, true, "更新文件中...", 1);
}

engine::Task GameManager::DownloadOneFile(std::string url, std::string file_name, std::string localfile,
                                          std::string remoteMd5, double file_size) {
    const std::uint64_t run = run_;
    const std::string data = script::Util::DataPath();
    const std::string folder = DownloadFolder(data);
    fs::create_directories(folder);
    const std::string part = folder + std::to_string(++download_counter);
    const auto new_request = [&] {
        engine::Ref<engine::WebRequest> request = NewRequest(url);
        request->SetDownloadFile(part);
        return request;
    };
    engine::Ref<engine::WebRequest> www = new_request();
    engine::Log::Info(url);
    downloading_files[file_name] = {www, false, file_size};
    www->Send();
    for (;;) {
        {
            // A named awaitable: a temporary one holding a capturing lambda is not safe here.
            const engine::Until done{[www] { return www->isDone(); }};
            co_await done;
        }
        if (!Current(run)) {
            std::error_code ec;
            fs::remove(part, ec);  // a stopped run's body is not staged
            co_return;
        }
        if (Succeeded(*www)) break;
        engine::Log::Error(file_name + www->error());
        www = new_request();
        downloading_files[file_name] = {www, false, file_size};
        co_await engine::Seconds{kRetrySeconds};
        if (!Current(run)) co_return;
        www->Send();
    }

    // The digest was computed as the bytes arrived: the same as hashing the file now.
    std::string refused;
    if (www->downloadMd5() == remoteMd5) {
        try {
            const fs::path staged = StagedPath(data, file_name);
            fs::create_directories(staged.parent_path());
            fs::rename(part, staged);
        } catch (const fs::filesystem_error& e) {
            // A body that cannot be staged would keep the update waiting for ever: it fails instead.
            refused = std::string("cannot stage it: ") + e.what();
        }
        if (refused.empty()) {
            downloading_files[file_name] = {www, true, file_size};
            co_return;
        }
    }
    std::error_code ec;
    fs::remove(part, ec);
    std::string local_md5;
    if (fs::exists(localfile, ec)) {
        try {
            local_md5 = script::Util::md5file(localfile);
        } catch (const std::exception& e) {
            local_md5 = e.what();
        }
    }
    engine::Log::Error(localfile + "localmd5:" + local_md5 + (refused.empty() ? "" : "; " + refused));
    OnUpdateFailed(file_name);
    downloading_files[file_name] = {www, false, 0};
}

}  // namespace hollin::update
