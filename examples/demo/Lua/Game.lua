-- The demo's game module. The host calls Game.AfterSceneLoad after an asynchronous scene switch.
Game = {}

function Game.Start()
    local skill = require "logic/battle/skill"
    print("demo: skill damage " .. skill.Damage(3))
end

function Game.AfterSceneLoad()
    print("demo: scene loaded")
end
