-- The random numbers scripts draw, printed one line each: the shared generator's (integers, floats,
-- random directions), drawn at boot and a few frames later, and the script VM's own math.random.
local Util, VectorFunction = Hollin.Util, Hollin.VectorFunction

local function draws()
  local out = {}
  for _ = 1, 4 do out[#out + 1] = tostring(Util.Random(0, 1000000)) end
  out[#out + 1] = string.format("%.6f", Util.Random(0.0, 1.5))
  local v = VectorFunction.GetRandomVector2(2)
  out[#out + 1] = string.format("(%.6f, %.6f)", v.x, v.y)
  return table.concat(out, " ")
end

function Main()
  print("shared at boot: " .. draws())
  local frames = 0
  UpdateBeat:Add(function()
    frames = frames + 1
    if frames == 5 then
      print("shared later: " .. draws())
      print("math.random: " .. math.random(1, 1000000) .. " " .. math.random(1, 1000000))
      Engine.Application.Quit(0)
    end
  end)
end
