-- The game session: the network manager's events queued for the story, the login handshake with the
-- game server, and message bodies sealed with DES once both sides agree on the secret.
--
-- Handshake, one message each step (64-bit values as 8 bytes, least significant first):
--   server: challenge            client: Crypt.DhExchange(key)
--   server: its exchange         both: secret = Crypt.DhSecret(other exchange, own key)
--   client: Crypt.Hmac64(challenge, secret)
--   server: Crypt.DesEncode(secret, "OK")
Session = {}

local events = {}  -- {code, bytes} in arrival order
local net

-- Called by the host for every network event, on the main thread.
Network = {}
function Network.Start()
    net:SendConnect()
end
function Network.OnSocket(code, buffer)
    events[#events + 1] = {code = code, bytes = tostring(buffer:ToBytes())}
end

local CODE_NAMES = {[101] = "Connect", [102] = "Exception", [103] = "Disconnect", [104] = "Message",
                    [105] = "MessageFailed", [106] = "UdpMessage"}
Session.CODE_NAMES = CODE_NAMES

--- The next network event, waited for at most `seconds` of wall-clock time.
function Session.Next(what, seconds)
    Story.WaitUntil(function() return #events > 0 end, what, seconds or 20)
    return table.remove(events, 1)
end

--- The next event, which must be a message; its body.
function Session.NextMessage(what)
    local e = Session.Next(what)
    Story.Check(e.code == 104, "expected a message (%s), got event %d %s", what, e.code,
                tostring(CODE_NAMES[e.code]))
    return e.bytes
end

function Session.Connect(host, port)
    Hollin.AppConst.SocketAddress = host
    Hollin.AppConst.SocketPort = port
    net = Hollin.LuaHelper.GetNetManager()
    net:OnInit()  -- calls Network.Start, which connects
    local e = Session.Next("the connection to " .. host .. ":" .. port)
    Story.Check(e.code == 101, "connecting gave event %d %s", e.code, tostring(CODE_NAMES[e.code]))
    return net
end

--- Sends raw bytes as one message body.
function Session.SendRaw(bytes)
    local buffer = Hollin.ByteBuffer.New()
    buffer:WriteBytesNoLenth(bytes)
    net:SendMessage(buffer)
end

function Session.Hex(bytes, max)
    local shown = bytes:sub(1, max or 8)
    return (shown:gsub(".", function(c) return string.format("%02x", c:byte()) end)) ..
               (#bytes > #shown and "..." or "")
end

--- Runs the handshake; returns the agreed secret.
function Session.Handshake()
    local key = Crypt.RandomKey()
    local challenge = Session.NextMessage("the server's challenge")
    Story.Check(#challenge == 8, "the challenge has %d bytes, not 8", #challenge)
    Story.Say("server -> challenge %s", Session.Hex(challenge))
    local exchange = tostring(Crypt.DhExchange(key))
    Session.SendRaw(exchange)
    Story.Say("client -> its exchange %s (its key stays here)", Session.Hex(exchange))
    local theirs = Session.NextMessage("the server's exchange")
    Story.Check(#theirs == 8, "the server's exchange has %d bytes, not 8", #theirs)
    Story.Say("server -> its exchange %s", Session.Hex(theirs))
    local secret = tostring(Crypt.DhSecret(theirs, key))
    local proof = tostring(Crypt.Hmac64(challenge, secret))
    Session.SendRaw(proof)
    Story.Say("client -> proof Hmac64(challenge, secret) %s", Session.Hex(proof))
    local answer = Session.NextMessage("the server's verdict")
    local verdict = Crypt.DesDecode(secret, answer)
    Story.Check(verdict ~= nil and tostring(verdict) == "OK", "the server refused the proof (%s)",
                verdict and tostring(verdict) or answer)
    Session.secret = secret
    return secret
end

--- Sends a text sealed with the agreed secret; returns the cipher bytes.
function Session.SendSealed(text)
    local sealed = tostring(Crypt.DesEncode(Session.secret, text))
    Session.SendRaw(sealed)
    return sealed
end

--- Waits for the next message and opens it; returns the plain text and the cipher bytes.
function Session.ReceiveSealed(what)
    local sealed = Session.NextMessage(what)
    local plain = Crypt.DesDecode(Session.secret, sealed)
    Story.Check(plain ~= nil, "the server's message (%s) does not decrypt: %s", what, Session.Hex(sealed, 16))
    return tostring(plain), sealed
end

function Session.Close()
    if net then net:Close() end
end

return Session
