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

    -- The rich text's shared text template arrives through the bundle loader; a load of the same
    -- template asked for after it is answered after it.
    VantorRichText.Init()
    local template_ready
    Hollin.LuaHelper.GetResManager():LoadPrefab("common/text_for_rich", function() template_ready = true end)
    Story.WaitUntil(function() return template_ready end, "the rich text's text template", 10)
    Story.UiRoot()
    local panel = Story.OpenPanel("chat/ChatPanel")
    local chat = ChatPanel.Show(panel, line)
    -- The channel tag, the icon, the name and at least one piece of text (more where it wraps).
    Story.Check(chat.m_height > 0 and chat.Rect.childCount >= 4 and chat:GetMaxWidth() <= chat.m_width,
                "the chat line laid out %s high, %s wide in %d pieces", tostring(chat.m_height),
                tostring(chat:GetMaxWidth()), chat.Rect.childCount)
    Story.Say("laid out in %d pieces (channel tag, coin icon, underlined name, text), wrapped to %g px: %g px high",
              chat.Rect.childCount, chat.m_width, chat.m_height)
    WaitFrames(1)
    Story.Show("03_chat_line.png")
    ctx.chat_panel = panel
end
