// The full hot update of the update manager: the remote list, the quick comparison, the downloads
// into the staging folder with their cap and endless retry, the install and the reboot.
//
// Downloads write to a file of their own below "_update/download/" while the bytes arrive, hashed on
// the way, and only a download whose digest matches the list is renamed into the staging folder. So
// a staged file is always a whole, verified body, whatever transfer failed, was cut off or still
// runs for a run that was stopped; and the bytes are never read back to be hashed.
//
// The full update queues its downloads and keeps at most 51 unfinished: a verified body is staged,
// and its slot given to the next queued download, as soon as its transfer ends, also while the frame
// loop waits between frames, so the transfers never wait for a frame to be refilled. Errors and
// digests that do not match are handled by the download's routine in the next frame, where the
// notification and the retry wait belong.

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <unordered_map>

#include "assets/script_callbacks.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/main.h"
#include "core/noti_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/parallel_work.h"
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

/// The installed files' digests, hashed on worker threads: for each path the installed list names,
/// its staged copy where there is one, else the installed file, as the comparison takes them. A
/// worker's result is the digest after a letter that says which file it hashed ('S' staged, 'L'
/// installed), or empty when there was neither.
struct InstalledDigests {
    std::unique_ptr<engine::FileDigests> digests;
    std::unordered_map<std::string, std::size_t> index;  // by listed path

    /// The digest of `file` (the staged copy of `path` when `staged`, else the installed one) as
    /// Util::md5file gives it, from the workers when they hashed that same file.
    std::string Of(const std::string& path, const std::string& file, bool staged) {
        if (const auto it = index.find(path); digests && it != index.end()) {
            try {
                const std::string& d = digests->Get(it->second);
                if (!d.empty() && d[0] == (staged ? 'S' : 'L')) return d.substr(1);
            } catch (const std::exception&) {
                // Hashed here again below, which raises the error where the comparison meets it.
            }
        }
        return script::Util::md5file(file);
    }
};

/// Starts hashing the files the installed list names (nothing without a list that can be read).
InstalledDigests HashInstalledFiles(const std::string& data, const GameManager& game) {
    InstalledDigests out;
    engine::ResourceList installed;
    try {
        const std::optional<std::string> text = ReadInstalledList(data);
        if (!text) return out;
        installed = engine::ParseResourceList(*text);
    } catch (const std::exception&) {
        return out;  // the comparison reports a list that cannot be read, as it always has
    }
    std::vector<fs::path> paths;
    for (const engine::ResourceListEntry& line : installed.files) {
        std::string path(engine::TrimResourceListField(line.path));
        if (!IsUsableListedPath(path) || game.IsIgnore(path)) continue;
        if (out.index.emplace(path, paths.size()).second) paths.emplace_back(std::move(path));
    }
    if (paths.empty()) return out;
    out.digests = std::make_unique<engine::FileDigests>(std::move(paths), [data](const fs::path& path) {
        std::error_code ec;
        const std::string staged = StagedPath(data, path.string());
        if (fs::exists(staged, ec)) return "S" + script::Util::md5file(staged);
        const std::string local = data + path.string();
        if (fs::exists(local, ec)) return "L" + script::Util::md5file(local);
        return std::string();
    });
    return out;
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
    queued_downloads_.clear();
    downloads_started_ = 0;
    downloads_verified_ = 0;
    downloads_verified_bytes_ = 0;
    made_folders_.clear();
    max_download_size = 0;
    m_update_failed = false;
    download_refused_.clear();
    // Files of downloads that a kill or a stopped run left behind.
    std::error_code ec;
    try {
        const std::string& data = script::Util::DataPath();
        RemoveInside(data, DownloadFolder(data));
    } catch (const fs::filesystem_error& e) {
        engine::Log::Warning(std::string("cannot remove the downloads an earlier run left: ") + e.what());
    }
}

bool GameManager::EndedByFailure(const binding::FunctionRef& call_back) {
    if (!m_update_failed) return false;
    // A verification failure has been announced as "UpdateTimeout"; a refused download is told here.
    if (!download_refused_.empty())
        assets::InvokeScriptCallback(call_back, false, std::exchange(download_refused_, {}), 0);
    return true;
}

