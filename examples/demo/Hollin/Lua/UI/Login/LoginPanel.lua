-- The login panel's view script (packed into lua/lua_ui_login.unity3d as LoginPanel.lua.bytes): binds
-- the panel's button through its view component and hands the typed account on.
LoginPanel = {}

function LoginPanel.Describe()
    return "the login view of release 1"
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
    view:AddButtonClick(button, function()
        on_login(field(panel, "window/account").text, field(panel, "window/password").text, remember.isOn)
    end)
end

return LoginPanel
