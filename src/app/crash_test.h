#pragma once
// Host errors on purpose, for the crash reporter's tests (the player's hidden --crash-test KIND@FRAME).
// The kinds:
//   throw      an exception escapes the frame loop in frame FRAME
//   segv       a write to a page that may not be written: a real segmentation fault
//   abort      std::abort()
//   bus, fpe, ill  the signal raised
//   terminate  an exception thrown on a thread that does not catch it (std::terminate, then SIGABRT)
// The signal kinds fail at the start of the frame, inside a frame hook.

#include <string>

#include "engine/frame_loop.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::app {

/// The kinds, for messages: "throw, segv, abort, bus, fpe, ill, terminate".
const char* CrashTestKinds();
/// Parses KIND@FRAME; false for an unknown kind or a frame that is not a number from 1 up.
bool ParseCrashTest(const std::string& argument, std::string& kind, long long& frame);

class CrashTest {
  public:
    /// Does nothing for an empty kind.
    CrashTest(std::string kind, long long frame);
    ~CrashTest();
    CrashTest(const CrashTest&) = delete;
    CrashTest& operator=(const CrashTest&) = delete;

    /// For "throw": ends the loop after the crash frame.
    void Limit(engine::LoopOptions& loop) const;
    /// For "throw": throws once the loop ran the crash frame.
    void AfterLoop() const;

  private:
    std::string kind_;
    long long frame_;
    int hook_ = 0;
};

}  // namespace hollin::app
