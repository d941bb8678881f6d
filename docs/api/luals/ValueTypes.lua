---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

---@class Vector2
---@field x number
---@field y number
Vector2 = {}

function Vector2.Clone(...) end

function Vector2.Distance(...) end

function Vector2.Dot(...) end

function Vector2.Lerp(...) end

function Vector2.Magnitude(...) end

---@return Vector2
function Vector2.New(...) end

function Vector2.Normalize(...) end

function Vector2.Scale(...) end

function Vector2.Set(...) end

function Vector2.SqrMagnitude(...) end

---@class Vector3
---@field x number
---@field y number
---@field z number
Vector3 = {}

function Vector3.Clone(...) end

function Vector3.Cross(...) end

function Vector3.Distance(...) end

function Vector3.Dot(...) end

function Vector3.Lerp(...) end

function Vector3.Magnitude(...) end

---@return Vector3
function Vector3.New(...) end

function Vector3.Normalize(...) end

function Vector3.Scale(...) end

function Vector3.Set(...) end

function Vector3.SqrMagnitude(...) end

---@class Color
---@field a number
---@field b number
---@field g number
---@field r number
Color = {}

function Color.Clone(...) end

function Color.Lerp(...) end

---@return Color
function Color.New(...) end

---@class Quaternion
---@field w number
---@field x number
---@field y number
---@field z number
Quaternion = {}

function Quaternion.Clone(...) end

function Quaternion.Dot(...) end

function Quaternion.Inverse(...) end

---@return Quaternion
function Quaternion.New(...) end

function Quaternion.Normalize(...) end

