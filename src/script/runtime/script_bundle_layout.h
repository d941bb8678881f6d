#pragma once
// Where scripts live in script bundles: the bundle directory under the data directory, the key of a
// bundle file, and the bundle key and asset name of a script.
//
// A script is named by a relative path with "/" separators ("Main", "logic/battle/skill.lua"). Its
// bundle key is "lua" when the name has no "/" after its first character, else "lua_" followed by the
// directory part, lower-cased, with every "/" replaced by "_" ("lua_logic_battle"). Its asset name is
// the file part with ".lua" appended unless it already ends in ".lua", then ".bytes"
// ("skill.lua.bytes", "Main.lua.bytes"); the asset name keeps its case. The packer writes bundles by
// the same rules.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hollin::script {

/// The key of the bundle that holds `script_name`.
std::string ScriptBundleKey(std::string_view script_name);
/// The asset name of `script_name` inside its bundle.
std::string ScriptAssetName(std::string_view script_name);

/// The folder of script bundles under `data_path` (which ends in "/"): "lua64/" on a 64-bit build
/// when it exists, "lua32/" on a 32-bit build when it exists, else "lua/". The result ends in "/".
std::string ScriptBundleDirectory(const std::string& data_path, std::size_t pointer_size = sizeof(void*));

/// The key of a bundle file from its path relative to the bundle folder: the text ".unity3d" is
/// removed and subfolders stay ("lua_common.unity3d" -> "lua_common", "sub/lua_x.unity3d" -> "sub/lua_x").
std::string BundleKeyOfFile(const std::filesystem::path& relative_path);

}  // namespace hollin::script
