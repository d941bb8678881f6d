/*
 * Finds files below a project folder by walking a relative path one segment at a time, and lists
 * the prefab files of a folder found that way. File system errors go into error codes instead of
 * exceptions, so a folder that cannot be read ends the search as if it held nothing more.
 */
#include "assets/project_files.h"

#include <algorithm>

namespace hollin::assets {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> ResolveProjectPath(const fs::path& root, const std::string& relative) {
    std::error_code ec;
    const fs::path given(relative);
    if (given.is_absolute()) return fs::exists(given, ec) ? std::optional<fs::path>(given) : std::nullopt;
    fs::path current = root;
    for (const fs::path& part : given) {
        const std::string segment = part.string();
        // Skips "." and the empty last segment that a trailing slash yields, so "a/" resolves like
        // "a".
        if (segment.empty() || segment == ".") continue;
        if (fs::exists(current / part, ec)) {
            current /= part;
            continue;
        }
        std::optional<fs::path> match;
        // The first match in directory order wins. That order is unspecified, so of two names that
        // differ only in case either may be chosen.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (SameIgnoringCase(it->path().filename().string(), segment)) {
                match = it->path();
                break;
            }
        }
        if (!match) return std::nullopt;
        current = *match;
    }
    return current;
}

std::vector<std::string> FindProjectTemplates(const fs::path& root, const std::string& relative) {
    std::vector<std::string> found;
    const std::optional<fs::path> folder = ResolveProjectPath(root, relative);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) return found;
    for (fs::recursive_directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".prefab")
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace hollin::assets
