#include "engine/base/md5.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace hollin::engine {

namespace {

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> StartDigest() {
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("cannot start an MD5 digest");
    return ctx;
}

}  // namespace

struct Md5Stream::Context {
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx = StartDigest();
};

Md5Stream::Md5Stream() : context_(std::make_unique<Context>()) {}
Md5Stream::~Md5Stream() = default;
Md5Stream::Md5Stream(Md5Stream&&) noexcept = default;
Md5Stream& Md5Stream::operator=(Md5Stream&&) noexcept = default;

void Md5Stream::Update(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(context_->ctx.get(), data, size) != 1)
        throw std::runtime_error("MD5 digest update failed");
}

std::string Md5Stream::FinishHex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->ctx.get(), digest.data(), &length) != 1)
        throw std::runtime_error("MD5 digest failed");
    if (EVP_DigestInit_ex(context_->ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("cannot start an MD5 digest");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

std::string Md5Hex(std::string_view bytes) {
    Md5Stream md5;
    md5.Update(bytes.data(), bytes.size());
    return md5.FinishHex();
}

std::string Md5HexOfFile(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    Md5Stream md5;
    std::array<unsigned char, 64 * 1024> buffer;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (n > 0) md5.Update(buffer.data(), n);
        if (n < buffer.size()) {
            if (std::ferror(in.get()))
                throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
            break;
        }
    }
    return md5.FinishHex();
}

}  // namespace hollin::engine
