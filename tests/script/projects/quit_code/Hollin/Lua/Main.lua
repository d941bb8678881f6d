-- The per-frame events run once Main has run; the code given to Quit becomes the exit status.
function Main()
  local ticks, late = 0, 0
  LateUpdateBeat:Add(function() late = late + 1 end)
  UpdateBeat:Add(function()
    ticks = ticks + 1
    if ticks == 3 then
      print("ticks " .. ticks .. " late " .. late)
      Engine.Application.Quit(7)
    end
  end)
end
