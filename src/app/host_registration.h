#pragma once
// What the host's libraries give templates and scripts: their component types and the script faces
// of the subsystems that the script host cannot link. The player registers both at start; the tests
// that check templates against scripts register the same. Main thread only.

namespace hollin::app {

/// Every component type the host's libraries define, for templates, cloning and scripts.
void RegisterHostComponentTypes();

/// The script faces of the subsystems the script host cannot link, at their places in the
/// registration order (the catalog is read when a script state is made).
void RegisterScriptFaces();

}  // namespace hollin::app
