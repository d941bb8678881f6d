#include "platform/fatal_signals.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/base/time.h"

namespace hollin::platform {

namespace {

struct SignalInfo {
    int number;
    const char* name;
    const char* meaning;
    bool has_address;  // a fault at an address, which si_addr names
};

constexpr SignalInfo kSignals[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault", true},
    {SIGABRT, "SIGABRT", "abort", false},
    {SIGBUS, "SIGBUS", "bus error", true},
    {SIGFPE, "SIGFPE", "arithmetic error", true},
    {SIGILL, "SIGILL", "illegal instruction", true},
};
constexpr int kSignalCount = static_cast<int>(sizeof kSignals / sizeof kSignals[0]);
constexpr int kMaxFrames = 64;
// Larger than SIGSTKSZ: a sanitizer's handler that the signal goes on to may run on it too.
constexpr size_t kAltStackSize = 256 * 1024;

// Everything the handler touches, prepared by Install. Constant-initialised, so it exists before any
// signal can arrive; so it is no ProcessLocal. What a reset must undo is the installation (below).
struct State {
    char path[PATH_MAX] = {};
    char prefix[256] = {};  // {"kind":"host","app_id":"...",
    size_t prefix_len = 0;
    int pipe_read = -1, pipe_write = -1;
    // In the order of kSignals, so that one index selects both a signal and its former action.
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previous_terminate = nullptr;
    std::unique_ptr<char[]> alt_stack;
    char terminate_note[1024] = {};
    volatile sig_atomic_t has_terminate_note = 0;
    int handling = 0;  // set by the first thread to report
    // The line and trace buffers take 112 KiB together and are kept here to spare the stack the
    // handler runs on.
    char line[64 * 1024] = {};
    char trace[48 * 1024] = {};
};
State g;

/// Whether the handlers are installed, and by whom: per run, since a reset of the process state
/// uninstalls them.
struct Installation {
    bool installed = false;
    const void* owner = nullptr;
};
Installation& CurrentInstallation() {
    static engine::ProcessLocal<Installation> installation{engine::ProcessState::Stage::Host,
                                                           [](Installation&) { FatalSignals::Uninstall(); }};
    return *installation;
}

/// Appends into a fixed buffer without allocating; stops short of `limit` rather than overflow.
struct Out {
    char* buf;
    size_t cap;
    size_t len = 0;

    void Put(const char* s, size_t n) {
        // Each write is cut to the space left, so `len` never passes `cap` and the unsigned
        // subtraction cannot wrap.
        if (n > cap - len) n = cap - len;
        std::memcpy(buf + len, s, n);
        len += n;
    }
    void Str(const char* s) { Put(s, std::strlen(s)); }
    void Num(long long v) {
        char digits[24];
        int n = 0;
        const bool negative = v < 0;
        // Negating as unsigned also covers the smallest long long, whose magnitude does not fit
        // the signed type.
        unsigned long long a =
            negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            digits[n++] = static_cast<char>('0' + a % 10);
            a /= 10;
        } while (a);
        if (negative) digits[n++] = '-';
        while (n) Put(&digits[--n], 1);
    }
    void Padded(long long v, int width) {
        // Adds a zero for each power of ten above v: 42 at width 4 is below 100 and 1000 and gives
        // 0042. A negative v would get its zeros before the sign.
        for (long long p = 10; width > 1; --width, p *= 10)
            if (v < p) Put("0", 1);
        Num(v);
    }
    void Hex(std::uintptr_t v) {
        Str("0x");
        char digits[2 * sizeof v];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        while (n) Put(&digits[--n], 1);
    }
    /// A JSON string of `n` bytes of `s`; control characters escaped, bytes outside ASCII as '?' (so the line
    /// stays valid UTF-8 whatever the symbols hold). Stops early to leave `reserve` bytes free.
    void JsonString(const char* s, size_t n, size_t reserve) {
        Put("\"", 1);
        for (size_t i = 0; i < n && len + 7 + reserve < cap; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '"' || c == '\\') {
                const char esc[2] = {'\\', static_cast<char>(c)};
                Put(esc, 2);
            } else if (c == '\n') {
                Put("\\n", 2);
            } else if (c == '\t') {
                Put("\\t", 2);
            } else if (c < 0x20) {
                const char esc[6] = {
                    '\\', 'u', '0', '0', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]};
                Put(esc, 6);
            } else if (c >= 0x80) {
                Put("?", 1);
            } else {
                Put(reinterpret_cast<const char*>(&c), 1);
            }
        }
        Put("\"", 1);
    }
};

