/*
 * Finds built-in assets by listing one folder and comparing file names, since the caller gives no
 * extension. Load checks and splits the path, gathers the matching files, then reads and decodes
 * them in name order until the caller's test accepts one. Nothing is cached between calls, and a
 * file that fails is passed over in favour of the next match.
 */
#include "engine/bundles/resources.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/bundles/asset_decoders.h"

namespace hollin::engine {

namespace fs = std::filesystem;

namespace {

/// The parts of a resource path, or nothing when the path could leave the folder or names no file.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    // A backslash separates folders on Windows, and a NUL would cut the name short in C file
    // calls, so neither may reach the file system.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return {};
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // Without a further slash the count is npos, which takes the rest. "sound/bgm_city" gives
        // "sound" and "bgm_city"; "a//b" and "a/" each give an empty part and are refused.
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return {};
        parts.push_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool ReadFile(const fs::path& file, AssetBytes& out) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return false;
    // Tested before the buffer is sized, so an oversized file costs no memory.
    if (size > Resources::kMaxFileBytes) {
        Log::Warning(fmt::format("the built-in resource {} is skipped: {} bytes is over the limit of {}",
                                 file.string(), size, Resources::kMaxFileBytes));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank after its size was taken gives fewer bytes and counts as unreadable, not
    // as a shorter asset.
    return static_cast<bool>(in) && in.gcount() == static_cast<std::streamsize>(out.size());
}

}  // namespace

fs::path Resources::Root() {
    const std::string& base =
        Application::isEditor() ? Application::dataPath() : Application::streamingAssetsPath();
    return fs::path(base) / "Resources";
}

Ref<Asset> Resources::Load(std::string_view path, const std::function<bool(const Asset&)>& accept) {
    const std::vector<std::string_view> parts = SplitPath(path);
    if (parts.empty()) return {};
    fs::path folder = Root();
    for (size_t i = 0; i + 1 < parts.size(); ++i) folder /= fs::path(std::string(parts[i]));
    const std::string stem(parts.back());

    std::vector<fs::path> candidates;
    std::error_code ec;
    // A missing folder sets `ec`, so the loop does not run and the result is empty without an
    // exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path name = it->path().filename();
        // Only the last extension is dropped: "a.b" matches "a.b" and "a.b.wav" but not "a.wav".
        if (name.string() == stem || (name.has_extension() && name.stem().string() == stem))
            candidates.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the choice between "x.png" and "x.wav" the
    // same on each machine.
    std::sort(candidates.begin(), candidates.end());
    for (const fs::path& file : candidates) {
        AssetBytes bytes;
        if (!ReadFile(file, bytes)) continue;
        Ref<Asset> asset;
        try {
            asset = AssetDecoders::Decode(file.filename().string(), std::move(bytes));
        } catch (const std::exception& e) {
            Log::Warning(fmt::format("the built-in resource {} is skipped: {}", file.string(), e.what()));
            continue;
        }
        // Acceptance needs the decoded object, so a file of the wrong type is decoded in full and
        // then dropped without a warning.
        if (!asset || !accept(*asset)) continue;
        asset->SetName(stem);
        return asset;
    }
    return {};
}

}  // namespace hollin::engine
