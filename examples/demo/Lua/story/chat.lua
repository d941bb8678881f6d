-- Step: a rich-text chat line, laid out in the chat panel.
local Story = Story

return function(ctx)
    if VantorRichText == nil then
        Story.NotBuilt("rich text (VantorRichText)")
        return
    end
    Story.Fail("the chat step is not written yet")
end
