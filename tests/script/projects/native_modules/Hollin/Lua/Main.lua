-- Native modules that the studio supplies: fixmath and sproto.core are shared libraries in the
-- project's plugins folder, opened at boot in their order; navmesh2d is supplied nowhere.
local checks = require "checks"
local check, fails_with = checks.check, checks.fails_with

function Main()
  check(package.loaded["fixmath"] ~= nil, "fixmath was opened at boot, before any require")
  local fixmath = require("fixmath")
  check(fixmath.name == "fixmath" and fixmath.add(2, 3) == 5, "fixmath's own function runs")
  local core = require("sproto.core")
  check(core.name == "sproto.core" and core.add(1, 1) == 2, "sproto.core comes from plugins/sproto/core.so")
  check(string.find(package.cpath, "/plugins/?.so", 1, true) ~= nil, "package.cpath names the plugins folders")
  -- Not supplied: the error names every file it looked for and what the library must export.
  fails_with("module 'navmesh2d' not found", require, "navmesh2d")
  fails_with("plugins/navmesh2d.so'", require, "navmesh2d")
  fails_with("luaopen_navmesh2d", require, "navmesh2d")
  checks.Finish()
end
