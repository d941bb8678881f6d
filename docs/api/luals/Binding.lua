---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Binding = {}

---@class Binding.Debugger
---@field useLog boolean (on the class)
Binding.Debugger = {}

---@param ... any
---@return any ...
function Binding.Debugger.Log(...) end

---@param ... any
---@return any ...
function Binding.Debugger.LogWarning(...) end

---@param ... any
---@return any ...
function Binding.Debugger.LogError(...) end

---@return string[]
function Binding.Debugger.RegisteredClasses() end

---@return string[]
function Binding.Debugger.PreloadNames() end

