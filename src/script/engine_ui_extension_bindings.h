#pragma once
// The script faces of the UI toolkit's gradient effect and shapes, registered into the module that
// the registration pass has open ("Engine.UI") as its sub-module Extensions, in this order:
//   GradientDirection  Vertical, Horizontal, DiagonalDown, DiagonalUp
//   GradientMode       Local, Global
//   Gradient           vertex1, vertex2, direction, mode, overwriteAllColor
//   UIPrimitive        the base of the shapes (a Graphic): sprite
//   UICircle           fillPercent, fill, thickness, segments
//   UILine             points (a list of Vector2), lineThickness, relativeSize, lineList
// They are added to objects by type name like any component (`obj:AddComponent("UICircle")`).
// Setters refuse numbers that are not finite and enumeration values outside their enumeration, and
// store other numbers clamped to what is drawn (fillPercent 0..100, thickness and lineThickness from
// 0, segments 3..360); a list of more than 65,536 points is refused. Main thread only; this header
// does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterEngineUiExtensionBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
