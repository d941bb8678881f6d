#pragma once
// Canvases, their raycasters and canvas groups.
//
// A canvas is the root of a UI tree drawn on the screen. A canvas with no canvas above it is a root
// canvas: each layout pass sizes its rectangle to the screen and places it so that its local space is
// screen pixels (origin at the bottom-left corner). A canvas inside another one is a nested canvas:
// it is laid out like any rectangle and draws with its parent canvas, unless it overrides sorting, in
// which case it and everything in it draw at its own sorting layer and order. Canvases of one sorting
// layer draw lowest order first; equal keys draw in scene order. A disabled canvas draws nothing and
// receives no pointer input.
//
// Pointer input reaches the graphics of a canvas only while the canvas's object carries an enabled
// GraphicRaycaster; a nested canvas needs its own.
//
// Canvas groups fade and switch a subtree: the alpha of every group from an object up to the first
// group that ignores its parents multiplies into what is drawn; any of those groups with
// interactable off makes the selectables below it non-interactable, and any with blocksRaycasts off
// makes the graphics below it invisible to pointer input. Main thread only.

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  public:
    std::string TypeName() const override { return "Canvas"; }

    /// Every canvas is laid out and drawn in screen space; the other modes are kept as data only.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    /// Clamped to 16-bit signed when read.
    int sortingOrder = 0;

    void SetSortingOrder(int order);
    /// The id of sortingLayerName ("Default" for an unknown name).
    int sortingLayerID() const;
    void SetSortingLayerID(int id);

    /// No enabled canvas above this one.
    bool isRootCanvas() const;
    /// The nearest enabled canvas above this one, or null.
    Canvas* parentCanvas() const;
    Canvas* rootCanvas();
    /// The canvas whose layer and order this one draws at: itself when root or overriding, else its
    /// parent's.
    const Canvas& sortingCanvas() const;
    /// The order as drawn: the sorting canvas's clamped order.
    int renderOrder() const;

    /// Lays out every canvas now (the frame hook does so at the start of every frame).
    static void ForceUpdateCanvases();

    /// Listeners told once a frame just before the canvases are laid out for it, so that what they
    /// change is laid out and drawn in the same frame.
    static int AddWillRenderListener(std::function<void()> listener);
    static void RemoveWillRenderListener(int id);
    /// Tells them (the UI's frame step).
    static void TellWillRender();
    static void ClearWillRenderListeners();
};

/// Lets pointer input reach the graphics of its canvas.
class GraphicRaycaster : public Component {
  public:
    std::string TypeName() const override { return "GraphicRaycaster"; }
    /// Kept as data; rotated graphics are hit-tested by their screen bounds.
    bool ignoreReversedGraphics = true;
};

class CanvasGroup : public Component {
  public:
    std::string TypeName() const override { return "CanvasGroup"; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// The nearest enabled canvas on `o` or above it, or null.
Canvas* FindCanvas(const SceneObject& o);
/// The product of the group alphas over `o` (clamped to 0..1 each).
float GroupAlpha(const SceneObject& o);
/// False when a group over `o` has interactable off.
bool GroupsAllowInteraction(const SceneObject& o);
/// False when a group over `o` has blocksRaycasts off.
bool GroupsAllowRaycasts(const SceneObject& o);

/// The parent scene object, or null.
SceneObject* ParentObject(const SceneObject& o);

}  // namespace hollin::engine::ui
