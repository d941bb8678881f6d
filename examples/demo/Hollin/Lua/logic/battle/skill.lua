-- A script in a subfolder: packed into lua/lua_logic_battle.unity3d as skill.lua.bytes.
local skill = {}

function skill.Damage(level)
    return 10 * level
end

return skill