/// "YYYY-MM-DDTHH:MM:SSZ" of the current time, from arithmetic alone (gmtime may take a lock).
void PutUtcNow(Out& o) {
    const long long t = static_cast<long long>(std::time(nullptr));
    const long long secs = t % 86400;
    // Shifts the day count to start at 1 March of year 0, which puts the leap day at the end of a
    // year. An era is 400 years, or 146097 days.
    long long z = t / 86400 + 719468;
    const long long era = z / 146097;
    const long long doe = z - era * 146097;
    // The corrections take out the leap days, so that the division by 365 gives the year within
    // the era, 0 to 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and five of them from there have 153 days. Day 306 gives mp =
    // 1532 / 153 = 10 and day = 306 - 306 + 1 = 1, which is 1 January; the year then goes up by
    // one.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    o.Str("\"");
    o.Padded(year, 4);
    o.Str("-");
    o.Padded(month, 2);
    o.Str("-");
    o.Padded(day, 2);
    o.Str("T");
    o.Padded(secs / 3600, 2);
    o.Str(":");
    o.Padded(secs / 60 % 60, 2);
    o.Str(":");
    o.Padded(secs % 60, 2);
    o.Str("Z\"");
}

/// The stack of the failing thread, symbolised through the pipe into g.trace. Returns its length.
size_t CollectTrace() {
    void* frames[kMaxFrames];
    // The symbols go through a pipe because backtrace_symbols_fd writes to a descriptor without
    // calling malloc, which may be unusable at the moment of the signal.
    const int n = backtrace(frames, kMaxFrames);
    char drain[256];
    // Throws away anything left in the pipe. The read end does not block, so an empty pipe ends
    // the loop with an error instead of a wait.
    while (read(g.pipe_read, drain, sizeof drain) > 0) {
    }
    // The write end does not block: a stack that does not fit in the pipe is cut short.
    backtrace_symbols_fd(frames, n, g.pipe_write);
    size_t len = 0;
    while (len < sizeof g.trace) {
        const ssize_t got = read(g.pipe_read, g.trace + len, sizeof g.trace - len);
        if (got <= 0) break;
        len += static_cast<size_t>(got);
    }
    return len;
}

