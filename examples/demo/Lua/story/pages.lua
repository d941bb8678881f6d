-- Step: a paged view: the chat panel's tabs switch its pages.
local Story = Story

return function(ctx)
    if PageView == nil then
        Story.NotBuilt("paged views (PageView)")
        return
    end
    Story.Fail("the paged view step is not written yet")
end
