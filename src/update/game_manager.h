#pragma once
// The update manager, registered as "GameManager": keeps the data directory filled from the
// packaged resources and starts the scripts.
//
// When it is created (after the resource manager) it keeps the framework root object across scene
// loads and asks the resource manager for the bundle manifest; once the manifest has arrived it checks
// the data directory. A directory whose resource list "files.txt" is present and whose marker
// "unity_version" matches the running engine counts as current. Otherwise the packaged resources are
// copied in ("extraction"): the packaged list is read and checked whole first (engine/resource_list.h),
// and one that cannot be used leaves the data directory untouched; then the installed list is deleted,
// the files copied and the list written last, so an interrupted extraction is found incomplete and
// repeated at the next check. On Android packaged files are read through web
// requests, at most 50 at a time. Finally the scripts are started once the boot component's logo time
// has passed.
//
// The data directory is Util::DataPath(); packaged resources are Util::GetStreamingPath(). Paths named
// by a resource list must stay inside the directory: one that would not ("../x", "/x", "a\\b") is
// refused (logged, not copied).
//
// Main thread only. The routines are multi-frame tasks owned by this component.

#include <cstdint>
#include <string>
#include <vector>

#include "binding/function_ref.h"
#include "core/manager.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/web_request.h"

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
    engine::Task ExtractOneFile(std::string infile, std::string outfile);
    engine::Task OnResourceInited();
    engine::Task WatchManifestLoad(engine::Ref<assets::ResourceManager> resources);

    /// Reports progress to the script callback, if any.
    static void Report(const binding::FunctionRef& call_back, bool done, const char* message, float progress);

    /// Whether the last extraction ran to its end.
    bool extraction_complete_ = false;
};

}  // namespace hollin::update
