/*
 * Fills folders with the script API reference by running the registration code against a live
 * script state and describing what it registered. WriteApiReference turns on member recording,
 * registers the classes, pulls the lazy ones in through require and takes the description before
 * it starts the state; the value types come from a Lua snippet run after that. The description
 * outlives the state and goes to one renderer per requested format, and WriteFolder brings each
 * folder into line with the rendered map. Failures are printed to stderr and end up in the exit
 * status.
 */
#include "app/api/api_reference.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>

#include "app/api/api_model.h"
#include "app/api/api_render.h"
#include "app/host_registration.h"
#include "binding/class_registry.h"
#include "binding/script_state.h"
#include "engine/base/log.h"
#include "script/runtime/lua_binder.h"

namespace hollin::app {

namespace {
namespace fs = std::filesystem;

// Lists each value type as "Name|field,field|function,function", sorted.
constexpr const char* kValueTypes = R"lua(
local out = {}
for _, name in ipairs({"Vector2", "Vector3", "Color", "Quaternion"}) do
  local class = _G[name]
  local fields, functions = {}, {}
  for k in pairs(class.New()) do fields[#fields + 1] = k end
  for k, v in pairs(class) do
    if type(k) == "string" and type(v) == "function" and k:sub(1, 2) ~= "__" then functions[#functions + 1] = k end
  end
  table.sort(fields)
  table.sort(functions)
  out[#out + 1] = name .. "|" .. table.concat(fields, ",") .. "|" .. table.concat(functions, ",")
end
return table.concat(out, "\n")
)lua";

// Empty pieces are dropped: "a,,b" split at the comma gives "a" and "b", and an empty text gives
// no parts. When no separator is left, find returns npos and min turns it into the text's size, so
// start becomes size + 1 and the loop ends.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(by, start), text.size());
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<ApiValueType> ValueTypes(binding::ScriptState& state) {
    std::vector<ApiValueType> types;
    const auto results = state.DoString(kValueTypes, "=(api)");
    // A script that returns nothing counts as an empty text, from which Split makes no lines; the
    // list is then empty and results[0] is never read out of range.
    for (const std::string& line : Split(results.empty() ? std::string() : results[0].String(), '\n')) {
        const auto parts = Split(line + "|", '|');
        if (parts.empty()) continue;
        ApiValueType t;
        t.name = parts[0];
        if (parts.size() > 1) t.fields = Split(parts[1], ',');
        if (parts.size() > 2) t.functions = Split(parts[2], ',');
        types.push_back(std::move(t));
    }
    return types;
}

/// Writes the files into `dir`, removing the files of the same kind that are not among them.
bool WriteFolder(const std::string& dir, const ApiFiles& files, const std::string& extension) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "hollin api: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    bool ok = true;
    // Only plain files of our kind, directly in the folder: links (to anywhere) are left alone.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        // symlink_status looks at the link itself; status would report a link to a regular file as
        // a regular file.
        if (fs::symlink_status(path, ec).type() != fs::file_type::regular || path.extension() != extension)
            continue;
        // A file that is in the new set stays, so that the loop below can compare its content and
        // skip the write.
        if (files.count(path.filename().string())) continue;
        if (!fs::remove(path, ec)) {
            std::fprintf(stderr, "hollin api: cannot remove %s: %s\n", path.string().c_str(),
                         ec.message().c_str());
            ok = false;
        }
    }
    int written = 0;
    for (const auto& [name, content] : files) {
        const fs::path path = fs::path(dir) / name;
        // Opening a link for writing would truncate and fill its target, which may lie outside the
        // folder.
        if (fs::symlink_status(path, ec).type() == fs::file_type::symlink) {
            std::fprintf(stderr, "hollin api: %s is a symbolic link; not written\n", path.string().c_str());
            ok = false;
            continue;
        }
        // Binary mode on both sides makes the comparison and the write byte for byte.
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::ostringstream text;
            text << old.rdbuf();
            if (text.str() == content) continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        // Closing flushes the buffer, so an error such as a full disk shows in the stream's state
        // before it is tested.
        out.close();
        if (!out) {
            std::fprintf(stderr, "hollin api: cannot write %s\n", path.string().c_str());
            ok = false;
            continue;
        }
        ++written;
    }
    std::fprintf(stderr, "hollin api: %zu files in %s (%d written, the rest unchanged)\n", files.size(),
                 dir.c_str(), written);
    return ok;
}
}  // namespace

int WriteApiReference(const ApiOptions& options) {
    engine::Log::SetEnabled(false);
    // Recording is switched on ahead of the registrations below, so that it covers the members
    // they add.
    binding::ClassRegistry::RecordMembers(true);
    RegisterHostComponentTypes();
    RegisterScriptFaces();
    // Declared outside the try block because rendering needs it after the script state is
    // destroyed.
    ApiReference api;
    try {
        binding::ScriptState state;
        script::RegisterScriptClasses(state.Registry());
        const std::vector<std::string> lazy = state.Registry().PreloadNames();
        // The lazy classes are built as a script's require builds them.
        for (const std::string& name : lazy) {
            const binding::Value argument(name);
            state.CallFunction("require", std::span(&argument, 1));
        }
        api = DescribeRegistry(state.Registry(), lazy);
        state.Start();
        api.value_types = ValueTypes(state);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hollin api: %s\n", e.what());
        return 1;
    }
    for (const std::string& t : api.unknown_types)
        std::fprintf(stderr, "hollin api: warning: scripts see %s, which the reference cannot describe\n",
                     t.c_str());
    bool ok = true;
    if (!options.markdown_dir.empty())
        ok = WriteFolder(options.markdown_dir, RenderMarkdown(api), ".md") && ok;
    // The call stands to the left of ok, so a failure in the Markdown folder does not keep this
    // one from being written.
    if (!options.luals_dir.empty()) ok = WriteFolder(options.luals_dir, RenderLuaLs(api), ".lua") && ok;
    return ok ? 0 : 1;
}

}  // namespace hollin::app
