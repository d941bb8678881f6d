/*
 * Makes the process fail in a chosen way at a chosen frame. ParseCrashTest checks the argument,
 * and CrashTest then takes one of two routes: "throw" shortens the loop through Limit and raises
 * its exception in AfterLoop, while the other kinds install a frame hook that calls FailNow. Limit
 * therefore has to run before the loop and AfterLoop after it.
 */
#include "app/crash_test.h"

#include <signal.h>
#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/base/frame_argument.h"
#include "engine/base/time.h"

namespace hollin::app {

namespace {

constexpr std::array<std::string_view, 7> kKinds = {"throw", "segv", "abort",    "bus",
                                                    "fpe",   "ill",  "terminate"};

[[noreturn]] void FailNow(std::string_view kind) {
    if (kind == "segv") {
        // A page that exists but may not be touched: the store faults for real, at that address.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // volatile keeps the compiler from dropping the store. If no page could be mapped, the
        // raise below still delivers the signal.
        if (page != MAP_FAILED) *static_cast<volatile int*>(page) = 1;
        raise(SIGSEGV);
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "bus") {
        raise(SIGBUS);
    } else if (kind == "fpe") {
        raise(SIGFPE);
    } else if (kind == "ill") {
        raise(SIGILL);
    } else if (kind == "terminate") {
        std::thread([] { throw std::runtime_error("crash test: nobody catches this on the worker"); }).join();
    }
    std::abort();  // a signal that did not end the process
}

}  // namespace

const char* CrashTestKinds() {
    return "throw, segv, abort, bus, fpe, ill, terminate";
}

// kind and frame are written only on success.
bool ParseCrashTest(const std::string& argument, std::string& kind, long long& frame) {
    const auto parsed = engine::ParseFrameArgument(argument);
    if (!parsed) return false;
    bool known = false;
    for (std::string_view name : kKinds) known = known || name == parsed->text;
    if (!known) return false;
    kind = std::string(parsed->text);
    frame = parsed->frame;
    return true;
}

CrashTest::CrashTest(std::string kind, long long frame) : kind_(std::move(kind)), frame_(frame) {
    if (kind_.empty() || kind_ == "throw") return;
    // The hook captures this, so the object must stay in place and the destructor has to remove
    // the hook.
    hook_ = engine::FrameHooks::Add(
        [this] {
            if (engine::Time::frameCount() == frame_) FailNow(kind_);
        },
        "crash test");
}

CrashTest::~CrashTest() {
    if (hook_) engine::FrameHooks::Remove(hook_);
}

// For frame 5 a limit of 100 becomes 5, while a limit of 3 stays; AfterLoop then finds count 3 and
// does not throw.
void CrashTest::Limit(engine::LoopOptions& loop) const {
    if (kind_ == "throw" && (!loop.max_frames || *loop.max_frames > frame_)) loop.max_frames = frame_;
}

void CrashTest::AfterLoop() const {
    if (kind_ == "throw" && engine::Time::frameCount() == frame_)
        throw std::logic_error(fmt::format("crash test: an exception out of frame {}", frame_));
}

}  // namespace hollin::app
