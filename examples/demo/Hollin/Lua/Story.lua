-- The demo's story: named steps run one after another in one script coroutine, each under a heading
-- "demo: [n/N] name" followed by indented lines of what it did. A step that cannot finish calls Story.Fail: the reason goes to
-- standard error and the game quits with 1. A step whose host piece is missing says so and is
-- skipped; the game then quits with 3, so a story with holes never looks complete. Every wait is
-- bounded by wall-clock time, never by a frame count, so the outcome is the same on a fast and a slow
-- build.
--
-- The story spans a reboot: release 1 (as packaged) boots, extracts and updates itself from the patch
-- server; the update reboots the game, and release 2 (the patch) runs the rest.

Story = {}

require "UI/Login/LoginPanel"
require "Session"
require "Sounds"
local release = require "Release"
local servers = require "ServerList"
local mode = require "StoryMode"

Story.STEPS = {
    {key = "boot", name = "boot and extraction"},
    {key = "update", name = "hot update, shown by the loading view"},
    {key = "reboot", name = "reboot into the new release"},
    {key = "login", name = "login panel"},
    {key = "handshake", name = "key exchange with the game server"},
    {key = "des", name = "DES-encrypted messages both ways"},
    {key = "chat", name = "rich-text chat line"},
    {key = "pages", name = "paged view"},
    {key = "sound", name = "sound switch"},
    {key = "rooms", name = "room map exported by hollin-mapedit"},
    {key = "quit", name = "clean quit"},
}

local current          -- the step running now
local skipped = {}     -- names of the steps skipped because their piece is not built
local failed = false

local function out(line)
    print("demo: " .. line)
end

--- A line of the running step's report.
function Story.Say(fmt, ...)
    out("      " .. string.format(fmt, ...))
end

--- Ends the story: the reason on standard error, exit status 1. Never returns.
function Story.Fail(fmt, ...)
    local reason = string.format(fmt, ...)
    local where = current and string.format("step %d (%s)", current.index, current.name) or "the story"
    out("FAILED " .. where .. ": " .. reason)
    io.stderr:write("demo: " .. where .. " failed: " .. reason .. "\n")
    io.stderr:flush()
    failed = true
    Engine.Application.Quit(1)
    while true do WaitFrames(1000000) end
end

--- Checks a condition of the running step.
function Story.Check(ok, fmt, ...)
    if not ok then Story.Fail(fmt, ...) end
end

--- Waits, one frame at a time, until `ready()` gives a true value (returned), for at most `seconds`
--- of wall-clock time.
function Story.WaitUntil(ready, what, seconds)
    local deadline = Engine.Time.realtimeSinceStartup + (seconds or 20)
    while true do
        local value = ready()
        if value then return value end
        if Engine.Time.realtimeSinceStartup > deadline then
            Story.Fail("gave up after %g s waiting for %s", seconds or 20, what)
        end
        WaitFrames(1)
    end
end

--- Marks the running step as skipped because the host piece it needs is not built.
function Story.NotBuilt(piece, consequence)
    skipped[#skipped + 1] = current.name
    out(string.format("      SKIPPED: %s is not built in this player%s", piece,
                      consequence and ("; " .. consequence) or ""))
end

--- The name of an engine enumeration's value ("LinuxPlayer" for Engine.RuntimePlatform's 13).
function Story.EnumName(enumeration, value)
    for name, v in pairs(enumeration) do
        if v == value then return name end
    end
    return tostring(value)
end

--- The UI root (the object tagged "GuiCanvas") that panels open under, made once per scene.
function Story.UiRoot()
    local root = Engine.SceneObject.FindWithTag("GuiCanvas")
    if root ~= nil then return root end
    local resources = Hollin.LuaHelper.GetResManager()
    resources:LoadPrefab("ui/GuiCanvas", function(assets) root = resources:GetInstance(assets[1]) end)
    return Story.WaitUntil(function() return root end, "the UI root template", 10)
end

--- Opens a panel template under the UI root and waits for it.
function Story.OpenPanel(path)
    local panel
    Hollin.LuaHelper.GetPanelManager():CreatePanel(path, function(obj) panel = obj end, true, nil)
    return Story.WaitUntil(function() return panel end, "the panel " .. path, 10)
end

--- Asks the player for a picture of the screen as this frame leaves it (drawn at the start of the
--- next frame, so the screen must stay as it is until then). Safe inside host callbacks.
function Story.Snapshot(file_name)
    if Engine.ScreenCapture == nil then
        Story.Say("snapshot %s not taken: this player cannot take screenshots", file_name)
    elseif Engine.ScreenCapture.CaptureScreenshot(file_name) then
        Story.Say("snapshot %s", file_name)
    else
        Story.Say("snapshot %s not taken (the player keeps none without --snapshot-dir)", file_name)
    end
end

--- A key screen: its picture, then, for a person watching, a moment to see it (game time).
function Story.Show(file_name)
    Story.Snapshot(file_name)
    WaitFrames(1)
    if (mode.hold or 0) > 0 then WaitSeconds(mode.hold) end
end

Story.release = release
Story.servers = servers
Story.mode = mode
Story.context = {}  -- what steps hand on to later steps of the same release

local function run_step(index)
    local step = Story.STEPS[index]
    current = {index = index, name = step.name}
    out(string.format("[%d/%d] %s", index, #Story.STEPS, step.name))
    local run = require("story/" .. step.key)
    run(Story.context)
end

local function finish()
    current = nil
    if #skipped == 0 then
        out(string.format("the story is complete: all %d steps done; goodbye", #Story.STEPS))
        Engine.Application.Quit(0)
    else
        out(string.format("the story is INCOMPLETE: %d of %d steps skipped because their piece is not built: %s",
                          #skipped, #Story.STEPS, table.concat(skipped, "; ")))
        io.stderr:write("demo: steps skipped (not built): " .. table.concat(skipped, "; ") .. "\n")
        Engine.Application.Quit(3)
    end
end

--- Without servers (the game packed on its own) only the boot is played; every later step needs
--- the patch or the game server.
local function play_offline()
    run_step(1)
    if failed then return end
    current = nil
    out("no servers were given (ServerList.lua lists none; ./hollin.sh demo starts them and writes it):")
    out("the steps after the boot need them and are not played; goodbye")
    Engine.Application.Quit(0)
end

--- Runs the steps that belong to this release. Release 1 runs from the start; a run after the
--- update's reboot starts at the reboot step.
function Story.Start()
    out(string.format("release %d (%s) is running", release.version, release.name))
    StartCoroutine(function()
        if servers.patch == nil then return play_offline() end
        local first = release.version >= 2 and 3 or 1
        for index = first, #Story.STEPS do
            if failed then return end
            run_step(index)
        end
        finish()
    end)
end

return Story
