-- The looping code swallows every error, the watchdog's included, and keeps looping.
local function spin_forever()
  local n = 0
  while true do n = n + 1 end
end

function Main()
  UpdateBeat:Add(function()
    while true do
      local ok, err = pcall(spin_forever)
      if not ok and not reported then
        reported = true
        print("caught: " .. err)
      end
    end
  end)
end
