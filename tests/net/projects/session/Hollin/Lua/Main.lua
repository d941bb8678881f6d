-- A game session against the development server, run by the player: the login handshake (each step
-- sent from inside Network.OnSocket), an encrypted round trip, a datagram, Close, and a send made after
-- it. The test writes net_config.lua with the server's ports beside this file.

local config = require("net_config")

local failures = {}
local function check(ok, what)
  if not ok then failures[#failures + 1] = what end
end

local function finish()
  if #failures == 0 then
    print("ALL CHECKS PASSED")
    Engine.Application.Quit(0)
  else
    for _, f in ipairs(failures) do print("FAILED: " .. f) end
    Engine.Application.Quit(1)
  end
end

local net
local key = Crypt.RandomKey()
local challenge, secret
local sequence_ids = {}
local stage = "connect"
local closed_frame

local function send(bytes)
  local buffer = Hollin.ByteBuffer.New()
  buffer:WriteBytesNoLenth(bytes)
  sequence_ids[#sequence_ids + 1] = net:SendMessage(buffer)
end

local function text_message(text)
  local buffer = Hollin.ByteBuffer.New()
  buffer:WriteString(text)
  return buffer
end

local function plain(bytes)
  local text = Crypt.DesDecode(secret, bytes)
  return text and tostring(text)
end

Network = {}

function Network.Start()
  net:SendConnect()
end

function Network.OnSocket(code, buffer)
  local body = tostring(buffer:ToBytes())
  if (code == 102 or code == 103) and stage ~= "closed" then
    check(false, "the connection ended early with " .. code .. " at the stage " .. stage)
    finish()
  elseif stage == "connect" then
    check(code == 101, "the first event is Connect, not " .. code)
    stage = "challenge"
  elseif stage == "challenge" then
    check(code == 104 and #body == 8, "the challenge is 8 bytes")
    challenge = body
    send(Crypt.DhExchange(key))
    stage = "exchange"
  elseif stage == "exchange" then
    check(code == 104 and #body == 8, "the server's exchange is 8 bytes")
    secret = Crypt.DhSecret(body, key)
    send(Crypt.Hmac64(challenge, secret))
    stage = "agreed"
  elseif stage == "agreed" then
    check(plain(body) == "OK", "the server accepts the proof")
    send(Crypt.DesEncode(secret, "hello over DES"))
    stage = "echo"
  elseif stage == "echo" then
    check(plain(body) == "hello over DES", "the encrypted echo decrypts")
    check(table.concat(sequence_ids, ",") == "2,3,4", "SendMessage gave " .. table.concat(sequence_ids, ","))
    net:UdpConnect("127.0.0.1", config.udp_port)
    net:SendUdpMessage(text_message("a datagram"))
    stage = "udp"
  elseif stage == "udp" then
    check(code == 104 and buffer:ReadString() == "a datagram", "the datagram comes back as a message")
    net:Close()
    stage = "closed"
  elseif stage == "closed" then
    check(code == 102, "Close gives Exception, not " .. code)
    check(not net.connected, "not connected after Close")
    closed_frame = Engine.Time.frameCount
    net:SendMessage(text_message("too late"))
    stage = "failed"
  elseif stage == "failed" then
    check(code == 105 and buffer:ReadString() == "too late", "the unsent body comes back with MessageFailed")
    check(Engine.Time.frameCount == closed_frame, "in the frame of the send")
    finish()
  end
end

function Main()
  Hollin.AppConst.SocketAddress = "127.0.0.1"
  Hollin.AppConst.SocketPort = config.tcp_port
  net = Hollin.LuaHelper.GetNetManager()
  net:OnInit()
end
