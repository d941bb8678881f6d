-- Step: DES both ways. Every body from now on is sealed with the agreed secret: the login request goes
-- out sealed, the server opens it, answers by its rules and seals the answer.
local Story = Story

return function(ctx)
    local request = "login " .. (ctx.account or "hollin_player")
    local sealed = Session.SendSealed(request)
    Story.Say("client -> \"%s\" sealed into %d bytes %s", request, #sealed, Session.Hex(sealed, 16))
    local answer, cipher = Session.ReceiveSealed("the answer to the login")
    Story.Say("server -> %d sealed bytes %s, opened: \"%s\"", #cipher, Session.Hex(cipher, 16), answer)
    Story.Check(answer:find("welcome", 1, true) == 1, "the server answered \"%s\" instead of a welcome", answer)
    Story.Check(cipher ~= answer, "the answer came in the clear")
end
