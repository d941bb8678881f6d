#pragma once
// The verdict on a run's failures that did not stop the game (engine/base/run_failures.h): script
// errors that no caller received and content that did not load. Each kind that had any gets one
// summary line on standard error (how many, and the first: "hollin: 3 script errors during the run;
// the first: ...", "hollin: the run failed: 2 content errors (the first: ...)"), and such a run never
// ends with 0.

namespace hollin::app {

/// The run's exit status given the loop's `status`: unchanged without failures; 1 in place of 0
/// with them (a status that already says failure is kept).
int ApplyRunVerdict(int status);

}  // namespace hollin::app
