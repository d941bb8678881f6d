/*
 * Holds the Lua source that gives game scripts their value types, per-frame events and coroutine
 * waits. When run, the chunk takes the host's helper table, builds metatable-based vector, colour
 * and quaternion classes, publishes them as globals and returns them with a pump table. Each
 * pump.update raises the frame count, stores the game time, fires UpdateBeat and then resumes the
 * parked coroutines whose wait is over, so a wait begun in an UpdateBeat handler is already
 * checked in that same update. Handlers, frame count and parked list belong to one run of the
 * chunk, so running it again starts with fresh ones.
 */
#include "binding/base_scripts.h"

namespace hollin::binding {

namespace {

// The chunk gets `host`:
//   host.safecall(f, ...)  runs f(...) protected: true, or false and the message with its traceback
//   host.traceback         the message handler of the handlers' calls (the message with its traceback;
//                          their errors go to the error sink)
//   host.xpcall, host.resume  xpcall and coroutine.resume as the state opened (a debugger replaces the
//                          globals for the game's scripts)
//   host.report(message[, co])  hands an error nobody can catch to the host's error sink (`co`: the
//                          coroutine it ended, whose stack the debugger may show)
// It defines the globals Vector2, Vector3, Color, Quaternion, UpdateBeat, LateUpdateBeat,
// FixedUpdateBeat, StartCoroutine, StopCoroutine, WaitFrames, WaitSeconds and WaitForRequest, and
// returns {pump = {update, late, fixed}, Vector2 = ..., Vector3 = ..., Color = ..., Quaternion = ...}.
constexpr std::string_view kSource = R"lua(
local host = ...
local report = host.report
local xpcall = host.xpcall
local setmetatable, getmetatable, type, tostring, tonumber, error, ipairs, pcall, select, unpack =
  setmetatable, getmetatable, type, tostring, tonumber, error, ipairs, pcall, select, unpack

-- protected(f, ...) runs f(...) protected: true, or false and the message with its traceback.
-- LuaJIT's xpcall passes arguments on and its compiler records it, so a handler runs from Lua to
-- Lua inside the caller's trace; PUC Lua 5.1's xpcall passes none, so there the host's safecall
-- serves (a C function that runs f under lua_pcall with the same message handler).
local protected
if jit then
  local handler = host.traceback
  protected = function(f, ...) return xpcall(f, handler, ...) end
else
  protected = host.safecall
end
local sqrt, floor, format = math.sqrt, math.floor, string.format
local co_resume = host.resume
local co_create, co_yield, co_running, co_status =
  coroutine.create, coroutine.yield, coroutine.running, coroutine.status
local traceback = debug.traceback

local function clamp01(t)
  if t < 0 then return 0 elseif t > 1 then return 1 end
  return t
end

-- A value type's class table: instances use it as their metatable; Class(...) is Class.New(...);
-- the names in `constants` read as fresh values (Vector3.up).
local function value_type(new, constants)
  local class = {}
  class.__index = class
  class.New = new
  setmetatable(class, {
    __call = function(_, ...) return new(...) end,
    __index = function(_, k)
      local c = constants[k]
      if c ~= nil then return new(c[1], c[2], c[3], c[4]) end
    end,
  })
  return class
end

---------------------------------------------------------------------------- Vector2
local Vector2
local function NewVector2(x, y) return setmetatable({x = x or 0, y = y or 0}, Vector2) end
Vector2 = value_type(NewVector2, {
  zero = {0, 0}, one = {1, 1}, up = {0, 1}, down = {0, -1}, left = {-1, 0}, right = {1, 0},
})
function Vector2:Set(x, y) self.x, self.y = x or 0, y or 0 return self end
function Vector2:Clone() return NewVector2(self.x, self.y) end
function Vector2:SqrMagnitude() return self.x * self.x + self.y * self.y end
function Vector2:Magnitude() return sqrt(self.x * self.x + self.y * self.y) end
function Vector2:Normalize()
  local m = self:Magnitude()
  if m > 1e-5 then return NewVector2(self.x / m, self.y / m) end
  return NewVector2(0, 0)
end
function Vector2.Dot(a, b) return a.x * b.x + a.y * b.y end
function Vector2.Distance(a, b)
  local dx, dy = a.x - b.x, a.y - b.y
  return sqrt(dx * dx + dy * dy)
end
function Vector2.Lerp(a, b, t)
  t = clamp01(t)
  return NewVector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
end
function Vector2.Scale(a, b) return NewVector2(a.x * b.x, a.y * b.y) end
Vector2.__add = function(a, b) return NewVector2(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return NewVector2(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, b)
  if type(a) == "number" then return NewVector2(b.x * a, b.y * a) end
  if type(b) == "number" then return NewVector2(a.x * b, a.y * b) end
  return NewVector2(a.x * b.x, a.y * b.y)
end
Vector2.__div = function(a, d) return NewVector2(a.x / d, a.y / d) end
Vector2.__unm = function(a) return NewVector2(-a.x, -a.y) end
Vector2.__eq = function(a, b) return a.x == b.x and a.y == b.y end
Vector2.__tostring = function(a) return format("(%g, %g)", a.x, a.y) end

---------------------------------------------------------------------------- Vector3
local Vector3
local function NewVector3(x, y, z) return setmetatable({x = x or 0, y = y or 0, z = z or 0}, Vector3) end
Vector3 = value_type(NewVector3, {
  zero = {0, 0, 0}, one = {1, 1, 1}, up = {0, 1, 0}, down = {0, -1, 0}, left = {-1, 0, 0},
  right = {1, 0, 0}, forward = {0, 0, 1}, back = {0, 0, -1},
})
function Vector3:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 return self end
function Vector3:Clone() return NewVector3(self.x, self.y, self.z) end
function Vector3:SqrMagnitude() return self.x * self.x + self.y * self.y + self.z * self.z end
function Vector3:Magnitude() return sqrt(self.x * self.x + self.y * self.y + self.z * self.z) end
function Vector3:Normalize()
  local m = self:Magnitude()
  if m > 1e-5 then return NewVector3(self.x / m, self.y / m, self.z / m) end
  return NewVector3(0, 0, 0)
end
function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b)
  return NewVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function Vector3.Distance(a, b)
  local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
  return sqrt(dx * dx + dy * dy + dz * dz)
end
function Vector3.Lerp(a, b, t)
  t = clamp01(t)
  return NewVector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function Vector3.Scale(a, b) return NewVector3(a.x * b.x, a.y * b.y, a.z * b.z) end
Vector3.__add = function(a, b) return NewVector3(a.x + b.x, a.y + b.y, a.z + b.z) end
Vector3.__sub = function(a, b) return NewVector3(a.x - b.x, a.y - b.y, a.z - b.z) end
Vector3.__mul = function(a, b)
  if type(a) == "number" then return NewVector3(b.x * a, b.y * a, b.z * a) end
  if type(b) == "number" then return NewVector3(a.x * b, a.y * b, a.z * b) end
  return NewVector3(a.x * b.x, a.y * b.y, a.z * b.z)
end
Vector3.__div = function(a, d) return NewVector3(a.x / d, a.y / d, a.z / d) end
Vector3.__unm = function(a) return NewVector3(-a.x, -a.y, -a.z) end
Vector3.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z end
Vector3.__tostring = function(a) return format("(%g, %g, %g)", a.x, a.y, a.z) end

---------------------------------------------------------------------------- Color
local Color
local function NewColor(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, Color) end
Color = value_type(NewColor, {
  red = {1, 0, 0, 1}, green = {0, 1, 0, 1}, blue = {0, 0, 1, 1}, white = {1, 1, 1, 1}, black = {0, 0, 0, 1},
  yellow = {1, 0.92156863, 0.015686275, 1}, cyan = {0, 1, 1, 1}, magenta = {1, 0, 1, 1},
  gray = {0.5, 0.5, 0.5, 1}, grey = {0.5, 0.5, 0.5, 1}, clear = {0, 0, 0, 0},
})
function Color:Clone() return NewColor(self.r, self.g, self.b, self.a) end
function Color.Lerp(x, y, t)
  t = clamp01(t)
  return NewColor(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
Color.__add = function(x, y) return NewColor(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
Color.__sub = function(x, y) return NewColor(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
Color.__mul = function(x, y)
  if type(x) == "number" then return NewColor(y.r * x, y.g * x, y.b * x, y.a * x) end
  if type(y) == "number" then return NewColor(x.r * y, x.g * y, x.b * y, x.a * y) end
  return NewColor(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
Color.__div = function(x, d) return NewColor(x.r / d, x.g / d, x.b / d, x.a / d) end
Color.__eq = function(x, y) return x.r == y.r and x.g == y.g and x.b == y.b and x.a == y.a end
Color.__tostring = function(c) return format("RGBA(%g, %g, %g, %g)", c.r, c.g, c.b, c.a) end

---------------------------------------------------------------------------- Quaternion
local Quaternion
local function NewQuaternion(x, y, z, w)
  return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Quaternion)
end
Quaternion = value_type(NewQuaternion, {identity = {0, 0, 0, 1}})
function Quaternion:Clone() return NewQuaternion(self.x, self.y, self.z, self.w) end
function Quaternion.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Quaternion:Normalize()
  local m = sqrt(Quaternion.Dot(self, self))
  if m < 1e-10 then return NewQuaternion(0, 0, 0, 1) end
  return NewQuaternion(self.x / m, self.y / m, self.z / m, self.w / m)
end
function Quaternion:Inverse()
  local n = Quaternion.Dot(self, self)
  if n < 1e-20 then return NewQuaternion(0, 0, 0, 1) end
  return NewQuaternion(-self.x / n, -self.y / n, -self.z / n, self.w / n)
end
-- q * q composes rotations (the right one first); q * v rotates the vector.
Quaternion.__mul = function(a, b)
  if getmetatable(b) == Quaternion or b.w ~= nil then
    return NewQuaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                         a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                         a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                         a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
  end
  local ux, uy, uz = a.x, a.y, a.z
  local tx, ty, tz = 2 * (uy * b.z - uz * b.y), 2 * (uz * b.x - ux * b.z), 2 * (ux * b.y - uy * b.x)
  return NewVector3(b.x + a.w * tx + (uy * tz - uz * ty),
                    b.y + a.w * ty + (uz * tx - ux * tz),
                    b.z + a.w * tz + (ux * ty - uy * tx))
end
Quaternion.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z and a.w == b.w end
Quaternion.__tostring = function(q) return format("(%g, %g, %g, %g)", q.x, q.y, q.z, q.w) end

_G.Vector2, _G.Vector3, _G.Color, _G.Quaternion = Vector2, Vector3, Color, Quaternion

---------------------------------------------------------------------------- events
-- Handlers run in the order added, each protected: a failing handler is reported and the others
-- still run. Handlers added while the event fires wait for the next firing; removed ones are
-- skipped at once.
local Event = {}
Event.__index = Event

local function NewEvent(name)
  return setmetatable({name = name, handlers = {}, firing = 0, dirty = false}, Event)
end

function Event:Add(fn, owner)
  if fn == nil then error(self.name .. ":Add: the handler is nil", 2) end
  local list = self.handlers
  list[#list + 1] = {fn = fn, owner = owner}
end

function Event:Remove(fn, owner)
  local list = self.handlers
  for i = 1, #list do
    local h = list[i]
    if not h.removed and h.fn == fn and h.owner == owner then
      h.removed = true
      self.dirty = true
      break
    end
  end
  if self.firing == 0 then self:Compact() end
end

function Event:Compact()
  if not self.dirty then return end
  local kept = {}
  for _, h in ipairs(self.handlers) do
    if not h.removed then kept[#kept + 1] = h end
  end
  self.handlers, self.dirty = kept, false
end

function Event:Count()
  local n = 0
  for _, h in ipairs(self.handlers) do
    if not h.removed then n = n + 1 end
  end
  return n
end

-- One handler's call with the firing's n arguments: a, b, c when n <= 3, else the list `rest`.
-- The arguments come in fixed, not as `...`: LuaJIT does not compile a loop that passes its own
-- function's `...` on, and the handlers' loop is what must run compiled.
local function call_handler(h, n, a, b, c, rest)
  local fn, owner = h.fn, h.owner
  if owner ~= nil then
    if n == 2 then return protected(fn, owner, a, b)
    elseif n == 0 then return protected(fn, owner)
    elseif n == 1 then return protected(fn, owner, a)
    elseif n == 3 then return protected(fn, owner, a, b, c) end
    return protected(fn, owner, unpack(rest, 1, n))
  end
  if n == 2 then return protected(fn, a, b)
  elseif n == 0 then return protected(fn)
  elseif n == 1 then return protected(fn, a)
  elseif n == 3 then return protected(fn, a, b, c) end
  return protected(fn, unpack(rest, 1, n))
end

local function fire(self, n, a, b, c, rest)
  self.firing = self.firing + 1
  local list = self.handlers
  for i = 1, #list do
    local h = list[i]
    if not h.removed then
      local ok, message = call_handler(h, n, a, b, c, rest)
      if not ok then report(message) end
    end
  end
  self.firing = self.firing - 1
  if self.firing == 0 then self:Compact() end
end

function Event:Fire(...)
  local n = select("#", ...)
  if n <= 3 then
    local a, b, c = ...
    fire(self, n, a, b, c)
  else
    fire(self, n, nil, nil, nil, {...})
  end
end

local update_beat = NewEvent("UpdateBeat")
local late_update_beat = NewEvent("LateUpdateBeat")
local fixed_update_beat = NewEvent("FixedUpdateBeat")
_G.UpdateBeat, _G.LateUpdateBeat, _G.FixedUpdateBeat = update_beat, late_update_beat, fixed_update_beat

---------------------------------------------------------------------------- coroutine waits
-- A coroutine that calls a wait is parked and resumed by the pump's update, after UpdateBeat:
-- WaitFrames(n) in the n-th update after the call, WaitSeconds(s) in the first update whose game
-- time is at least s past the time of the call, WaitForRequest(r) in the first update that finds
-- r.isDone true. A failing resume is reported with the coroutine's traceback.
local frame, now = 0, 0
local parked, spare = {}, {}
local entry_of = setmetatable({}, {__mode = "k"})

local function resume(co, ...)
  local ok, message = co_resume(co, ...)
  if not ok then report(traceback(co, tostring(message)), co) end
end

local function park(kind, arg, caller)
  local co, is_main = co_running()
  if co == nil or is_main then error(caller .. " must be called inside a coroutine", 3) end
  local entry = {co = co, kind = kind, arg = arg}
  parked[#parked + 1] = entry
  entry_of[co] = entry
  local ok, message = co_yield()
  if ok == false then error(message, 0) end
end

function WaitFrames(n)
  n = tonumber(n) or 1
  if n < 1 then n = 1 end
  park("frames", frame + floor(n), "WaitFrames")
end

function WaitSeconds(seconds)
  park("seconds", now + (tonumber(seconds) or 0), "WaitSeconds")
end

function WaitForRequest(request)
  if request == nil then error("WaitForRequest: the request is nil", 2) end
  park("request", request, "WaitForRequest")
end

function StartCoroutine(fn, ...)
  local co = co_create(fn)
  resume(co, ...)
  return co
end

function StopCoroutine(co)
  local entry = entry_of[co]
  if entry then
    entry.cancelled = true
    entry_of[co] = nil
  end
end

local function read_is_done(request) return request.isDone end

local function tick()
  local list = parked
  parked, spare = spare, list
  for i = 1, #list do
    local e = list[i]
    list[i] = nil
    if not e.cancelled then
      local ready, ok, message = false, true, nil
      if e.kind == "frames" then
        ready = frame >= e.arg
      elseif e.kind == "seconds" then
        ready = now >= e.arg
      else
        local polled, done = pcall(read_is_done, e.arg)
        if polled then
          ready = done and true or false
        else
          ready, ok, message = true, false, done
        end
      end
      if not ready then
        parked[#parked + 1] = e
      elseif entry_of[e.co] == e then
        entry_of[e.co] = nil
        if co_status(e.co) == "suspended" then resume(e.co, ok, message) end
      end
    end
  end
end

---------------------------------------------------------------------------- the pump's entry points
local pump = {}
function pump.update(delta, unscaled_delta, time)
  frame = frame + 1
  now = time
  fire(update_beat, 2, delta, unscaled_delta)
  tick()
end
function pump.late() fire(late_update_beat, 0) end
function pump.fixed(fixed_delta) fire(fixed_update_beat, 1, fixed_delta) end
function pump.parked() return #parked end
-- The game time when the state starts, so waits begun before the first update count from it.
function pump.set_time(time) now = time end

return {pump = pump, Vector2 = Vector2, Vector3 = Vector3, Color = Color, Quaternion = Quaternion}
)lua";

}  // namespace

// The view covers a string literal, so it stays valid for the whole process. In the Lua,
// WaitFrames(1) called in frame 5 by an UpdateBeat handler's coroutine parks with target 6: that
// update's tick finds 5 >= 6 false and parks it again, and frame 6 resumes it. tick swaps the
// parked and spare lists before its loop, so a wait begun by a resumed coroutine lands in the
// other list and is not looked at until the next update. Removing a handler during a firing only
// marks it; the list is rebuilt once firing is back at 0.
std::string_view BaseScriptSource() {
    return kSource;
}

}  // namespace hollin::binding
