// The extraction routines of the update manager: the partial extraction that start-up runs, the
// full extraction with progress reports, and the single-file extraction of the Android path.

#include <algorithm>
#include <filesystem>

#include "assets/location_url.h"
#include "assets/script_callbacks.h"
#include "core/boot_services.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/md5.h"
#include "engine/bundles/list_signature.h"
#include "engine/bundles/resource_list.h"
#include "script/util/util.h"
#include "update/data_directory.h"
#include "update/game_manager.h"

namespace hollin::update {

namespace fs = std::filesystem;

namespace {

const std::string kResourceList(engine::kResourceListName);
constexpr const char* kDecompressing = "decompressing files...";
// Android reads packaged files through web requests; no more than this many are in flight.
constexpr std::int32_t kMaxExtractionsInFlight = 50;
// Elsewhere files are copied in place; after more than this many listed bytes the routine yields a
// frame.
constexpr std::int64_t kBytesPerFrame = 1000000;

bool OnAndroid() {
    return engine::Application::platform() == engine::RuntimePlatform::Android;
}

engine::Ref<engine::WebRequest> SendGet(const std::string& location) {
    engine::Ref<engine::WebRequest> request = engine::WebRequest::Get(assets::RequestUrlFor(location));
    request->Send();
    return request;
}

bool Succeeded(const engine::WebRequest& request) {
    return request.result() == engine::WebResult::Success;
}

/// Whether a computed MD5 (lower-case digits) is the listed one (digits in either case).
bool SameMd5(const std::string& computed, const std::string& listed) {
    return std::equal(computed.begin(), computed.end(), listed.begin(), listed.end(),
                      [](char c, char l) { return c == std::tolower(static_cast<unsigned char>(l)); });
}

void LogMismatch(const std::string& path) {
    engine::Log::Error("the packaged " + path + " does not match the signed " + kResourceList +
                       "; the extraction stops");
}

}  // namespace

engine::Task GameManager::CheckExtractSomeFiles(std::string prefix) {
    const std::string& data = script::Util::DataPath();
    std::error_code ec;
    if (!fs::is_directory(data, ec) || !fs::exists(data + kResourceList, ec)) {
        // The incomplete data directory is cleared only once the packaged list has been read and
        // found sound (OnExtractResource), so a bad packaged list leaves it as it was.
        engine::Task extraction = StartExtractResource(prefix, {}, /*clear_data_directory=*/true);
        co_await extraction;
        // A failed extraction has been logged; scripts are not started on an incomplete set (the
        // next check finds no resource list and extracts again).
        if (!extraction_complete_) {
            core::BootServices::ReportBootFailure(
                "the packaged resources could not be extracted into " + data +
                (extraction_failure_.empty() ? "" : ": " + extraction_failure_));
            co_return;
        }
        if (!prefix.empty() && fs::exists(data + kResourceList, ec)) fs::remove(data + kResourceList);
    }
    StartTask(OnResourceInited());
}

engine::Task GameManager::StartExtractResource(std::string start_with, binding::FunctionRef call_back,
                                               bool clear_data_directory) {
    extraction_complete_ = false;
    extraction_failure_.clear();
    extracted_files_.clear();
    extracted_folders_.clear();
    extract_count = 0;
    extract_finished = 0;
    engine::Ref<engine::WebRequest> packaged_list = SendGet(script::Util::GetStreamingPath() + kResourceList);
    return OnExtractResource(std::move(start_with), std::move(call_back), std::move(packaged_list),
                             clear_data_directory);
}

engine::Task GameManager::OnExtractResource(std::string start_with, binding::FunctionRef call_back,
                                            engine::Ref<engine::WebRequest> packaged_list,
                                            bool clear_data_directory) {
    const std::string data = script::Util::DataPath();
    const std::string packaged = script::Util::GetStreamingPath();
    // A named awaitable: a temporary one holding a capturing lambda is not safe here.
    const engine::Until packaged_list_done{[packaged_list] { return packaged_list->isDone(); }};
    co_await packaged_list_done;
    if (!Succeeded(*packaged_list)) {
        engine::Log::Error("cannot read the packaged " + kResourceList + ": " + packaged_list->error() +
                           "; the data directory is left as it was");
        co_return;
    }
    // The whole list is checked before anything in the data directory changes.
    const std::string text = packaged_list->text();
    engine::ResourceList list;
    std::string refused;
    try {
        list = engine::ParseResourceList(text);
    } catch (const engine::ResourceListError& e) {
        refused = e.what();
    }
    if (refused.empty()) {
        std::optional<std::string> refusal;
        co_await PackagedListRefusal(text, refusal);
        if (refusal) refused = *refusal;
    }
    if (!refused.empty()) {
        engine::Log::Error("the packaged " + kResourceList +
                           " cannot be used, nothing is extracted and the " +
                           "data directory is left as it was: " + refused);
        co_return;
    }
    // With a signed list every copied file is checked against it, and the list installed is the one
    // that was checked.
    const bool signed_list = engine::ListSigning::Required();
    extraction_mismatch_ = false;
    std::error_code ec;
    if (clear_data_directory) {
        // An incomplete set is cleared without following a link: what one points to is not ours.
        try {
            RemoveInside(data, data);
            fs::create_directories(data);
        } catch (const fs::filesystem_error& e) {
            extraction_failure_ = std::string("cannot clear the data folder: ") + e.what();
            engine::Log::Error(extraction_failure_);
            co_return;
        }
    }
    fs::create_directories(data);
    // The installed list goes before the first file is replaced, so that an interrupted extraction
    // is found incomplete and repeated at the next check.
    if (fs::exists(data + kResourceList, ec)) fs::remove(data + kResourceList);

    // Progress counts every element of the text split at LF, empty ones included.
    const float total = static_cast<float>(engine::SplitResourceListLines(text).size());
    const bool android = OnAndroid();
    int copied = 0;
    std::int64_t bytes_this_frame = 0;
    // The folder made for the previous file: listed files come folder by folder, so the next file
    // in it needs no walk up its path. Forgotten at every frame the extraction waits for, as other
    // code runs then.
    fs::path made_folder;
    for (const engine::ResourceListEntry& file : list.files) {
        if (extraction_mismatch_) break;
        if (!start_with.empty() && !file.path.starts_with(start_with)) continue;
        if (IsIgnore(file.path)) continue;
        if (!IsSafeListedPath(file.path)) {
            engine::Log::Error(kResourceList +
                               " names a path outside the data directory, not extracted: " + file.path);
            continue;
        }
        const std::string source = packaged + file.path;
        const std::string target = data + file.path;
        copied += 1;
        fs::path folder = fs::path(target).parent_path();
        if (folder != made_folder) {
            MakeFoldersInside(data, folder, &extracted_folders_);
            made_folder = std::move(folder);
        }
        if (android) {
            extract_count += 1;
            StartTask(ExtractOneFile(source, target, signed_list ? file.md5 : std::string()));
            while (extract_count >= kMaxExtractionsInFlight) {
                Report(call_back, false, kDecompressing, extract_finished / total);
                co_await engine::NextFrame{};
                made_folder.clear();
            }
        } else {
            Report(call_back, false, kDecompressing, static_cast<float>(copied) / total);
            CopyFileOver(source, target);
            extracted_files_.push_back(target);
            if (signed_list && !SameMd5(engine::Md5HexOfFile(target), file.md5)) {
                LogMismatch(file.path);
                extraction_mismatch_ = true;
                break;
            }
            // A listed size of more than a frame's worth counts as just that, so the sum cannot overflow.
            bytes_this_frame += std::min(file.size, kBytesPerFrame + 1);
            if (bytes_this_frame > kBytesPerFrame) {
                bytes_this_frame = 0;
                co_await engine::NextFrame{};
                made_folder.clear();
            }
        }
    }
    while (extract_count > 0) {
        Report(call_back, false, kDecompressing, extract_finished / total);
        co_await engine::NextFrame{};
    }
    // Without its list the set stays incomplete, so the next start extracts again; nothing of a set
    // the signed list refuses is left.
    if (extraction_mismatch_) {
        RemoveExtracted();
        co_return;
    }

    // The list goes last: its presence marks a complete set.
    if (signed_list) {
        WriteFileAtomically(data + kResourceList, text);
        co_await engine::EndOfFrame{};
    } else if (android) {
        engine::Ref<engine::WebRequest> again = SendGet(packaged + kResourceList);
        // A named awaitable: a temporary one holding a capturing lambda is not safe here.
        const engine::Until again_done{[again] { return again->isDone(); }};
        co_await again_done;
        const bool read = Succeeded(*again);
        if (read)
            WriteFileAtomically(data + kResourceList, again->bytes());
        else
            engine::Log::Error("cannot read the packaged " + kResourceList + ": " + again->error());
        again = {};
        co_await engine::NextFrame{};
        // Without its list the set is not installed: no success to report.
        if (!read) co_return;
    } else {
        CopyFileAtomically(packaged + kResourceList, data + kResourceList);
        co_await engine::EndOfFrame{};
    }
    extraction_complete_ = true;
    assets::InvokeScriptCallback(call_back, true, "解压完毕，正在检查更新...", 1);
}

void GameManager::RemoveExtracted() {
    std::error_code ec;
    for (const std::string& file : extracted_files_) fs::remove(file, ec);
    // The innermost first; a folder that holds something else stays.
    for (auto it = extracted_folders_.rbegin(); it != extracted_folders_.rend(); ++it) fs::remove(*it, ec);
    extracted_files_.clear();
    extracted_folders_.clear();
}

engine::Task GameManager::PackagedListRefusal(std::string list, std::optional<std::string>& refusal) {
    if (!engine::ListSigning::Required()) co_return;
    engine::Ref<engine::WebRequest> request =
        SendGet(script::Util::GetStreamingPath() + engine::kListSignatureFile);
    // A named awaitable: a temporary one holding a capturing lambda is not safe here.
    const engine::Until request_done{[request] { return request->isDone(); }};
    co_await request_done;
    std::optional<std::span<const std::uint8_t>> signature;
    if (Succeeded(*request)) signature = std::span<const std::uint8_t>(request->bytes());
    refusal = engine::ListSigning::Check(list, signature);
}

engine::Task GameManager::ExtractOneFile(std::string infile, std::string outfile, std::string md5) {
    engine::Ref<engine::WebRequest> request = SendGet(infile);
    // A named awaitable: a temporary one holding a capturing lambda is not safe here.
    const engine::Until request_done{[request] { return request->isDone(); }};
    co_await request_done;
    if (Succeeded(*request) && !md5.empty() &&
        !SameMd5(engine::Md5Hex(std::string_view(reinterpret_cast<const char*>(request->bytes().data()),
                                                 request->bytes().size())),
                 md5)) {
        LogMismatch(infile);
        extraction_mismatch_ = true;
    } else if (Succeeded(*request)) {
        try {
            WriteWholeFile(outfile, request->bytes());
            extracted_files_.push_back(outfile);
        } catch (const fs::filesystem_error& e) {
            engine::Log::Error(e.what());
        }
    } else {
        engine::Log::Error(request->error());
    }
    extract_count -= 1;
    extract_finished += 1;
}

}  // namespace hollin::update
