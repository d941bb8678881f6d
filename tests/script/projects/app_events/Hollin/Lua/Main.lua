-- The application's events as a game uses them: log lines forwarded to a listener (a game sends its
-- errors home this way), the low-memory warning the player raises with --low-memory-at, and the
-- advertising identifier of a headless device. The test raises the warning at frames 300 and 302.
local checks = require("checks")
local App = Engine.Application

function Main()
  local heard = {}
  App.AddLogListener(function(text, stack, kind)
    heard[#heard + 1] = kind .. ":" .. text
    Engine.Log.Warning("a listener's own line")  -- not told back to it
  end)
  local warnings, warned_at = 0, nil
  App.AddLowMemoryListener(function()
    warnings = warnings + 1
    warned_at = warned_at or Engine.Time.frameCount
  end)
  local answer
  checks.check(App.RequestAdvertisingIdentifierAsync(function(id, tracking, err)
    answer = string.format("[%s] %s [%s]", id, tostring(tracking), err)
  end), "the advertising identifier request is accepted")

  local ticks = 0
  UpdateBeat:Add(function()
    ticks = ticks + 1
    if ticks == 2 then
      Engine.Log.Error("shop: price list missing")
    elseif warnings == 2 or ticks == 1500 then
      local told = table.concat(heard, "|")
      checks.check(string.find(told, Engine.LogType.Error .. ":shop: price list missing", 1, true) ~= nil,
                   "the error line reached the listener: " .. told)
      checks.check(string.find(told, "a listener's own line", 1, true) == nil,
                   "the listener heard its own line: " .. told)
      checks.check(warnings == 2 and warned_at == 300, "low memory told " .. warnings .. " times, first at frame " .. tostring(warned_at))
      checks.check(answer == "[] false []", "advertising identifier answer " .. tostring(answer))
      checks.Finish()
    end
  end)
end
