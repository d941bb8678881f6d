---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.Networking = {}

---@class Engine.Networking.DownloadHandler: Engine.Object
---@field isDone boolean read-only
---@field text string read-only
---@field data ByteArray|string read-only
Engine.Networking.DownloadHandler = {}

---@class Engine.Networking.UploadHandler: Engine.Object
---@field data ByteArray|string read-only
---@field contentType string read-only
Engine.Networking.UploadHandler = {}

