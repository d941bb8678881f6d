-- Packed into lua/lua_ui_login.unity3d as LoginPanel.lua.bytes.
LoginPanel = {}

function LoginPanel.Awake(obj)
    print("demo: login panel " .. tostring(obj))
end

return LoginPanel
