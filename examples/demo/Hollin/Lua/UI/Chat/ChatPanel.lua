-- The chat panel's view script (packed into lua/lua_ui_chat.unity3d): lays a chat line out in the
-- panel's rich-text area. A line from the server is "chat|CHANNEL|SPEAKER|TEXT".
ChatPanel = {}

local CHANNEL = {r = 0.6, g = 0.75, b = 1, a = 1}
local SPEAKER = {r = 1, g = 0.82, b = 0.25, a = 1}
local TEXT = {r = 1, g = 1, b = 1, a = 1}

--- The parts of a chat line, or nil when it is not one.
function ChatPanel.Parse(line)
    local channel, speaker, text = line:match("^chat|([^|]*)|([^|]*)|(.*)$")
    if not channel then return nil end
    return {channel = channel, speaker = speaker, text = text}
end

--- Adds the line to the panel's chat area: the channel tag, the coin icon, the speaker's name
--- underlined (clicking it calls on_speaker), the text; then lays the area out.
function ChatPanel.Show(panel, line, on_speaker)
    local chat = panel.transform:Find("window/page_world/chat").gameObject:GetComponent("VantorRichText")
    chat:AddText("[" .. line.channel .. "] ", CHANNEL, 16)
    chat:AddRect(panel.transform:Find("window/page_world/coin").gameObject)
    chat:AddText(" " .. line.speaker, SPEAKER, 16, true, on_speaker or function() end)
    chat:AddText(": " .. line.text, TEXT, 16)
    chat:DrawOrRefresh()
    return chat
end

return ChatPanel
