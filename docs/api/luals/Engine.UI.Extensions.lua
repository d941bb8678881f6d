---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.UI.Extensions = {}

---@enum Engine.UI.Extensions.GradientDirection
Engine.UI.Extensions.GradientDirection = {
    Vertical = 0,
    Horizontal = 1,
    DiagonalDown = 2,
    DiagonalUp = 3,
}

---@enum Engine.UI.Extensions.GradientMode
Engine.UI.Extensions.GradientMode = {
    Local = 0,
    Global = 1,
}

---@class Engine.UI.Extensions.Gradient: Engine.Component, ComponentMembers
---@field vertex1 Color
---@field vertex2 Color
---@field direction Engine.UI.Extensions.GradientDirection
---@field mode Engine.UI.Extensions.GradientMode
---@field overwriteAllColor boolean
Engine.UI.Extensions.Gradient = {}

---@class Engine.UI.Extensions.UIPrimitive: Engine.UI.Graphic, ComponentMembers
---@field sprite Engine.Texture2D
Engine.UI.Extensions.UIPrimitive = {}

---@class Engine.UI.Extensions.UICircle: Engine.UI.Extensions.UIPrimitive, ComponentMembers
---@field fillPercent number
---@field fill boolean
---@field thickness number
---@field segments integer
Engine.UI.Extensions.UICircle = {}

---@enum Engine.UI.Extensions.LineCap
Engine.UI.Extensions.LineCap = {
    Butt = 0,
    Square = 1,
    Round = 2,
}

---@enum Engine.UI.Extensions.LineJoin
Engine.UI.Extensions.LineJoin = {
    Bevel = 0,
    Miter = 1,
    Round = 2,
}

---@class Engine.UI.Extensions.UILine: Engine.UI.Extensions.UIPrimitive, ComponentMembers
---@field points Vector2[]
---@field lineThickness number
---@field relativeSize boolean
---@field lineList boolean
---@field lineCap Engine.UI.Extensions.LineCap
---@field lineJoin Engine.UI.Extensions.LineJoin
---@field miterLimit number
Engine.UI.Extensions.UILine = {}

