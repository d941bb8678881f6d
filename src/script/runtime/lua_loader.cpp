#include "script/runtime/lua_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "core/app_const.h"
#include "engine/app/application.h"
#include "engine/base/asset.h"
#include "engine/base/log.h"
#include "script/runtime/script_bundle_layout.h"
#include "script/util/util.h"

namespace hollin::script {

namespace fs = std::filesystem;

namespace {

std::string WithScriptSuffix(std::string_view name) {
    std::string out(name);
    if (out.size() < 4 || out.compare(out.size() - 4, 4, ".lua") != 0) out += ".lua";
    return out;
}

}  // namespace

LuaLoader::LuaLoader() {
    if (core::AppConst::luaDebugMode && engine::Application::isEditor()) beZip = false;
}

LuaLoader::~LuaLoader() {
    UnloadBundles();
}

void LuaLoader::AddSearchPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (std::find(search_paths_.begin(), search_paths_.end(), path) == search_paths_.end())
        search_paths_.push_back(std::move(path));
}

void LuaLoader::AddBundle(const std::string& key, const std::string& url) {
    std::error_code ec;
    if (!fs::is_regular_file(url, ec)) return;
    engine::Ref<engine::Bundle> bundle;
    try {
        bundle = engine::Bundle::LoadFromFile(url);
    } catch (const engine::BundleError& e) {
        engine::Log::Warning(std::string("script bundle skipped: ") + e.what());
        return;
    }
    auto& slot = bundles_[key];
    if (slot) slot->Unload(false);
    slot = std::move(bundle);
}

void LuaLoader::AddBundlesIn(const fs::path& folder) {
    bundle_folder_ = folder.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".unity3d") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        AddBundle(BundleKeyOfFile(file.lexically_relative(folder)), file.string());
}

void LuaLoader::UnloadBundles() {
    for (auto& [key, bundle] : bundles_)
        if (bundle) bundle->Unload(false);
    bundles_.clear();
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view fileName) const {
    return beZip ? ReadFromBundle(fileName) : ReadLoose(fileName);
}

std::string LuaLoader::DescribeSearch(std::string_view fileName) const {
    if (beZip) {
        const std::string key = ScriptBundleKey(fileName);
        const auto it = bundles_.find(key);
        const std::string where = "looked for " + ScriptAssetName(fileName) + " in the script bundle \"" +
                                  key + "\"" + (bundle_folder_.empty() ? "" : " of " + bundle_folder_);
        return where +
               (it == bundles_.end() || !it->second ? ", which is not there" : ", which does not hold it");
    }
    if (search_paths_.empty()) return "no folder to look in";
    std::string where = "looked for " + WithScriptSuffix(fileName) + " in ";
    for (std::size_t i = 0; i < search_paths_.size(); ++i) where += (i ? ", " : "") + search_paths_[i];
    return where;
}

std::optional<std::string> LuaLoader::ReadFromBundle(std::string_view name) const {
    const auto it = bundles_.find(ScriptBundleKey(name));
    if (it == bundles_.end() || !it->second) return std::nullopt;
    engine::Ref<engine::TextAsset> asset = it->second->LoadAsset<engine::TextAsset>(ScriptAssetName(name));
    if (!asset) return std::nullopt;
    const Util::Bytes plain = Util::UnProtectLua(asset->bytes());
    return std::string(plain.begin(), plain.end());
}

std::optional<std::string> LuaLoader::ReadLoose(std::string_view name) const {
    const std::string file = WithScriptSuffix(name);
    for (const std::string& dir : search_paths_) {
        const fs::path path = fs::path(dir) / file;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) throw std::runtime_error("cannot read " + path.string());
        return text.str();
    }
    return std::nullopt;
}

}  // namespace hollin::script