void GameManager::ReportDownloadProgress(const binding::FunctionRef& call_back, double total) {
    // GetDownloadedSize() without walking every entry: the listed bytes of the run's verified
    // downloads, never less than reported before.
    max_download_size = std::max(max_download_size, downloads_verified_bytes_);
    const double downloaded = max_download_size;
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
    // While the list downloads, the installed files are hashed on worker threads, so the comparison
    // below finds its digests ready. They are dropped (the workers stop) if the lists agree.
    InstalledDigests installed = HashInstalledFiles(data, *this);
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
        installed = {};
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
        // A staged copy reached through a link is not the update's own.
        if (!PassesThroughLink(data, staged) && fs::exists(staged, ec)) {
            differs = installed.Of(path, staged, true) != line.md5;
            if (!differs) staged_current.push_back(path);
        } else if (fs::exists(local, ec)) {
            differs = installed.Of(path, local, false) != line.md5;
        }
        if (!differs) continue;
        changed = true;
        work.push_back({path, local, line.md5, line.size});
        total += static_cast<double>(line.size);
    }
    installed = {};
    co_await engine::NextFrame{};
    if (!Current(run)) co_return;

    for (const Work& w : work)
        queued_downloads_.push_back(
            {base + engine::PercentEncodePath(w.path), w.path, w.local, w.md5, static_cast<double>(w.size)});
    StartQueuedDownloads();
    for (;;) {
        if (EndedByFailure(call_back)) co_return;
        if (queued_downloads_.empty() && downloads_started_ - downloads_verified_ <= 0) break;
        ReportDownloadProgress(call_back, total);
        co_await engine::NextFrame{};
        if (!Current(run)) co_return;
        StartQueuedDownloads();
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

void GameManager::MakeFolder(const fs::path& folder) {
    // Inside the data directory, links on the way replaced rather than followed.
    if (made_folders_.insert(folder.string()).second) MakeFoldersInside(script::Util::DataPath(), folder);
}

void GameManager::StartQueuedDownloads() {
    while (!queued_downloads_.empty() && !m_update_failed &&
           downloads_started_ - downloads_verified_ <= kMaxDownloads) {
        QueuedDownload d = std::move(queued_downloads_.front());
        queued_downloads_.pop_front();
        MakeFolder(fs::path(d.localfile).parent_path());
        StartTask(DownloadOneFile(std::move(d.url), std::move(d.file_name), std::move(d.localfile),
                                  std::move(d.md5), d.file_size));
    }
}

engine::Task GameManager::DownloadOneFile(std::string url, std::string file_name, std::string localfile,
                                          std::string remoteMd5, double file_size) {
    const std::uint64_t run = run_;
    const std::string data = script::Util::DataPath();
    const std::string folder = DownloadFolder(data);
    MakeFolder(folder);
    const std::string part = folder + std::to_string(++download_counter);
    ++downloads_started_;
    // What the completion handler made of the transfer; it runs as soon as the transfer ends.
    struct Outcome {
        bool staged = false;
        std::string refused;  // why a verified body could not be staged
    };
    const auto outcome = std::make_shared<Outcome>();
    const auto send = [self = engine::Ref<GameManager>(this), run, outcome, part, data, file_name, remoteMd5,
                       file_size](const engine::Ref<engine::WebRequest>& request) {
        request->Send(
            [self, run, outcome, part, data, file_name, remoteMd5, file_size](engine::WebRequest& done) {
                // The digest was computed as the bytes arrived: the same as hashing the file now.
                if (!self || !self->Current(run) || !Succeeded(done) || done.downloadMd5() != remoteMd5)
                    return;
                try {
                    const fs::path staged = StagedPath(data, file_name);
                    self->MakeFolder(staged.parent_path());
                    fs::rename(part, staged);
                } catch (const fs::filesystem_error& e) {
                    // A body that cannot be staged would keep the update waiting for ever: it fails.
                    outcome->refused = std::string("cannot stage it: ") + e.what();
                    return;
                }
                outcome->staged = true;
                self->downloading_files[file_name] = {engine::Ref<engine::WebRequest>(&done), true,
                                                      file_size};
                ++self->downloads_verified_;
                self->downloads_verified_bytes_ += file_size;
                self->StartQueuedDownloads();
            },
            engine::WebRequest::HandlerTiming::AsSoonAsDone);
    };
    const auto new_request = [&] {
        engine::Ref<engine::WebRequest> request = NewRequest(url);
        request->SetDownloadFile(part);
        return request;
    };
    engine::Ref<engine::WebRequest> www = new_request();
    engine::Log::Info(url);
    downloading_files[file_name] = {www, false, file_size};
    send(www);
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
        if (outcome->staged) co_return;
        if (Succeeded(*www)) break;
        engine::Log::Error(file_name + www->error());
        if (www->overBodyLimit()) {
            // No retry can succeed: the update fails once, naming the file and the limit.
            if (download_refused_.empty())
                download_refused_ = fmt::format("download_error:{0}: {1} code:{2}", file_name, www->error(),
                                                static_cast<std::int64_t>(www->responseCode()));
            m_update_failed = true;
            downloading_files[file_name] = {www, false, 0};
            co_return;
        }
        www = new_request();
        downloading_files[file_name] = {www, false, file_size};
        co_await engine::Seconds{kRetrySeconds};
        if (!Current(run)) co_return;
        send(www);
    }

    // Transferred whole, but its digest does not match the list, or it could not be staged.
    const std::string refused = outcome->refused;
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
