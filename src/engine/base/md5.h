#pragma once
// MD5 digests as 32 lower-case hexadecimal digits, through OpenSSL.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace hollin::engine {

std::string Md5Hex(std::string_view bytes);
/// The digest of a file's bytes, read in blocks. Throws std::runtime_error saying why the file could not
/// be read (or why the digest failed).
std::string Md5HexOfFile(const std::filesystem::path& path);

/// A digest computed piece by piece, for bytes that arrive over time (a download). Any one thread at
/// a time. Throws std::runtime_error when OpenSSL fails.
class Md5Stream {
  public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(Md5Stream&&) noexcept;
    Md5Stream& operator=(Md5Stream&&) noexcept;

    void Update(const void* data, std::size_t size);
    /// The digest of everything given so far; the stream starts again empty afterwards.
    std::string FinishHex();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace hollin::engine
