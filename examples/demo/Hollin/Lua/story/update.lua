-- Step: hot update. The loading panel opens under the UI root and shows the update's messages and
-- progress; the update manager fetches the patch server's files.txt, downloads what differs by MD5,
-- installs it and reboots the game, which ends this release's scripts.
local Story = Story

return function(ctx)
    local game = Hollin.LuaHelper.GetGameManager()
    if game.CheckUpdate == nil then
        Story.NotBuilt("hot update (GameManager.CheckUpdate)")
        return
    end
    Story.UiRoot()
    local panel = Story.OpenPanel("loading/LoadingPanel")
    local info = panel.transform:Find("background/info").gameObject:GetComponent("Text")
    local slider = panel.transform:Find("background/Slider").gameObject:GetComponent("Slider")
    info.text = "正在检查更新 Checking for updates"
    slider.value = 0

    Hollin.AppConst.PatchServer = Story.servers.patch
    Story.Say("the patch server is %s", Story.servers.patch)
    local finished, refused, last, pictured
    game:CheckUpdate(function(done, message, progress)
        if not done and message:find("download_error", 1, true) == 1 then refused = message end
        if message ~= last then Story.Say("update: %s (%s)", message, tostring(progress)) end
        last = message
        info.text = "更新 Update: " .. message
        slider.value = progress
        if not pictured and message:find("downloading", 1, true) == 1 then
            pictured = true
            Story.Snapshot("01_loading_view.png")
        end
        if done then finished = message end
    end)
    -- Files were installed: the update reboots the game, and this script state goes with it.
    Story.WaitUntil(function() return finished or refused end, "the update to install the patch and reboot", 60)
    Story.Check(not refused, "the patch server's list could not be fetched: %s", tostring(refused))
    Story.Fail("the update ended with \"%s\" instead of installing release 2 and rebooting", finished)
end
