-- The demo's game module: loads a template through the bundle loader, shows it, counts frames and
-- quits. The host calls Game.AfterSceneLoad after an asynchronous scene switch.
Game = {}

local frames = 0

function Game.Start()
    local skill = require "logic/battle/skill"
    print("demo: a script from another bundle says the skill deals " .. skill.Damage(3))

    local resources = Hollin.LuaHelper.GetResManager()
    resources:LoadPrefab("Login", function(assets)
        local panel = resources:GetInstance(assets[1])
        local title = panel.transform:Find("Title")
        print("demo: template '" .. assets[1].name .. "' instantiated as '" .. panel.name ..
              "' with a child '" .. title.gameObject.name .. "'")
    end)

    UpdateBeat:Add(Game.Update)
    StartCoroutine(function()
        WaitSeconds(1)
        print("demo: one second of game time later, " .. frames .. " frames have run; goodbye")
        Engine.Application.Quit(0)
    end)
end

function Game.Update()
    frames = frames + 1
end

function Game.AfterSceneLoad()
    print("demo: scene loaded")
end