void WriteReport(const SignalInfo& s, const siginfo_t* info) {
    Out o{g.line, sizeof g.line};
    o.Put(g.prefix, g.prefix_len);
    o.Str("\"signal\":\"");
    o.Str(s.name);
    o.Str("\",\"signal_number\":");
    o.Num(s.number);
    o.Str(",\"frame\":");
    o.Num(static_cast<long long>(engine::Time::frameCount()));
    o.Str(",\"pid\":");
    o.Num(static_cast<long long>(getpid()));
    o.Str(",\"thread_id\":");
    o.Num(static_cast<long long>(syscall(SYS_gettid)));

    char message_buf[1536];
    Out message{message_buf, sizeof message_buf};
    message.Str("fatal signal ");
    message.Str(s.name);
    message.Str(" (");
    message.Str(s.meaning);
    message.Str(")");
    // A positive si_code means that the kernel raised the signal for a fault; for one sent by kill
    // or raise, si_addr names no address.
    if (s.has_address && info && info->si_code > 0) {
        message.Str(" at address ");
        message.Hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    if (g.has_terminate_note) {
        message.Str("; ");
        message.Str(g.terminate_note);
    }
    o.Str(",\"message\":");
    o.JsonString(message.buf, message.len, 64);
    o.Str(",\"traceback\":");
    // The rest of the line takes 32 bytes: 8 for the time key, 22 for the quoted time and 2 for
    // the end. Reserving 48 therefore keeps the JSON complete even when the trace is cut.
    o.JsonString(g.trace, CollectTrace(), 48);
    o.Str(",\"time\":");
    PutUtcNow(o);
    o.Str("}\n");

    const int fd = open(g.path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t done = 0; done < o.len;) {
        // A write may take only part of the line, so the loop goes on from `done`; an interrupted
        // one is tried again and other errors give up.
        const ssize_t wrote = write(fd, o.buf + done, o.len - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    close(fd);
}

void OnFatalSignal(int number, siginfo_t* info, void*) {
    int slot = 0;
    while (slot < kSignalCount && kSignals[slot].number != number) ++slot;
    if (slot == kSignalCount) return;
    // Lets one thread through. If another thread fails too, or the report itself raises a
    // different fatal signal, the report is skipped and the signal goes straight on.
    if (__atomic_exchange_n(&g.handling, 1, __ATOMIC_SEQ_CST) == 0) WriteReport(kSignals[slot], info);
    // On to the handler that was there before (or the default action, never "ignore" for these).
    struct sigaction previous = g.previous[slot];
    // With SA_SIGINFO the action is held in sa_sigaction, so the flag is tested before sa_handler
    // is compared.
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
    // Has to happen before the handler returns. The signal is blocked meanwhile, so one raised
    // below stays pending and meets the former action on return.
    sigaction(number, &previous, nullptr);
    // A signal that was sent (kill, raise, abort) is sent again; a fault recurs when the instruction runs
    // again.
    if (!info || info->si_code <= 0) raise(number);
}

// Runs as ordinary code, so it may still allocate strings. The abort that follows raises SIGABRT,
// and OnFatalSignal adds the note to its message.
[[noreturn]] void OnTerminate() {
    std::string note = "std::terminate was called without an active exception";
    if (std::exception_ptr current = std::current_exception()) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        std::string type_name = type ? type->name() : "?";
        int status = 0;
        if (char* demangled = abi::__cxa_demangle(type_name.c_str(), nullptr, nullptr, &status)) {
            type_name = demangled;
            std::free(demangled);
        }
        try {
            // Rethrowing gives access to the exception's text; one not derived from std::exception
            // is noted by its type alone.
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            note = "uncaught exception: " + type_name + ": " + e.what();
        } catch (...) {
            note = "uncaught exception: " + type_name;
        }
    }
    std::snprintf(g.terminate_note, sizeof g.terminate_note, "%s", note.c_str());
    // Set only once the text is complete, so that the handler does not read a half-written note.
    g.has_terminate_note = 1;
    if (g.previous_terminate) g.previous_terminate();
    std::abort();
}

}  // namespace

bool FatalSignals::Install(const std::filesystem::path& report_file, std::string_view app_id,
                           const void* owner) {
    Uninstall();
    std::error_code ec;
    const std::string path = report_file.string();
    if (path.size() >= sizeof g.path || !std::filesystem::is_directory(report_file.parent_path(), ec)) {
        engine::Log::Warning(
            fmt::format("crash reporter: cannot report fatal signals to {}: no such folder", path));
        return false;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        engine::Log::Warning(
            fmt::format("crash reporter: cannot report fatal signals: {}", std::strerror(errno)));
        return false;
    }
    g.pipe_read = fds[0];
    g.pipe_write = fds[1];
    std::snprintf(g.path, sizeof g.path, "%s", path.c_str());
    const std::string prefix = fmt::format(R"({{"kind":"host","app_id":"{}",)", app_id.substr(0, 64));
    std::snprintf(g.prefix, sizeof g.prefix, "%s", prefix.c_str());
    g.prefix_len = std::strlen(g.prefix);
    g.has_terminate_note = 0;
    g.handling = 0;

    // The unwinder loads on its first use; that must not happen inside the handler.
    void* warm[2];
    backtrace(warm, 2);

    // Room to run when the installing thread's stack has overflowed, unless a stack is set already.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        g.alt_stack = std::make_unique<char[]>(kAltStackSize);
        stack_t mine{};
        mine.ss_sp = g.alt_stack.get();
        mine.ss_size = kAltStackSize;
        if (sigaltstack(&mine, nullptr) != 0) g.alt_stack.reset();
    }

    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i].number, &action, &g.previous[i]);
    }
    g.previous_terminate = std::set_terminate(OnTerminate);
    CurrentInstallation() = {true, owner};
    return true;
}

void FatalSignals::Uninstall(const void* owner) {
    if (!CurrentInstallation().installed || (owner && owner != CurrentInstallation().owner)) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i].number, &g.previous[i], nullptr);
    std::set_terminate(g.previous_terminate);
    if (g.alt_stack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        g.alt_stack.reset();
    }
    close(g.pipe_read);
    close(g.pipe_write);
    g.pipe_read = g.pipe_write = -1;
    CurrentInstallation() = {};
}

bool FatalSignals::Installed() {
    return CurrentInstallation().installed;
}

}  // namespace hollin::platform
