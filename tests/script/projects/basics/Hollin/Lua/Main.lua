-- What scripts see of the host: the loader, the native modules, overload routing and its error texts,
-- the utility library, calls by name, the vector helpers and the engine classes. Every check that fails
-- is printed; the run ends with a script error then, else with "ALL CHECKS PASSED" and Quit(0).

local checks = require "checks"
local check, fails_with = checks.check, checks.fails_with
local function near(a, b) return math.abs(a - b) < 1e-6 end

local Util, VectorFunction, AppConst = Hollin.Util, Hollin.VectorFunction, Hollin.AppConst

-- The loader: dotted and slashed module names, from the project's script folder.
local skill = require "logic.battle.skill"
check(skill.Damage(3) == 30, "require through the loader")
fails_with("no script 'missing/module.lua'", require, "missing.module")

-- The native modules.
local cjson = require "cjson"
check(cjson.decode(cjson.encode({a = 1})).a == 1, "cjson round trip")
check(require("cjson.safe").decode("{") == nil, "cjson.safe gives nil for bad text")
local lpeg = require "lpeg"
check(lpeg.match(lpeg.C(lpeg.R("az") ^ 1), "abc1") == "abc", "lpeg")
check(require("bit").band(0xff, 0x0f) == 15, "bit")

-- Overloads are routed by the arguments' count and types, in declaration order.
for _ = 1, 20 do
  local i = Util.Random(1, 3)
  check(i == 1 or i == 2, "Util.Random(1, 3) takes the integer form: " .. i)
  local f = Util.Random(0.25, 0.5)
  check(f >= 0.25 and f <= 0.5, "Util.Random(0.25, 0.5) takes the float form: " .. f)
end
local v3 = VectorFunction.MoveTowards(Vector3.New(0, 0, 0), Vector3.New(10, 0, 0), 3)
check(near(v3.x, 3) and v3.z == 0, "MoveTowards with Vector3")
local v2 = VectorFunction.MoveTowards(Vector2.New(0, 0), Vector2.New(0, 8), 2)
check(near(v2.y, 2) and v2.z == nil, "MoveTowards with Vector2 gives a Vector2")
fails_with("invalid arguments to method: VectorFunction.MoveTowards", VectorFunction.MoveTowards, "a", "b", 1)
fails_with("invalid arguments to method: VectorFunction.MoveTowards", VectorFunction.MoveTowards, Vector3.New(), Vector3.New())
fails_with("invalid arguments to method: Util.Random", Util.Random, "1", "2")
fails_with("invalid arguments to ctor method: SceneObject.New", Engine.SceneObject.New, 42)
fails_with("invalid arguments to method: Util.md5", Util.md5)

-- Conversions, halves to even.
check(Util.Int(2.5) == 2 and Util.Int(3.5) == 4 and Util.Int(-2.5) == -2, "Util.Int halves to even")
check(Util.Int("12") == 12 and Util.Long(" 7 ") == 7, "numeric text")
fails_with("is not a number", Util.Int, "abc")
fails_with("outside the range", Util.Int, 3e9)
check(string.format("%.4f", Util.Float(1.23456)) == "1.2300", "Util.Float(1.23456) is 1.23")
check(Util.Uid("abc_def_123") == "123" and Util.Uid("abc") == "abc", "Util.Uid")

-- Clocks and digests.
local unix = Util.GetUnixTime()
check(math.floor(unix) == unix, "GetUnixTime has no fraction")
check(math.abs(Util.GetSkynetSeconds() - unix) < 2, "the clocks agree")
check(math.abs(Util.GetMilliSeconds() / 1000 - unix) < 2, "milliseconds agree")
check(Util.md5("") == "d41d8cd98f00b204e9800998ecf8427e", "md5 of nothing")
check(Util.md5("abc") == "900150983cd24fb0d6963f7d28e17f72", "md5 of abc")
local main_path = Engine.Application.dataPath .. "/Hollin/Lua/Main.lua"
check(Util.md5file(main_path) == Util.md5(Util.GetFileText(main_path)), "md5file")
fails_with("md5file() fail, error:", Util.md5file, main_path .. ".missing")
local date = Util.GetDateTime(0)
check(date.Year == 1970 or date.Year == 1969, "GetDateTime gives a date table")

