/*
 * Formats the resource list and wraps the engine's hashing and file writing, so that their
 * failures reach callers as PackError with the path in the message.
 */
#include "tools/pack/resource_list.h"

#include <array>
#include <fstream>
#include <memory>

#include "engine/file_io.h"
#include "engine/md5.h"
#include "tools/pack/pack_plan.h"

namespace hollin::tools {

namespace fs = std::filesystem;

std::string Md5OfFile(const fs::path& path) {
    try {
        return engine::Md5HexOfFile(path);
    } catch (const std::runtime_error& e) {
        throw PackError(path.string() + ": cannot be read for its MD5 (" + e.what() + ")");
    }
}

std::string FormatResourceList(const std::vector<ResourceEntry>& entries, std::int64_t version) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        text += e.path + "|" + e.md5 + "|" + std::to_string(e.size);
        // With version 7 the first line reads path|md5|size|7; an empty list gives empty text,
        // without a version.
        if (i == 0) text += "|" + std::to_string(version);
        text += "\n";
    }
    return text;
}

void WriteFileAtomically(const fs::path& path, std::string_view content) {
    try {
        // The engine:: qualifier is needed: the bare name would find this function and recurse.
        engine::WriteFileAtomically(path, content);
    } catch (const fs::filesystem_error& e) {
        throw PackError(path.string() + ": cannot be written (" + e.code().message() + ")");
    }
}

}  // namespace hollin::tools
