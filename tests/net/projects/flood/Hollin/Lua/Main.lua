-- A game whose server floods it (hollin-devserver flood): it counts the frames it gets to run and checks
-- that every message arrives whole and in order (TCP) or whole and in increasing order (UDP, where the
-- player may drop datagrams it cannot keep). flood_config.lua, written by whoever runs it, says
--   return {mode = "tcp" | "udp" | "quiet", tcp_port = P, udp_port = P, body = BYTES, seconds = S}
-- The frames are counted over `seconds` of wall-clock time from the first second on. At the end it prints
--   flood: <mode> frames <F> seconds <S> messages <M> bytes <B> faults <K> peak_rss_kb <R>
-- and quits with 0, or with 1 when a message was damaged, missing or out of order.

local config = require("flood_config")
local START = 1.0

local messages, bytes, faults, last = 0, 0, 0, 0
local first_fault
local function fault(text)
  faults = faults + 1
  first_fault = first_fault or text
end

-- What follows the number in every body: the byte i % 251 at each offset i from 4 on. Made once; a
-- received body's tail is the same string, which the script host finds by comparing bytes, so a large
-- body costs no second copy.
local filler
do
  local period = {}
  for k = 0, 250 do period[k + 1] = string.char(k) end
  filler = string.rep(table.concat(period), math.floor(config.body / 251) + 1):sub(5, config.body)
end

local function number_of(body)
  local b1, b2, b3, b4 = body:byte(1, 4)
  return ((b1 * 256 + b2) * 256 + b3) * 256 + b4
end

Network = {}
function Network.OnSocket(code, buffer)
  if code ~= 104 then
    if code ~= 101 then fault("the connection ended: event " .. code) end
    return
  end
  local body = tostring(buffer:ToBytes())
  local n = #body >= 4 and number_of(body) or -1
  if config.mode == "tcp" then
    if n ~= last + 1 then fault("message " .. n .. " came after " .. last) end
  elseif n <= last then
    fault("datagram " .. n .. " came after " .. last)
  end
  if #body ~= config.body or body:sub(5) ~= filler then fault("message " .. n .. " is damaged (" .. #body .. " bytes)") end
  last = n
  messages = messages + 1
  bytes = bytes + #body
end

local function peak_rss_kb()
  local f = io.open("/proc/self/status")
  if not f then return -1 end
  local text = f:read("*a")
  f:close()
  return tonumber(text:match("VmHWM:%s*(%d+)")) or -1
end

local frames = 0
UpdateBeat:Add(function()
  local now = Engine.Time.realtimeSinceStartup
  if now < START then return end
  if now < START + config.seconds then
    frames = frames + 1
    return
  end
  print(string.format("flood: %s frames %d seconds %g messages %d bytes %d faults %d peak_rss_kb %d",
                      config.mode, frames, config.seconds, messages, bytes, faults, peak_rss_kb()))
  if first_fault then print("flood: the first fault: " .. first_fault) end
  if config.mode ~= "quiet" and messages == 0 then
    print("flood: nothing arrived")
    faults = faults + 1
  end
  Engine.Application.Quit(faults == 0 and 0 or 1)
end)

function Main()
  local net = Hollin.LuaHelper.GetNetManager()
  if config.mode == "tcp" then
    Hollin.AppConst.SocketAddress = "127.0.0.1"
    Hollin.AppConst.SocketPort = config.tcp_port
    net:SendConnect()
  elseif config.mode == "udp" then
    net:UdpConnect("127.0.0.1", config.udp_port)
    local hello = Hollin.ByteBuffer.New()
    hello:WriteInt(1)
    net:SendUdpMessage(hello)
  end
end
