#pragma once
// The update manager, registered as "GameManager": keeps the data directory filled from the
// packaged resources, starts the scripts, and brings the set up to date from the patch server.
//
// When it is created (after the resource manager) it keeps the framework root object across scene
// loads and asks the resource manager for the bundle manifest; once the manifest has arrived it checks
// the data directory. A directory whose resource list "files.txt" is present and whose marker
// "unity_version" matches the running engine counts as current. Otherwise the packaged resources are
// copied in ("extraction"): the packaged list is read and checked whole first
// (engine/bundles/resource_list.h), and one that cannot be used leaves the data directory untouched; then the
// installed list is deleted, the files copied and the list written last, so an interrupted extraction is
// found incomplete and repeated at the next check. On Android packaged files are read through web requests,
// at most 50 at a time. Finally the scripts are started once the boot component's logo time has passed.
//
// The data directory is Util::DataPath(); packaged resources are Util::GetStreamingPath(). Paths named
// by a resource list must stay inside the directory: one that would not ("../x", "/x", "a\\b") is
// refused (logged, not copied).
//
// Hot update (hot_update.cpp) fetches the patch server's "files.txt" from GetUpdateUrl(), compares
// it with the installed list and, file by file, by MD5, downloads what differs into the staging
// folder "_temp/" (at most 51 downloads unfinished at once, a failed transfer retried every 10
// seconds of game time without end, each body hashed as it arrives and verified; a body over the
// size limit, which no retry can mend, fails the update once with "download_error:..."), installs the
// staged files crash-safely (staged_install.h) and reboots the game. A pack download
// (pack_download.cpp) fetches the files below chosen path prefixes into "_temp/", where the next
// full update installs them. One update or pack download runs at a time: starting one stops the one
// running (its callbacks are not called again). A listed path that would leave the data directory,
// or land on its bookkeeping (IsReservedDataPath), is refused and logged: never requested, staged or
// installed; the rest of the update goes on.
//
// Main thread only. The routines are multi-frame tasks owned by this component.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "binding/function_ref.h"
#include "core/manager.h"
#include "engine/base/object.h"
#include "engine/scene/task.h"
#include "engine/web/web_request.h"

namespace hollin::assets {
class ResourceManager;
}

namespace hollin::update {

class GameManager : public core::Manager {
  public:
    ~GameManager() override;

    /// Single-file extractions in flight (Android).
    std::int32_t extract_count = 0;
    /// Single-file extractions completed since the extraction started (Android).
    float extract_finished = 0;

    /// Decides whether the packaged resources must be extracted, then extracts or goes on. With
    /// `call_back` it reports (done, message, progress): (true, "正在检查更新...", 1) when the set is
    /// current, (false, "decompressing files...", fraction) while copying, (true,
    /// "解压完毕，正在检查更新...", 1) when done, (false, "解压失败", 1) when starting failed. Without
    /// one, a missing set is extracted and the scripts are started.
    void CheckExtractResource(binding::FunctionRef call_back);
    /// Replaces AppConst::PatchIgnorePaths.
    void SetPatchIgnorePaths(std::vector<std::string> PatchIgnorePaths);
    /// Whether a listed file belongs to an optional pack that is not installed: the first ignore
    /// prefix that starts `file_name` names a directory missing from the data directory.
    bool IsIgnore(const std::string& file_name) const;

    // ---- Hot update ----

    /// One file's download.
    struct _file_info {
        /// The request current for the file.
        engine::Ref<engine::WebRequest> www;
        /// True once the downloaded bytes matched the listed MD5.
        bool md5_ok = false;
        /// The listed size in bytes; 0 after a failed verification.
        double file_size = 0;
    };
    /// Relative path to its download; cleared at the start and end of every update and pack download.
    std::map<std::string, _file_info> downloading_files;
    /// Set when a downloaded file fails verification.
    bool m_update_failed = false;
    /// The highest downloaded size reported in the current run, so progress never goes back.
    double max_download_size = 0;

    /// Starts the full update and returns at once. `call_back(done, message, progress)` hears:
    /// (false, "download_error:<error> code:<status>", 0) when the list cannot be fetched or read;
    /// (false, "检查文件中...", 1) when the comparison starts; (true, "检查结束", 1) when nothing is to be
    /// updated; (false, "downloading files:<d>M/<t>M" or "...<d>K/<t>K", d / t) while downloading (M
    /// above 1 048 576 listed bytes in all); (true, "更新文件中...", 1) at the end when no file had to
    /// be downloaded. When files were downloaded and installed the game reboots instead; when one
    /// fails verification the routine ends silently after OnUpdateFailed; when one is larger than the
    /// body limit (no retry can fetch it) the routine ends with (false, "download_error:<path>: <why>
    /// code:<status>", 0), told once.
    void CheckUpdate(binding::FunctionRef call_back);
    /// AppConst::PatchServer + AppConst::PatchPath + the platform folder ("android/", "ios/", "win/",
    /// nothing elsewhere).
    std::string GetUpdateUrl() const;
    /// The quick comparison of the installed list with `remote_files` (the remote text split at LF):
    /// true when the remote list's version is lower than the installed one, or when line by line the
    /// MD5s agree and every installed file is present. Throws engine::ResourceListError when the
    /// remote version is not a number.
    bool NoNeedUpdate(const std::vector<std::string>& remote_files) const;
    /// One file's download routine: GETs `url` into the staging folder as "_temp/" + `file_name`,
    /// retrying every 10 seconds after a transfer error (a stall included), and verifies the bytes
    /// against `remoteMd5`; a mismatch calls OnUpdateFailed. Launch it with StartTask. A verified
    /// body is staged as soon as its transfer ends, between frames too, and the next queued download
    /// of the full update takes its slot then.
    engine::Task DownloadOneFile(std::string url, std::string file_name, std::string localfile,
                                 std::string remoteMd5, double file_size);
    /// Downloads not yet verified: in flight, waiting to retry, or failed.
    std::int32_t NotFinishedCount() const;
    /// The listed bytes of the verified downloads, never less than reported before in this run.
    double GetDownloadedSize();
    /// Logs "update failed:>" + `file`, sets m_update_failed and sends "UpdateTimeout" with a
    /// LoadingMessage of that text and the value 0.
    void OnUpdateFailed(const std::string& file);

