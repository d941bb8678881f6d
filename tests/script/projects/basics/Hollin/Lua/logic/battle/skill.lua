-- Found through the loader under a subfolder of the project's script folder.
local skill = {}
function skill.Damage(level) return level * 10 end
return skill
