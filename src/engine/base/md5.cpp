#include "engine/base/md5.h"

// OpenSSL's own MD5 functions, not the EVP interface: EVP's first use sets up the library's providers
// and reads its configuration (about a millisecond, paid by every start through the device id), and
// each EVP digest allocates a context the plain one keeps inline. The digest code is the same.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace hollin::engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

struct Md5Stream::Context {
    MD5_CTX ctx;
    Context() { Start(); }
    void Start() {
        if (MD5_Init(&ctx) != 1) throw std::runtime_error("cannot start an MD5 digest");
    }
};

Md5Stream::Md5Stream() : context_(std::make_unique<Context>()) {}
Md5Stream::~Md5Stream() = default;
Md5Stream::Md5Stream(Md5Stream&&) noexcept = default;
Md5Stream& Md5Stream::operator=(Md5Stream&&) noexcept = default;

void Md5Stream::Update(const void* data, std::size_t size) {
    if (MD5_Update(&context_->ctx, data, size) != 1) throw std::runtime_error("MD5 digest update failed");
}

std::string Md5Stream::FinishHex() {
    std::array<unsigned char, MD5_DIGEST_LENGTH> digest{};
    if (MD5_Final(digest.data(), &context_->ctx) != 1) throw std::runtime_error("MD5 digest failed");
    context_->Start();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (const unsigned char byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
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
