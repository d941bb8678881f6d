/*
 * Wraps the engine's MD5 and atomic write functions so that a file error reaches the packer as a
 * PackError that starts with the path concerned; the file work itself is left to the engine.
 */
#include "tools/pack/pack_io.h"

#include "engine/base/file_io.h"
#include "engine/base/md5.h"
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

void WriteFileAtomically(const fs::path& path, std::string_view content) {
    try {
        engine::WriteFileAtomically(path, content);
    } catch (const fs::filesystem_error& e) {
        throw PackError(path.string() + ": cannot be written (" + e.code().message() + ")");
    }
}

}  // namespace hollin::tools
