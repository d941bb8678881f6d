-- Step: the login panel. Its template and its view script came with the release that runs now. With
-- a person at the window (StoryMode.login_wait), the panel waits for their click on "Log in" and
-- hands on what they typed; otherwise, or when nobody clicks in time, a bot types the account and
-- password into its fields and presses "Log in" (its click event, as a tap raises it).
local Story = Story

local function button(panel)
    return panel.transform:Find("window/login").gameObject:GetComponent("Button")
end

--- Waits up to `seconds` of wall-clock time for `clicked()`; whether it came.
local function wait_for_person(clicked, seconds)
    local deadline = Engine.Time.realtimeSinceStartup + seconds
    while not clicked() do
        if Engine.Time.realtimeSinceStartup > deadline then return false end
        WaitFrames(1)
    end
    return true
end

return function(ctx)
    Story.UiRoot()
    local panel = Story.OpenPanel("login/LoginPanel")
    local title = panel.transform:Find("window/title").gameObject:GetComponent("Text").text
    Story.Say("the panel's title reads \"%s\"", title)
    if Story.release.version >= 2 then
        Story.Check(title:find("2.0", 1, true) ~= nil, "release 2's login panel should carry its new title")
    end

    local login
    LoginPanel.Bind(panel, function(account, password, remember)
        login = {account = account, password = password, remember = remember}
    end)
    local wait = Story.mode.login_wait
    if wait then
        Story.Say("waiting for you: type an account in the window and click \"登录 Log in\" (the story goes on by itself in %d s)",
                  wait)
        -- When the wait began, in game time: a recorded session replays by frame numbers, and a
        -- headless replay reaches this panel by frame 60 times this at the latest.
        Hollin.Util.Log(string.format("the login panel waits for a click from game time %.3f s",
                                      Engine.Time.time))
        if wait_for_person(function() return login end, wait) then
            Story.Say("you clicked \"Log in\": account \"%s\", a password of %d characters, remember me %s",
                      login.account, #login.password, tostring(login.remember))
            Story.Show("02_login_panel.png")
        else
            Story.Say("nobody clicked within %d s: the story fills the panel in itself", wait)
        end
    end
    if not login then
        LoginPanel.Type(panel, "hollin_player", "s3cret-pass")
        WaitFrames(1)
        Story.Show("02_login_panel.png")
        button(panel):Press()
        Story.WaitUntil(function() return login end, "the login button's click", 5)
        Story.Check(login.account == "hollin_player", "the panel handed on the account \"%s\"", login.account)
        Story.Say("\"Log in\" pressed: account %s, a password of %d characters, remember me %s", login.account,
                  #login.password, tostring(login.remember))
    end
    ctx.account = login.account
    Hollin.LuaHelper.GetPanelManager():ClosePanel(panel.transform)
end
