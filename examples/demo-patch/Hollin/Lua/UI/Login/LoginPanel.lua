-- The login panel's view script (packed into lua/lua_ui_login.unity3d as LoginPanel.lua.bytes): binds
-- the panel's button through its view component and hands the typed account on. Release 2: the
-- account is remembered in the settings store when "Remember me" is on, and typed in next time.
LoginPanel = {}

function LoginPanel.Describe()
    return "the login view of release 2, which remembers the account"
end

local function field(panel, path)
    return panel.transform:Find(path).gameObject:GetComponent("InputField")
end

--- What a player types, for a run without a player.
function LoginPanel.Type(panel, account, password)
    field(panel, "window/account").text = account
    field(panel, "window/password").text = password
end

--- Calls on_login(account, password, remember) when "Log in" is clicked.
function LoginPanel.Bind(panel, on_login)
    local view = panel:GetComponent("LuaBehaviour")
    local button = panel.transform:Find("window/login").gameObject:GetComponent("Button")
    local remember = panel.transform:Find("window/remember").gameObject:GetComponent("Toggle")
    local saved = Engine.SettingsStore.GetString("demo_account", "")
    if saved ~= "" then field(panel, "window/account").text = saved end
    view:AddButtonClick(button, function()
        local account = field(panel, "window/account").text
        if remember.isOn then Engine.SettingsStore.SetString("demo_account", account) end
        on_login(account, field(panel, "window/password").text, remember.isOn)
    end)
end

return LoginPanel
