-- Step: the sound switch: sound effects off and on again, remembered in the settings store.
local Story = Story

return function(ctx)
    local sound = Hollin.LuaHelper.GetSoundManager and Hollin.LuaHelper.GetSoundManager()
    if sound == nil or sound.PlaySound == nil then
        Story.NotBuilt("the sound manager")
        return
    end
    Story.Fail("the sound step is not written yet")
end