-- Scrambling: script strings and byte arrays both go in, byte arrays come out.
local scrambled = Util.ProtectLua("print('x')")
check(#scrambled == 10 and scrambled[1] ~= string.byte("p"), "ProtectLua scrambles")
check(tostring(Util.UnProtectLua(scrambled)) == "print('x')", "UnProtectLua undoes it")
check(#Util.UnProtectLua("") == 0, "an empty array stays empty")

-- Calls by name: a missing function calls nothing and gives nil.
Probe = {calls = 0, n = 5}
function Probe.add(a, b) Probe.calls = Probe.calls + 1 return a + b end
local results = Util.CallMethod("Probe", "add", 2, 3)
check(type(results) == "table" and results[1] == 5, "CallMethod returns the results")
check(Util.CallMethod("Probe", "missing", 1) == nil, "a missing function gives nil")
check(Util.CallMethod("Nope", "add", 1) == nil, "a missing module gives nil")
check(Probe.calls == 1, "nothing was called for the missing names")
check(Util.GetLuaFunction("Probe", "n") == nil, "a number is not a function")
check(Util.GetLuaFunction("Probe", "add")(4, 5) == 9, "GetLuaFunction")

-- Vector helpers.
check(VectorFunction.GetRectDis(Vector2.New(0, 0), Vector2.New(0, 0), Vector2.New(3, 4)) == 5, "GetRectDis zero size")
check(VectorFunction.GetRectDis(Vector2.New(1, 1), Vector2.New(0, 0), Vector2.New(2.5, 0)) == 2, "GetRectDis rounds up")
local points = {Vector3.New(1, 0, 1), Vector3.New(0, 0, 1), Vector3.New(1, 0, 0), Vector3.New(0, 0, 0)}
local hull = VectorFunction.ConvexHull(points)
check(#hull == 4 and hull[1].x == 0 and hull[1].z == 0 and hull[2].x == 1 and hull[3].z == 1, "ConvexHull")
check(points[1].x == 0 and points[1].z == 0, "the input list is sorted in place")
check(near(VectorFunction.GetRandomVector2(2):Magnitude(), 2), "GetRandomVector2 length")

-- Settings, helpers, engine classes.
check(AppConst.AppName == "Hollin" and NotiConst.START_UP == "StartUp", "constants")
AppConst.UserId = "player-1"
check(AppConst.UserId == "player-1", "settings are writable")
check(Hollin.LuaHelper.GetType("Hollin.Util") == Util and Hollin.LuaHelper.GetType("Nope") == nil, "GetType")
check(Hollin.LuaHelper.GetGameManager() ~= nil, "managers by name")
check(Hollin.Main.instace ~= nil and Hollin.Main.instace:GetLeftTime() <= 0, "the logo time has passed")
local probe = Engine.SceneObject.New("probe")
probe.transform.position = Vector3.New(1, 2, 3)
check(probe.transform.position.y == 2 and probe.name == "probe", "scene objects and transforms")
check(Engine.SceneObject.Find("probe") == probe, "one userdata per object")
Engine.Object.Destroy(probe)
check(Engine.Application.isEditor, "the editor")

-- Web requests finish on later frames; a coroutine waits for one, a callback hears of another.
local heard = nil
local sent = Engine.WebRequest.Get("file://" .. main_path)
sent:Send(function(request) heard = request.text end)

StartCoroutine(function()
  WaitFrames(2)
  check(IsNull(probe), "a destroyed object counts as absent")
  local request = Engine.WebRequest.Get("file://" .. main_path)
  request:Send()
  WaitForRequest(request)
  check(request.error == "" and request.text == Util.GetFileText(main_path), "a file request read the file")
  check(heard == request.text, "the completion callback ran with the request")
  checks.Finish()
end)

function Main() end
