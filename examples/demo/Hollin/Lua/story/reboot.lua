-- Step: the reboot. The update installed release 2 and rebooted: the first scene loaded again, every
-- manager was shut down and started anew, nothing was extracted (files.txt is present), and the new
-- scripts run from Main again. Asked again, the patch server has nothing newer.
local Story = Story

return function(ctx)
    if Story.release.version < 2 then
        Story.NotBuilt("hot update", "no new release was installed, so there is nothing to reboot into")
        return
    end
    Story.Check(Hollin.Main.rebooted == true, "release %d runs but Main.rebooted is not set",
                Story.release.version)
    local f = io.open(Hollin.Util.DataPath .. "files.txt", "rb")
    local first = f and f:read("*l")
    if f then f:close() end
    local version = first and first:match("|(%d+)$")
    Story.Check(version == "2", "the data folder's files.txt is at version %s, not 2", tostring(version))
    Story.Say("Main.rebooted is true; the scripts of release %d (%s) run; files.txt is at version %s",
              Story.release.version, Story.release.name, version)
    Story.Say("the changed view script says: %s", LoginPanel.Describe())

    Hollin.AppConst.PatchServer = Story.servers.patch
    local finished
    Hollin.LuaHelper.GetGameManager():CheckUpdate(function(done, message)
        if done then finished = message end
    end)
    Story.WaitUntil(function() return finished end, "the second update check", 30)
    Story.Check(finished == "检查结束", "the second check ended with \"%s\", not \"检查结束\"", finished)
    Story.Say("a second update check finds nothing to do: %s", finished)
end
