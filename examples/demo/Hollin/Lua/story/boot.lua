-- Step: boot and extraction. The host booted from "AppEnter", attached its managers and, finding no
-- resource list in the data folder, extracted the packaged resources before starting these scripts.
local Story = Story

local function read_lines(path)
    local f = io.open(path, "rb")
    if not f then return nil end
    local lines = {}
    for line in f:lines() do
        if line ~= "" then lines[#lines + 1] = line end
    end
    f:close()
    return lines
end

local function exists(path)
    local f = io.open(path, "rb")
    if f then f:close() end
    return f ~= nil
end

--- In the editor with loose scripts nothing is packed or extracted: the scripts run from the project.
local function loose_boot(ctx)
    local project = Engine.Application.dataPath
    Story.Say("platform %s, scripts run as loose files from %s/Hollin/Lua", Story.EnumName(Engine.RuntimePlatform,
              Engine.Application.platform), project)
    Story.Say("data folder %s (nothing is extracted in the editor)", Hollin.Util.DataPath)
    local skill = require "logic/battle/skill"
    Story.Check(skill.Damage(3) == 30, "a script from a subfolder computes %s", tostring(skill.Damage(3)))
    Story.Say("scripts load from their folders: logic/battle/skill says a level-3 skill deals %d", skill.Damage(3))
end

return function(ctx)
    if Engine.Application.isEditor and Hollin.AppConst.luaDebugMode then return loose_boot(ctx) end
    local data = Hollin.Util.DataPath
    local list = read_lines(data .. "files.txt")
    Story.Check(list and #list > 0, "the data folder %s has no files.txt after extraction", data)
    local missing = {}
    for _, line in ipairs(list) do
        local path = line:match("^([^|]+)|")
        if not exists(data .. path) then missing[#missing + 1] = path end
    end
    Story.Check(#missing == 0, "listed files are missing from the data folder: %s", table.concat(missing, ", "))
    local version = list[1]:match("|(%d+)$")
    Story.Say("platform %s, data folder %s", Story.EnumName(Engine.RuntimePlatform, Engine.Application.platform), data)
    Story.Say("%d files extracted from the packaged resources (list version %s), each present", #list,
              tostring(version))
    local skill = require "logic/battle/skill"
    Story.Check(skill.Damage(3) == 30, "a script from another bundle computes %s", tostring(skill.Damage(3)))
    Story.Say("scripts load from their bundles: logic/battle/skill says a level-3 skill deals %d", skill.Damage(3))
    ctx.list_version = version
end
