---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

---@class ComponentMembers
local ComponentMembers = {}

---@return integer
function ComponentMembers:TweenTogglePause() end

---@return integer
function ComponentMembers:TweenSmoothRewind() end

---@param p1? boolean
---@return integer
function ComponentMembers:TweenRewind(p1) end

---@param p1? boolean
---@return integer
function ComponentMembers:TweenRestart(p1) end

---@return integer
function ComponentMembers:TweenPlayForward() end

---@return integer
function ComponentMembers:TweenPlayBackwards() end

---@return integer
function ComponentMembers:TweenPlay() end

---@return integer
function ComponentMembers:TweenPause() end

---@param p1 number
---@param p2? boolean
---@return integer
function ComponentMembers:TweenGoto(p1, p2) end

---@return integer
function ComponentMembers:TweenFlip() end

---@param p1? boolean
---@return integer
function ComponentMembers:TweenKill(p1) end

---@param p1? boolean
---@return integer
function ComponentMembers:TweenComplete(p1) end

