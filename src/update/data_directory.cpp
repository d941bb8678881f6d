#include "update/data_directory.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/base/log.h"
#include "engine/bundles/bundle_format.h"
#include "engine/bundles/resource_list.h"

namespace hollin::update {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

/// Opens a file to write, replacing a symbolic link at `path` (removed as a link) instead of
/// following it. The file descriptor, or -1 with errno set.
int OpenForWriteNoFollow(const fs::path& path, int flags, mode_t mode) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == ELOOP) {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(path.c_str()) == 0)
            fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        else
            errno = ELOOP;
    }
    return fd;
}

// An open file descriptor, closed on every path out.
class Fd {
  public:
    Fd(const fs::path& path, int flags, mode_t mode = 0644)
        : fd_((flags & O_ACCMODE) == O_RDONLY ? ::open(path.c_str(), flags | O_CLOEXEC, mode)
                                              : OpenForWriteNoFollow(path, flags, mode)) {
        if (fd_ < 0) Fail("cannot open", path, errno);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    /// Closes and reports a failed close (a late write error).
    void Close(const fs::path& path) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail("cannot close", path, errno);
    }

  private:
    int fd_;
};

void WriteAll(const Fd& fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
    std::size_t done = 0;
    // One write may take only part of the data: if 4096 of 10000 bytes go out, the next round
    // starts at offset 4096 with 5904 left. An interrupted call leaves done unchanged and is
    // repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void SyncDirectoryOf(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Fd fd(dir, O_RDONLY | O_DIRECTORY);
    // EINVAL means that this kind of descriptor cannot be flushed, which is tolerated; other
    // errors are thrown.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) Fail("cannot flush", dir, errno);
}

fs::path TemporaryBeside(const fs::path& target) {
    fs::path temp = target;
    // Appends to the name without a separator, giving "files.txt.tmp" in the same folder, because
    // a rename cannot cross file systems.
    temp += ".tmp";
    return temp;
}

// Flushes the temporary file, renames it over the target and flushes the directory entry.
void Commit(Fd& fd, const fs::path& temp, const fs::path& target) {
    // Must precede the rename; otherwise a crash could leave the new name pointing at data that
    // never reached the disk.
    if (::fsync(fd.get()) != 0) Fail("cannot flush", temp, errno);
    fd.Close(temp);
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp);
        throw fs::filesystem_error("cannot replace", temp, target, ec);
    }
    SyncDirectoryOf(target);
}

/// Copies every byte of `in` (`size` of them) to `out` inside the kernel.
void CopyContents(const Fd& in, const Fd& out, std::uint64_t size, const fs::path& source) {
    std::uint64_t done = 0;
    while (done < size) {
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, 1 << 30));
        const ssize_t n = ::sendfile(out.get(), in.get(), nullptr, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot copy", source, errno);
        }
        if (n == 0) Fail("cannot copy (the file got shorter)", source, EIO);
        done += static_cast<std::uint64_t>(n);
    }
}

}  // namespace

void CopyFileOver(const fs::path& source, const fs::path& target) {
    // Non-blocking opens: a FIFO in either place is refused below instead of waiting for a peer.
    Fd in(source, O_RDONLY | O_NONBLOCK);
    struct stat from;
    if (::fstat(in.get(), &from) != 0) Fail("cannot read", source, errno);
    if (!S_ISREG(from.st_mode)) Fail("cannot copy: not a regular file", source, EINVAL);
    const mode_t mode = from.st_mode & 07777;
    // Not truncated on opening: the target might be the source itself, which must not be emptied.
    Fd out(target, O_WRONLY | O_CREAT | O_NONBLOCK, mode);
    struct stat to;
    if (::fstat(out.get(), &to) != 0) Fail("cannot read", target, errno);
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino)
        Fail("cannot copy a file onto itself", target, EEXIST);
    if (!S_ISREG(to.st_mode)) Fail("cannot copy: not a regular file", target, EINVAL);
    if (to.st_size != 0 && ::ftruncate(out.get(), 0) != 0) Fail("cannot truncate", target, errno);
    // The source's permissions exactly, whatever the umask or an older target had.
    if ((to.st_mode & 07777) != mode && ::fchmod(out.get(), mode) != 0)
        Fail("cannot set permissions", target, errno);
    CopyContents(in, out, static_cast<std::uint64_t>(from.st_size), source);
    out.Close(target);
}

void CopyFileAtomically(const fs::path& source, const fs::path& target) {
    const fs::path temp = TemporaryBeside(target);
    CopyFileOver(source, temp);
    Fd fd(temp, O_WRONLY);
    Commit(fd, temp, target);
}

void WriteWholeFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
    // The old content is gone once this open succeeds, so a later failure leaves a short or empty
    // file.
    Fd fd(target, O_WRONLY | O_CREAT | O_TRUNC);
    WriteAll(fd, bytes, target);
    fd.Close(target);
}

