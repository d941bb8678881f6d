-- On its third frame a per-frame handler enters an endless loop; only the watchdog can end the run,
-- since nothing quits and the frame limit is never reached while the frame does not end.
local function spin_forever()
  local n = 0
  while true do n = n + 1 end
end

function Main()
  local frames = 0
  UpdateBeat:Add(function()
    frames = frames + 1
    if frames == 3 then
      print("entering the loop")
      spin_forever()
    end
  end)
end
