-- Step: the clean quit. The game says goodbye to the server over the sealed channel, the server
-- answers and closes, the player closes its side; the game then quits with the story's status.
local Story = Story

return function(ctx)
    Session.SendSealed("bye")
    local answer = Session.ReceiveSealed("the server's goodbye")
    Story.Check(answer == "bye", "the server answered the goodbye with \"%s\"", answer)
    Story.Say("client -> sealed \"bye\"; server -> sealed \"%s\"", answer)
    Session.Close()
    local e = Session.Next("the connection to close")
    Story.Check(e.code == 102 or e.code == 103, "closing gave event %d %s", e.code,
                tostring(Session.CODE_NAMES[e.code]))
    Story.Say("the connection is closed (%s); quitting", Session.CODE_NAMES[e.code])
end
