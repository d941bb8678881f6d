#include "tools/pack/resource_list.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

#include "tools/pack/pack_plan.h"

namespace hollin::tools {

namespace fs = std::filesystem;

namespace {
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
}  // namespace

std::string Md5OfFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackError(path.string() + ": cannot be read for its MD5");
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw PackError("MD5 is not available");
    std::array<char, 1 << 16> buffer;
    while (in) {
        in.read(buffer.data(), buffer.size());
        if (in.gcount() > 0 &&
            EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1)
            throw PackError(path.string() + ": MD5 failed");
    }
    if (in.bad()) throw PackError(path.string() + ": read failed while hashing");
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1)
        throw PackError(path.string() + ": MD5 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string FormatResourceList(const std::vector<ResourceEntry>& entries, std::int64_t version) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        text += e.path + "|" + e.md5 + "|" + std::to_string(e.size);
        if (i == 0) text += "|" + std::to_string(version);
        text += "\n";
    }
    return text;
}

void WriteFileAtomically(const fs::path& path, std::string_view content) {
    const fs::path temp = fs::path(path).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) throw PackError(temp.string() + ": cannot be written");
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp);
        throw PackError(path.string() + ": cannot be written (" + ec.message() + ")");
    }
}

}  // namespace hollin::tools
