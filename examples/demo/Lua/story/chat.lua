-- Step: a rich-text chat line. The game asks the server for the latest chat line over the sealed
-- channel and lays it out in the chat panel: coloured runs, an inline icon, an underlined name.
local Story = Story

return function(ctx)
    if VantorRichText == nil then
        Story.NotBuilt("rich text (VantorRichText)")
        return
    end
    require "UI/Chat/ChatPanel"
    Session.SendSealed("chat")
    local text = Session.ReceiveSealed("the chat line")
    local line = ChatPanel.Parse(text)
    Story.Check(line ~= nil, "the server's chat message is not a chat line: \"%s\"", text)
    Story.Say("server -> sealed chat line from %s in %s: %s", line.speaker, line.channel, line.text)

    VantorRichText.Init()
    Story.UiRoot()
    local panel = Story.OpenPanel("chat/ChatPanel")
    local chat = ChatPanel.Show(panel, line)
    Story.Check(chat.m_height > 0 and chat.Rect.childCount == 4,
                "the chat line laid out %s high in %d pieces", tostring(chat.m_height), chat.Rect.childCount)
    Story.Say("laid out in %d pieces (channel, icon, underlined name, text), %g px wide, %g px high",
              chat.Rect.childCount, chat:GetMaxWidth(), chat.m_height)
    WaitFrames(1)
    Story.Snapshot("03_chat_line.png")
    WaitFrames(1)
    ctx.chat_panel = panel
end
