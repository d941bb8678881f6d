-- Purchase results from the store side (the player's --store-result): those that arrive before any
-- callback wait, a check replays them in order, and later ones go straight to the registered callback.
function Main()
  local ticks = 0
  UpdateBeat:Add(function()
    ticks = ticks + 1
    if ticks == 5 then
      PlatformManager.CheckOldAppPay(function(text) print("replayed " .. text) end)
      PlatformManager.CheckOldAppPay(function(text) print("replayed again " .. text) end)
    elseif ticks == 1500 then
      Engine.Application.Quit(0)
    end
  end)
end
