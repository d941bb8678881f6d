-- Run with --offline-at 70-80: the game sees the network gone in frames 70 to 80 and as the machine's
-- before and after. Each frame's view is kept and checked once the window is over.
local checks = require "checks"
local check = checks.check

local NotReachable = Engine.NetworkReachability.NotReachable

function Main()
  local seen = {}
  UpdateBeat:Add(function()
    local frame = Engine.Time.frameCount
    seen[frame] = {Engine.Application.internetReachability, Hollin.Util.NetAvailable}
    if frame < 90 then return end
    local before = seen[69][1]
    for f = 70, 80 do
      check(seen[f][1] == NotReachable and seen[f][2] == false, "frame " .. f .. " is offline")
    end
    check(seen[81][1] == before and seen[89][1] == before, "the network is back after frame 80")
    check(seen[69][2] == (before ~= NotReachable), "NetAvailable follows the reachability")
    checks.Finish()
  end)
end
