---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.ParticleSystemModules = {}

---@class Engine.ParticleSystemModules.MainModule: Engine.Object
---@field duration number
---@field loop boolean
---@field playOnAwake boolean
---@field startDelay number
---@field startLifetime number
---@field startSpeed number
---@field startSize number
---@field startColor Color
---@field simulationSpeed number
---@field maxParticles integer
Engine.ParticleSystemModules.MainModule = {}

---@class Engine.ParticleSystemModules.EmissionModule: Engine.Object
---@field enabled boolean
---@field rateOverTime number
Engine.ParticleSystemModules.EmissionModule = {}

