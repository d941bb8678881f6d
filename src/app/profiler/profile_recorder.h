#pragma once
// What `hollin run --profile FILE` records and writes.
//
// While it lives it records every frame's phases (engine/base/frame_phases.h) and samples the scripts
// (binding/script_profiler.h). Finish writes:
//   FILE                the script time by call stack as folded stacks, one line a stack, the frames
//                       outermost first and joined by ';', then a space and the microseconds of script
//                       time sampled in it (what flame-graph tools read);
//   FILE.frames.csv     one line a frame: its number, its time and each phase's in milliseconds, and
//                       the script function that took most of its sampled time;
//   FILE.summary.txt    the summary: the run's time by phase, the script functions by their own time,
//                       and the slowest frames with what they spent it on. It is printed on standard
//                       error too (the player's messages, app/log_output.h).
// The frames file is written as the run goes (it is opened at once, so a path that cannot be written
// fails before the game starts); the stacks and the summary at the end. Everything it keeps is
// bounded: at most kMaxStacks distinct stacks (the rest count as "(other stacks)") and the
// kSlowestFrames slowest frames.
//
// Main thread only.

#include <cstddef>
#include <filesystem>
#include <memory>

namespace hollin::app {

class ProfileRecorder {
  public:
    static constexpr std::size_t kMaxStacks = 200000;
    static constexpr std::size_t kSlowestFrames = 10;
    static constexpr std::size_t kTopFunctions = 15;

    /// Starts recording. Throws std::runtime_error when the frames file cannot be created.
    explicit ProfileRecorder(std::filesystem::path file);
    ~ProfileRecorder();
    ProfileRecorder(const ProfileRecorder&) = delete;
    ProfileRecorder& operator=(const ProfileRecorder&) = delete;

    /// Stops recording and writes the stacks and the summary. Returns false (with the reason on
    /// standard error) when a file could not be written.
    bool Finish();

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hollin::app
