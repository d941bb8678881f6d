---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.Events = {}

---@class Engine.Events.UIEvent: Engine.Object
Engine.Events.UIEvent = {}

---@param p1 function
function Engine.Events.UIEvent:AddListener(p1) end

---@param p1 function
---@return boolean
function Engine.Events.UIEvent:RemoveListener(p1) end

function Engine.Events.UIEvent:RemoveAllListeners() end

---@return integer
function Engine.Events.UIEvent:GetListenerCount() end

