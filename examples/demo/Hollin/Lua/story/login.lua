-- Step: the login panel. Its template and its view script came with the release that runs now; a bot
-- types the account and password into its fields and presses "Log in" (its click event, as a tap raises it).
local Story = Story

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
    LoginPanel.Type(panel, "hollin_player", "s3cret-pass")
    WaitFrames(1)
    Story.Snapshot("02_login_panel.png")
    WaitFrames(1)
    panel.transform:Find("window/login").gameObject:GetComponent("Button"):Press()
    Story.WaitUntil(function() return login end, "the login button's click", 5)
    Story.Check(login.account == "hollin_player", "the panel handed on the account \"%s\"", login.account)
    Story.Say("\"Log in\" pressed: account %s, a password of %d characters, remember me %s", login.account,
              #login.password, tostring(login.remember))
    ctx.account = login.account
    Hollin.LuaHelper.GetPanelManager():ClosePanel(panel.transform)
end
