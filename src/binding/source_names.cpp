/*
 * Matches client file paths to script chunk names by string comparison alone. Paths and roots must
 * go through NormalisedSourcePath first, because the matching only knows "/".
 */
#include "binding/source_names.h"

#include <algorithm>

namespace hollin::binding {

std::string NormalisedSourcePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

namespace {
/// The part of `file` below `root`, or nullopt-like empty when the file is not under it.
bool Below(std::string_view file, std::string_view root, std::string_view* rest) {
    if (root.empty() || file.size() <= root.size() + 1) return false;
    // The slash check keeps root "/g/Lua" from claiming "/g/LuaOld/Main.lua".
    if (file.substr(0, root.size()) != root || file[root.size()] != '/') return false;
    *rest = file.substr(root.size() + 1);
    return true;
}
}  // namespace

bool FileIsScript(std::string_view file, std::string_view chunk, std::span<const std::string> roots) {
    if (chunk.empty() || file.empty()) return false;
    for (const std::string& root : roots) {
        std::string_view rest;
        // The first root containing the file decides, with no fall-through: under "/g/Lua",
        // "/g/Lua/UI/Main.lua" is "UI/Main.lua", so chunk "Main.lua" does not match by suffix.
        if (Below(file, root, &rest)) return rest == chunk;
    }
    if (file == chunk) return true;
    // The strict size test keeps the index of the preceding "/" from underflowing.
    return file.size() > chunk.size() && file.substr(file.size() - chunk.size()) == chunk &&
           file[file.size() - chunk.size() - 1] == '/';
}

std::string_view ScriptOfSource(std::string_view source) {
    if (source.size() < 2 || source.front() != '@') return {};
    return source.substr(1);
}

bool IsGameSource(std::string_view source) {
    const std::string_view script = ScriptOfSource(source);
    return !script.empty() && script.substr(0, 7) != "hollin/";
}

}  // namespace hollin::binding
