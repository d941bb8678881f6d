-- The script side of UI sounds, which the host asks for by name when a button or a toggle is used:
-- the widget's own audio source plays when it has a clip, else the built-in click, through the sound
-- manager (which stays silent while sound effects are switched off).
SoundManager = {requests = 0}

local function play(audio)
    SoundManager.requests = SoundManager.requests + 1
    local sound = Hollin.LuaHelper.GetSoundManager()
    if sound == nil or sound.CanPlaySoundEffect == nil or not sound:CanPlaySoundEffect() then return end
    if audio ~= nil and audio.clip ~= nil then
        audio:Play()
        return
    end
    local click = sound:LoadAudioClip("sound/click")
    if click ~= nil then sound:Play(click, Vector3.New(0, 0, 0)) end
end

function SoundManager.PlayButtonSound(widget, audio)
    play(audio)
end

function SoundManager.PlayToggleSound(widget, audio)
    play(audio)
end

return SoundManager
