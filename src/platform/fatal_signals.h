#pragma once
// Fatal signals as host errors: while installed, a SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL is written
// to the crash report file as one JSON line before the process dies of it:
//
//   {"kind":"host","app_id":...,"signal":"SIGSEGV","signal_number":11,"frame":N,"pid":...,"thread_id":...,
//    "message":"fatal signal SIGSEGV (segmentation fault) at address 0x...","traceback":"<backtrace>",
//    "time":"YYYY-MM-DDTHH:MM:SSZ"}
//
// "frame" is the frame the loop was in (0 before the first), "thread_id" the kernel id of the thread that
// failed, "traceback" its stack as backtrace_symbols_fd gives it. An exception that reaches std::terminate
// (one thrown on a thread that does not catch it, say) adds "uncaught exception: <type>: <what>" to the
// message of the SIGABRT that follows. The handler does only async-signal-safe work: everything it needs
// (the open file, a pipe for the backtrace, the line's start, an alternate stack for stack overflows on the
// installing thread) is prepared at installation. Afterwards the signal goes on to the handler that was
// installed before (the sanitizers', or the default action), so the process still ends the way it would
// have. Install and Uninstall run on the main thread.

#include <filesystem>
#include <string_view>

namespace hollin::platform {

class FatalSignals {
  public:
    /// Installs the handlers for `owner` (replacing an earlier owner's file and id). The file is opened, and
    /// made if needed, only when a signal arrives. Returns false, after a warning in the engine log, when
    /// its folder does not exist or the backtrace pipe cannot be made; nothing is installed then.
    static bool Install(const std::filesystem::path& report_file, std::string_view app_id, const void* owner);
    /// Restores the handlers found at installation, if `owner` (or anyone, for null) installed them.
    static void Uninstall(const void* owner = nullptr);
    static bool Installed();
};

}  // namespace hollin::platform
