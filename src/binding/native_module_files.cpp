/*
 * Lets a script's `require` load native modules from shared libraries. Installing sets
 * package.cpath from the configured folders and adds a searcher to package.loaders; the searcher
 * expands the current cpath into candidate files, opens the first that exists and hands back its
 * exported opener. The folder list and the opened libraries are kept outside the Lua states, so a
 * library opened through one state is found already open by the next.
 */
#include "binding/native_module_files.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "binding/registry_keys.h"
#include "engine/base/process_local.h"

namespace hollin::binding {

namespace {

std::vector<std::string>& FolderList() {
    static engine::ProcessLocal<std::vector<std::string>> folders{engine::ProcessState::Stage::Binding};
    return *folders;
}

struct LibraryCloser {
    void operator()(void* handle) const {
        if (handle) ::dlclose(handle);
    }
};
using Library = std::unique_ptr<void, LibraryCloser>;

/// The libraries loaded so far, by file; kept for the life of the process (see the header).
std::map<std::string, Library, std::less<>>& Libraries() {
    // Nothing here erases an entry: a state may still hold functions whose code lies in the
    // library, and closing it would leave them pointing at unmapped memory.
    static std::map<std::string, Library, std::less<>> libraries;
    return libraries;
}

// For "a.b" this gives "luaopen_a_b".
std::string OpenerName(std::string_view name) {
    std::string opener = "luaopen_";
    for (char c : name) opener += c == '.' ? '_' : c;
    return opener;
}

/// What the searcher found for a name: the opener, or the text saying where it looked, or (failed) why
/// a file that exists could not be used.
struct SearchResult {
    lua_CFunction opener = nullptr;
    std::string text;
    bool failed = false;
};

// Turns every std::exception into a failed result, so none of them travels up through Lua's own
// frames.
SearchResult Search(std::string_view cpath, std::string_view name) {
    SearchResult r;
    try {
        if (auto found = NativeModuleFiles::Find(cpath, name)) {
            r.opener = found->opener;
            return r;
        }
        // `require` joins the strings its searchers return into one error message, hence the
        // leading newline and tab.
        for (const std::string& file : NativeModuleFiles::Candidates(cpath, name))
            r.text += "\n\tno file '" + file + "'";
        // The text is still empty when cpath held no pattern at all, as with "" or ";;".
        r.text += r.text.empty()
                      ? "\n\tno native module: package.cpath names no folder"
                      : "\n\t(a native module is a shared library exporting " + OpenerName(name) + ")";
    } catch (const std::exception& e) {
        r.text = e.what();
        r.failed = true;
    }
    return r;
}

/// The searcher: ("a.b") -> the opener, or a string saying where it looked. C++ objects end before
/// an error is raised.
int SearchNativeModule(lua_State* L) {
    size_t len = 0;
    const char* name = luaL_checklstring(L, 1, &len);
    detail::RawGetField(L, LUA_GLOBALSINDEX, "package");
    const char* cpath = nullptr;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "cpath");
        // Null when cpath is neither a string nor a number; the search then runs with an empty
        // path.
        cpath = lua_tostring(L, -1);  // stays on the stack while used
    }
    // Copied out of the block so that `r` is destroyed before lua_error, which may leave by
    // longjmp and skip destructors.
    bool failed = false;
    {
        const SearchResult r = Search(cpath ? cpath : "", std::string_view(name, len));
        failed = r.failed;
        if (r.opener)
            lua_pushcfunction(L, r.opener);
        else
            lua_pushlstring(L, r.text.data(), r.text.size());
    }
    // The message is already on top of the stack. Raising it ends the `require`, whereas a
    // returned string lets it go on to the next searcher.
    if (failed) return lua_error(L);
    return 1;
}

}  // namespace

// Reaches only states set up afterwards, since each takes its package.cpath from this list once,
// on installation.
void NativeModuleFiles::SetFolders(std::vector<std::string> folders) {
    FolderList() = std::move(folders);
}

const std::vector<std::string>& NativeModuleFiles::Folders() {
    return FolderList();
}

std::string NativeModuleFiles::DefaultPath() {
    std::string path;
    for (const std::string& folder : FolderList()) {
        if (!path.empty()) path += ';';
        path += folder + "/?.so";
    }
    return path;
}

// With "x/?.so;;y/?.so" and "a.b" this gives "x/a/b.so" and "y/a/b.so": dots become slashes, each
// '?' is replaced, and empty patterns are skipped.
std::vector<std::string> NativeModuleFiles::Candidates(std::string_view cpath, std::string_view name) {
    std::string as_path(name);
    for (char& c : as_path)
        if (c == '.') c = '/';
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start <= cpath.size()) {
        std::size_t end = cpath.find(';', start);
        if (end == std::string_view::npos) end = cpath.size();
        const std::string_view pattern = cpath.substr(start, end - start);
        if (!pattern.empty()) {
            std::string file;
            for (char c : pattern) {
                if (c == '?')
                    file += as_path;
                else
                    file += c;
            }
            files.push_back(std::move(file));
        }
        // Steps past the ';'. After the last pattern `end` is the size, so `start` becomes size +
        // 1 and the loop ends.
        start = end + 1;
    }
    return files;
}

// Gives nullopt only when no candidate is a regular file. The first one that is decides the
// outcome: if it cannot be loaded or lacks the opener this throws, and later candidates are not
// tried.
std::optional<NativeModuleFiles::Found> NativeModuleFiles::Find(std::string_view cpath,
                                                                std::string_view name) {
    for (const std::string& file : Candidates(cpath, name)) {
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto& libraries = Libraries();
        auto it = libraries.find(file);
        if (it == libraries.end()) {
            // RTLD_NOW makes an unresolved symbol fail here rather than at a later call;
            // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded after
            // it.
            Library library(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
            if (!library) {
                const char* why = ::dlerror();
                throw std::runtime_error("native module '" + std::string(name) + "': cannot load " + file +
                                         ": " + (why ? why : "unknown reason"));
            }
            // Stored before the opener is looked up, so the library stays open even if that lookup
            // fails.
            it = libraries.emplace(file, std::move(library)).first;
        }
        const std::string opener = OpenerName(name);
        void* symbol = ::dlsym(it->second.get(), opener.c_str());
        if (!symbol)
            throw std::runtime_error("native module '" + std::string(name) + "': " + file +
                                     " does not export " + opener);
        // POSIX: a function's address is returned as a data pointer.
        return Found{file, reinterpret_cast<lua_CFunction>(symbol)};
    }
    return std::nullopt;
}

namespace detail {

void InstallNativeSearcher(lua_State* L) {
    StackRestore restore(L);
    RawGetField(L, LUA_GLOBALSINDEX, "package");
    RawGetField(L, -1, "loaders");
    lua_pushcfunction(L, SearchNativeModule);
    // Appended at the end, so the searchers already in the list are asked first.
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
    const std::string cpath = NativeModuleFiles::DefaultPath();
    lua_pushlstring(L, cpath.data(), cpath.size());
    lua_setfield(L, -2, "cpath");
}

}  // namespace detail

}  // namespace hollin::binding
