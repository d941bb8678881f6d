#include "script/runtime/script_bundle_layout.h"

#include <algorithm>
#include <system_error>

namespace hollin::script {

namespace {

constexpr std::string_view kScriptSuffix = ".lua";
constexpr std::string_view kBundleSuffix = ".unity3d";

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string ScriptBundleKey(std::string_view script_name) {
    if (script_name.size() <= 1 || script_name.find('/', 1) == std::string_view::npos) return "lua";
    const std::string_view dir = script_name.substr(0, script_name.rfind('/'));
    std::string key = "lua_" + AsciiLower(dir);
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

std::string ScriptAssetName(std::string_view script_name) {
    const std::size_t slash = script_name.rfind('/');
    std::string name(slash == std::string_view::npos ? script_name : script_name.substr(slash + 1));
    if (!EndsWith(name, kScriptSuffix)) name += kScriptSuffix;
    return name + ".bytes";
}

std::string ScriptBundleDirectory(const std::string& data_path, std::size_t pointer_size) {
    if (pointer_size == 8 && IsDirectory(data_path + "lua64/")) return data_path + "lua64/";
    if (pointer_size == 4 && IsDirectory(data_path + "lua32/")) return data_path + "lua32/";
    return data_path + "lua/";
}

std::string BundleKeyOfFile(const std::filesystem::path& relative_path) {
    std::string key = relative_path.generic_string();
    if (EndsWith(key, kBundleSuffix)) key.resize(key.size() - kBundleSuffix.size());
    return key;
}

}  // namespace hollin::script
