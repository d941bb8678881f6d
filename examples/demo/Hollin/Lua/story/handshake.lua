-- Step: the key exchange. The player connects to the game server and both sides agree on a secret
-- without sending it: Diffie-Hellman exchanges, then a proof that this side holds the secret.
local Story = Story

return function(ctx)
    local server = Story.servers.game
    Session.Connect(server.host, server.port)
    Story.Say("connected to the game server at %s:%d", server.host, server.port)
    local secret = Session.Handshake()
    Story.Say("server -> DES(\"OK\"): the proof matches; both sides hold the same %d-byte secret", #secret)
end
