#include "engine/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace hollin::engine {

namespace {

[[noreturn]] void ThrowIo(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

/// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now and reports the result.
    int Close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // Not reset with a run: a temporary name is never used twice in one process.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));

    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) ThrowIo("cannot write", path, errno);
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd.get(), old.st_mode & 07777);
    auto fail = [&](int error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        ThrowIo("cannot write", path, error);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0) fail(errno);
    if (fd.Close() != 0) fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno);

    // Make the rename itself durable; a folder that cannot be opened or synced leaves the new file in
    // place all the same, so this is best effort.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace hollin::engine
