#include "engine/web/file_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

namespace hollin::engine::detail {

namespace {

constexpr std::string_view kScheme = "file://";
// The reads a file is taken in, for a download file (as curl writes them).
constexpr std::size_t kChunkBytes = 256 * 1024;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The local path a file:// URL names, percent-decoded; nullopt for what curl should judge.
std::optional<std::string> LocalPath(std::string_view url) {
    if (!url.starts_with(kScheme)) return std::nullopt;
    url.remove_prefix(kScheme.size());
    // Removes nine of the ten matched characters to keep the slash: "localhost/a/b" becomes
    // "/a/b".
    if (url.starts_with("localhost/")) url.remove_prefix(9);
    if (!url.starts_with('/') || url.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    std::string path;
    path.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        // Both digits must lie inside the URL: in "/a%4" the escape starts at index 2 and 2 + 2 is
        // not below 4, so it is refused. "%41" gives 4 * 16 + 1 = 65, an 'A'. A decoded NUL is
        // refused because it would cut the path short at c_str().
        const int hi = i + 2 < url.size() ? HexDigit(url[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(url[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;  // malformed, or a NUL
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return path;
}

/// Reads the file into the completion (or its download file).
void Serve(TransferOrder& order, Completion& c, const std::string& path) {
    // Drops bytes already read, so a failed completion carries no partial body.
    const auto fail = [&](std::string error) {
        c.result = WebResult::ConnectionError;
        c.error = std::move(error);
        c.body.clear();
    };
    const auto too_large = [&] {
        c.over_body_limit = true;
        fail("the response is larger than the limit of " + std::to_string(order.max_body_bytes) + " bytes");
    };
    const std::string cannot_open = "Couldn't read a file:// file: Couldn't open file " + path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(cannot_open);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // Checks the open descriptor rather than the path, so type and size belong to the very file
    // being read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(cannot_open);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > order.max_body_bytes) return too_large();
    std::optional<DownloadFile> file;
    if (!order.download_file.empty()) {
        file.emplace();
        if (!file->Open(order.download_file)) {
            // Trouble with the download file is a data processing error; trouble with the source
            // is a connection error.
            c.result = WebResult::DataProcessingError;
            c.error = file->error();
            return;
        }
    } else {
        c.body.resize(static_cast<std::size_t>(size));
    }
    std::vector<char> chunk(file ? kChunkBytes : 0);
    std::uint64_t done = 0;
    for (;;) {
        // In memory, reads go straight into the presized body and stop at the size first seen, so
        // growth is ignored. A download is read in chunks until end of file, which is why the
        // limit is checked again below.
        char* into = file ? chunk.data() : reinterpret_cast<char*>(c.body.data()) + done;
        const std::size_t room = file ? chunk.size() : static_cast<std::size_t>(size - done);
        if (!file && room == 0) break;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (file) file->Discard();
            return fail("Failed reading file " + path);
        }
        if (n == 0) break;
        done += static_cast<std::uint64_t>(n);
        if (done > order.max_body_bytes) {  // the file grew while it was read
            if (file) file->Discard();
            return too_large();
        }
        if (file && !file->Write(into, static_cast<std::size_t>(n))) {
            c.result = WebResult::DataProcessingError;
            c.error = file->error();
            file->Discard();
            return;
        }
    }
    // If 100 bytes were expected and 60 arrived, the body is cut to 60.
    if (!file) c.body.resize(static_cast<std::size_t>(done));  // a file that shrank meanwhile
    if (file) {
        c.download_md5 = file->Finish();
        // An empty digest means closing the file failed; Finish has already given up the
        // descriptor, so Discard only removes the file.
        if (c.download_md5.empty()) {
            c.result = WebResult::DataProcessingError;
            c.error = file->error();
            file->Discard();
            return;
        }
    }
    c.result = WebResult::Success;
}

}  // namespace

bool IsLocalFileGet(const TransferOrder& order) {
    return !order.post && LocalPath(order.url).has_value();
}

// The thread starts here and uses the mutex, queue and flag at once, so thread_ must stay the last
// member declared.
FileTransfers::FileTransfers(CompletionQueue& done) : done_(done), thread_([this] { Run(); }) {}

void FileTransfers::Submit(TransferOrder order) {
    {
        std::lock_guard lock(mu_);
        incoming_.push_back(std::move(order));
    }
    wake_.notify_one();
}

void FileTransfers::Stop() {
    // Not joinable after the first join, so the destructor may call Stop again.
    if (!thread_.joinable()) return;
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileTransfers::Run() {
    for (;;) {
        std::vector<TransferOrder> orders;
        bool stop = false;
        {
            std::unique_lock lock(mu_);
            wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
            // Takes the batch so that files are read without the lock and Submit never waits for
            // the disk.
            orders.swap(incoming_);
            stop = stop_;
        }
        for (TransferOrder& order : orders) {
            Completion c;
            c.request = std::move(order.request);
            c.in_flight = std::move(order.in_flight);
            if (stop) {
                // The result keeps its default, ConnectionError.
                c.error = kAborted;
            } else {
                Serve(order, c, *LocalPath(order.url));
            }
            // Each as soon as it is read: the main thread may be waiting for just this one.
            std::vector<Completion> one;
            one.push_back(std::move(c));
            done_.Push(std::move(one));
        }
        // Tested after the loop, so the last orders still get their completions before the thread
        // ends.
        if (stop) return;
    }
}

}  // namespace hollin::engine::detail