    /// Whether, for one of the "|"-separated prefixes, the folder DataPath + prefix is missing.
    bool NeedUpdateSpecific(const std::string& specific_path) const;
    /// The listed sizes in the installed "files.txt" of the paths that start with one of the
    /// "|"-separated prefixes (0 without a list). Throws engine::ResourceListError for a list that
    /// cannot be read.
    double GetAllDownloadedSize(const std::string& specific_path) const;
    /// Whether one of `paths` starts `file_name`.
    static bool IsInPaths(const std::vector<std::string>& paths, const std::string& file_name);
    /// Starts the pack download and returns at once: every file of the installed list below one of
    /// the "|"-separated prefixes is downloaded into "_temp/", whatever is on disk. `call_back(loaded,
    /// total)` hears the progress, then (total, total) at the end or (-1, total) when a file fails
    /// verification.
    void UpdateSpecificPath(std::string specific_path, binding::FunctionRef call_back);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    /// Extracts when the data directory has no resource list, then starts the scripts (unless the
    /// extraction failed). `prefix` limits the extraction to the paths it starts.
    engine::Task CheckExtractSomeFiles(std::string prefix);
    /// The first steps of the extraction, which run inside the caller (so a failure reaches it as an
    /// exception): resets the counters and asks for the packaged list.
    engine::Task StartExtractResource(std::string start_with, binding::FunctionRef call_back,
                                      bool clear_data_directory = false);
    /// Waits for the packaged list and checks all of it; a list that cannot be read or used is
    /// logged and ends the routine with the data directory as it was. Otherwise clears the data
    /// directory (when asked), deletes the installed list, copies the files and writes the list.
    engine::Task OnExtractResource(std::string start_with, binding::FunctionRef call_back,
                                   engine::Ref<engine::WebRequest> packaged_list, bool clear_data_directory);
    /// Copies one packaged file through a web request. With `md5` (signed lists), bytes that do not
    /// match it are not written and the extraction is marked failed.
    engine::Task ExtractOneFile(std::string infile, std::string outfile, std::string md5);
    /// Removes the files and folders the last extraction made.
    void RemoveExtracted();
    /// Reads the packaged list's signature and checks the list against the trusted keys; why it is
    /// refused, or nothing. Always nothing when the build trusts no key.
    engine::Task PackagedListRefusal(std::string list, std::optional<std::string>& refusal);
    engine::Task OnResourceInited();
    engine::Task WatchManifestLoad(engine::Ref<assets::ResourceManager> resources);

    /// Reports progress to the script callback, if any.
    static void Report(const binding::FunctionRef& call_back, bool done, const char* message, float progress);

    engine::Task OnUpdateResource(binding::FunctionRef call_back);
    engine::Task OnUpdateSpecificPath(std::string specific_path, binding::FunctionRef call_back);
    engine::Task WaitForSpecificPath(double total_file_size, binding::FunctionRef call_back);
    /// Starts a new run of an update or pack download: resets the shared state, and makes every
    /// routine of the run before stop at its next step.
    void BeginRun();
    /// Whether `run` is still the current run.
    bool Current(std::uint64_t run) const { return run == run_; }
    /// Whether the update has failed (m_update_failed), and so ends; a download refused for good is told
    /// to `call_back` once, as (false, "download_error:<file>: <why> code:<status>", 0).
    bool EndedByFailure(const binding::FunctionRef& call_back);
    /// Reports download progress in the M or K form.
    void ReportDownloadProgress(const binding::FunctionRef& call_back, double total);
    /// Starts queued downloads while at most 50 are unfinished and none failed verification.
    void StartQueuedDownloads();

    /// A download of the full update waiting for a slot.
    struct QueuedDownload {
        std::string url, file_name, localfile, md5;
        double file_size = 0;
    };
    std::deque<QueuedDownload> queued_downloads_;
    /// Downloads of the current run started, and verified: their difference is the unfinished count
    /// (NotFinishedCount() without walking every entry).
    std::int32_t downloads_started_ = 0;
    std::int32_t downloads_verified_ = 0;
    /// The listed bytes of the run's verified downloads (GetDownloadedSize() without the walk).
    double downloads_verified_bytes_ = 0;
    /// Creates `folder` (MakeFoldersInside: links on the way replaced) unless the run has made it already:
    /// thousands of downloads share a few.
    void MakeFolder(const std::filesystem::path& folder);
    std::unordered_set<std::string> made_folders_;

    /// Whether the last extraction ran to its end.
    bool extraction_complete_ = false;
    /// Why the last extraction could not start its copying, when it could not (a folder it cannot clear).
    std::string extraction_failure_;
    /// The files and folders the last extraction made, so that a refused set can be taken back.
    std::vector<std::string> extracted_files_;
    std::vector<std::filesystem::path> extracted_folders_;
    /// The current run of an update or pack download.
    std::uint64_t run_ = 0;
    /// Why a download failed in a way no retry can mend (a body over the limit), until told.
    std::string download_refused_;
    /// Whether an extracted file did not match its signed list.
    bool extraction_mismatch_ = false;
};

}  // namespace hollin::update
