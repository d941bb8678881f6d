#pragma once
// Which script a client's file is: the names the debugger matches breakpoints by.
//
// Scripts are known by their chunk names, the names the script loader reads them by ("Main.lua",
// "UI/Login/LoginPanel.lua"), the same for loose files and bundled scripts. A client names files by
// the paths on its own disk ("/home/dev/game/Lua/UI/Login/LoginPanel.lua", or "C:\game\Lua\Main.lua").
// A file is a script when, with back slashes read as slashes:
//   - it lies under one of the source roots: its path relative to that root is the script's name;
//   - otherwise, when its path is the name or ends with "/" and the name.
// Names compare exactly (case counts, as on the file systems the player runs on).
// This header does not include Lua.

#include <span>
#include <string>
#include <string_view>

namespace hollin::binding {

/// A client path or root with back slashes turned into slashes and no trailing slash.
std::string NormalisedSourcePath(std::string_view path);

/// Whether the client's `file` is the script `chunk`, given the source roots (normalised).
bool FileIsScript(std::string_view file, std::string_view chunk, std::span<const std::string> roots);

/// The script name of a Lua chunk source ("@Main.lua" -> "Main.lua"); empty for code that is not read
/// from a script ("=[C]", "=(host)", a string chunk).
std::string_view ScriptOfSource(std::string_view source);

/// Whether a chunk source is the game's own code: a script, but not the binding layer's embedded ones
/// ("@hollin/...").
bool IsGameSource(std::string_view source);

}  // namespace hollin::binding
