#pragma once
// What the player registers before it boots: the managers and the command of the start-up, the
// component types of every layer, and the script faces of the subsystems the script host cannot link.
// The API reference registers the same, so that it describes what a game's scripts see.

namespace hollin::app {

/// The managers attached at start-up, in their order, and the dispatch command.
void RegisterManagers();
/// The component types of the engine, the core, the platform, the skeletons, the views and the widgets.
void RegisterTypes();
/// The script faces of the subsystems the script host cannot link, at their places in the registration order.
void RegisterScriptFaces();

}  // namespace hollin::app
