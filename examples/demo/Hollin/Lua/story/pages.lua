-- Step: a paged view. The chat panel's tabs are a page view: selecting the guild tab shows its page
-- and hides the world chat; the view reports the new index to the script.
local Story = Story

return function(ctx)
    if PageView == nil or ctx.chat_panel == nil then
        Story.NotBuilt("paged views (PageView)", ctx.chat_panel == nil and "the chat panel it pages did not open" or nil)
        return
    end
    local panel = ctx.chat_panel
    local pages = panel:GetComponent("PageView")
    Story.Check(pages ~= nil, "the chat panel carries no page view")
    local reported = {}
    pages:RegIndexCallback(function(index) reported[#reported + 1] = index end)
    Story.Check(pages.Index == 0, "the world page is not the first shown (index %d)", pages.Index)
    pages:SetIndex(1)
    Story.WaitUntil(function() return reported[#reported] == 1 end, "the page view to report the guild page", 5)
    local world = panel.transform:Find("window/page_world").gameObject
    local guild = panel.transform:Find("window/page_guild").gameObject
    Story.Check(guild.activeInHierarchy and not world.activeInHierarchy,
                "after selecting the guild tab: guild page shown %s, world page shown %s",
                tostring(guild.activeInHierarchy), tostring(world.activeInHierarchy))
    Story.Say("the guild tab selected: page %d shows the guild news, the world chat is hidden", pages.Index)
    WaitFrames(1)
    Story.Show("04_paged_view.png")
    pages:SetIndex(0)
    Story.WaitUntil(function() return reported[#reported] == 0 end, "the page view to go back to the world page", 5)
    Story.Say("back to page %d, the world chat", pages.Index)
    Hollin.LuaHelper.GetPanelManager():ClosePanel(panel.transform)
end
