-- Step: the sound switch. The town music loops on the framework root's audio source; the player
-- switches sound effects off (stored as "Hollin_SoundEffect" = 0), a click then makes no sound, on
-- again it does; switching the music off stops it. The run's audio mix records what sounded.
local Story = Story

local function one_shot()
    return Engine.SceneObject.Find("One shot audio")
end

return function(ctx)
    local sound = Hollin.LuaHelper.GetSoundManager()
    if sound == nil or sound.PlayBacksound == nil then
        Story.NotBuilt("the sound manager")
        return
    end
    local store = Engine.SettingsStore
    store.DeleteKey("Hollin_BackSound")
    store.DeleteKey("Hollin_SoundEffect")
    local music = sound.gameObject:GetComponent("AudioSource")  -- on the framework root object
    Story.Check(music ~= nil, "the framework root object carries no audio source for the music")
    local tune = sound:LoadAudioClip("sound/bgm_town")
    Story.Check(tune ~= nil, "no built-in town music at sound/bgm_town (Resources/sound/bgm_town.wav)")
    sound:PlayBacksound("sound/bgm_town", sound:CanPlayBackSound())
    Story.Check(music.isPlaying and music.loop, "the town music does not loop (playing %s, looping %s)",
                tostring(music.isPlaying), tostring(music.loop))
    Story.Say("music on: %s loops (%.2f s a round)", music.clip.name, music.clip.length)
    WaitSeconds(1)

    local click = sound:LoadAudioClip("sound/click")
    Story.Check(click ~= nil, "no built-in click sound at sound/click")
    store.SetInt("Hollin_SoundEffect", 0)
    Story.Check(not sound:CanPlaySoundEffect(), "the effects switch does not read back as off")
    sound:Play(click, Vector3.New(0, 0, 0))
    Story.Check(one_shot() == nil, "a click sounded with sound effects off")
    Story.Say("sound effects switched off: a click makes no sound")
    WaitSeconds(0.5)
    store.SetInt("Hollin_SoundEffect", 1)
    sound:Play(click, Vector3.New(0, 0, 0))
    Story.Check(one_shot() ~= nil, "no click sounded with sound effects on")
    Story.Say("sound effects switched on: the click sounds (%.2f s)", click.length)
    WaitSeconds(0.5)

    store.SetInt("Hollin_BackSound", 0)
    sound:PlayBacksound("sound/bgm_town", sound:CanPlayBackSound())
    Story.Check(not music.isPlaying, "the music plays on with its switch off")
    Story.Say("music switched off: it stops")
    store.DeleteKey("Hollin_BackSound")
    store.DeleteKey("Hollin_SoundEffect")
end