std::string ReadWholeFile(const fs::path& path) {
    Fd fd(path, O_RDONLY);
    std::string text;
    char buffer[8192];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

namespace {
/// `path` without a final "/", so that it names the entry itself (a link) and not what it points to.
fs::path EntryPath(const fs::path& path) {
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

/// The folders from `data_dir` down to `path`, each a path, the outermost first; throws
/// std::invalid_argument when `path` is not inside `data_dir`.
std::vector<fs::path> FoldersBetween(const std::string& data_dir, const fs::path& path) {
    const fs::path root = EntryPath(data_dir);
    const fs::path relative = EntryPath(path).lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        throw std::invalid_argument(path.string() + " is not inside " + root.string());
    std::vector<fs::path> folders;
    fs::path at = root;
    for (const fs::path& part : relative) {
        if (part == ".") continue;
        at /= part;
        folders.push_back(at);
    }
    return folders;
}
}  // namespace

bool OwnDataDirectory(const std::string& data_dir) {
    const fs::path entry = EntryPath(data_dir);
    std::error_code ec;
    const bool link = fs::is_symlink(fs::symlink_status(entry, ec));
    if (link) fs::remove(entry);
    fs::create_directories(entry);
    return link;
}

void MakeFoldersInside(const std::string& data_dir, const fs::path& folder, std::vector<fs::path>* made) {
    if (EntryPath(folder) == EntryPath(data_dir)) return;
    for (const fs::path& at : FoldersBetween(data_dir, folder)) {
        struct stat st;
        if (::lstat(at.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            if (!S_ISLNK(st.st_mode)) Fail("cannot make a folder where a file is", at, ENOTDIR);
            if (::unlink(at.c_str()) != 0) Fail("cannot remove the link", at, errno);
        } else if (errno != ENOENT) {
            Fail("cannot read", at, errno);
        }
        if (::mkdir(at.c_str(), 0755) == 0) {
            if (made) made->push_back(at);
        } else if (errno != EEXIST) {
            Fail("cannot make the folder", at, errno);
        }
    }
}

bool PassesThroughLink(const std::string& data_dir, const fs::path& path) {
    const std::vector<fs::path> folders = FoldersBetween(data_dir, path);
    for (std::size_t i = 0; i + 1 < folders.size(); ++i) {
        struct stat st;
        if (::lstat(folders[i].c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
    }
    return false;
}

bool RemoveInside(const std::string& data_dir, const fs::path& path) {
    const fs::path entry = EntryPath(path);
    if (entry != EntryPath(data_dir) && PassesThroughLink(data_dir, entry)) return false;
    // Without a final "/" the entry itself is looked at, so a link is removed as a link; below it
    // the standard removal looks at each entry without following it.
    return fs::remove_all(entry) > 0;
}

bool IsSafeListedPath(std::string_view path) {
    return engine::IsSafeEntryName(path);
}

bool IsReservedDataPath(std::string_view path) {
    // The folder names end in a slash: "_temp/a" matches by prefix and "_temp" by the shortened
    // comparison, while "_temperature" matches neither.
    const auto in_folder = [&](std::string_view folder) {
        return path.starts_with(folder) || path == folder.substr(0, folder.size() - 1);
    };
    return in_folder(kStagingFolder) || in_folder(kUpdateFolder) ||
           (path.find('/') == std::string_view::npos &&
            (path.starts_with(engine::kResourceListName) || path.starts_with("unity_version")));
}

bool IsUsableListedPath(std::string_view path) {
    // Both tests are needed: "./_temp/a" does not start with a reserved folder name and is refused
    // only for its "." segment.
    return IsSafeListedPath(path) && !IsReservedDataPath(path);
}

bool AcceptListedPath(std::string_view path, std::string_view list) {
    if (IsUsableListedPath(path)) return true;
    engine::Log::Error(
        std::string(list) +
        " names a path outside the resources of the data directory, refused: " + std::string(path));
    return false;
}

std::optional<std::string> ReadInstalledList(const std::string& data_dir) {
    // The name is appended as it is, so data_dir must end with a slash.
    const fs::path list = data_dir + std::string(engine::kResourceListName);
    std::error_code ec;
    if (!fs::exists(list, ec)) return std::nullopt;
    const std::size_t limit = engine::ResourceListLimits::max_bytes.Get();
    // Checked before reading, so an oversized list is never loaded into memory; a file of exactly
    // the limit is accepted.
    if (fs::file_size(list) > limit)
        throw engine::ResourceListError("the installed " + std::string(engine::kResourceListName) +
                                        " is larger than the limit of " + std::to_string(limit) + " bytes");
    return ReadWholeFile(list);
}

}  // namespace hollin::update
