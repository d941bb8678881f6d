#pragma once
// MD5 digests as 32 lower-case hexadecimal digits, through OpenSSL.

#include <filesystem>
#include <string>
#include <string_view>

namespace hollin::engine {

std::string Md5Hex(std::string_view bytes);
/// The digest of a file's bytes, read in blocks. Throws std::runtime_error saying why the file could not
/// be read (or why the digest failed).
std::string Md5HexOfFile(const std::filesystem::path& path);

}  // namespace hollin::engine
