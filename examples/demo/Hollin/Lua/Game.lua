-- The demo's game module. The host calls Game.AfterSceneLoad after an asynchronous scene switch.
Game = {}

function Game.AfterSceneLoad()
    print("demo: scene loaded")
end
