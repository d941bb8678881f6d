---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.EventSystems = {}

---@class Engine.EventSystems.EventSystem
---@field currentSelectedGameObject Engine.SceneObject read-only (on the class)
---@field pixelDragThreshold number (on the class)
Engine.EventSystems.EventSystem = {}

---@param p1 Engine.SceneObject
function Engine.EventSystems.EventSystem.SetSelectedGameObject(p1) end

---@param p1? integer
---@return boolean
function Engine.EventSystems.EventSystem.IsPointerOverGameObject(p1) end

---@param p1 Vector2
---@return Engine.SceneObject
function Engine.EventSystems.EventSystem.RaycastTarget(p1) end

