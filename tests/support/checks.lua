-- The checks of the script projects, copied into each project's Lua folder by the test that runs it
-- (support/player_project.h).
-- Every check that fails is noted; Finish() then ends the run with a script error listing them, or
-- prints "ALL CHECKS PASSED" and quits with status 0.

local M = {}
local failures = {}

function M.check(ok, what)
  if not ok then failures[#failures + 1] = what end
end

-- Checks that f(...) raises an error whose text contains `text`.
-- The failure names the caller's line.
function M.fails_with(text, f, ...)
  local ok, err = pcall(f, ...)
  M.check(not ok and string.find(tostring(err), text, 1, true) ~= nil,
          "line " .. debug.getinfo(2, "l").currentline .. ": expected an error containing '" .. text ..
          "', got " .. tostring(err))
end

function M.Finish()
  if #failures > 0 then
    error("checks failed:\n  " .. table.concat(failures, "\n  "))
  end
  print("ALL CHECKS PASSED")
  Engine.Application.Quit(0)
end

return M
