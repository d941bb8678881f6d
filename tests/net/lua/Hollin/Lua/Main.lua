-- The script faces of the message buffer (Hollin.ByteBuffer) and the handshake primitives (Crypt), run
-- as a loose project by the player: every failing check is listed in one script error, which fails the
-- run; otherwise "ALL CHECKS PASSED" is printed and the run quits with 0.

local harness = require "checks.harness"

function Main()
  local t = harness.new()
  require("checks.byte_buffer")(t)
  require("checks.crypt")(t)
  t.finish()
  Engine.Application.Quit(0)
end
