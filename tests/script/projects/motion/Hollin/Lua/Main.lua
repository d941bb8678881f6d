-- Tweens, skeleton animations and sound as scripts use them. The test that runs this project writes the
-- clips "Resources/sound/bgm" (0.25 of full scale) and "Resources/sound/click" (0.5, a quarter second)
-- and checks the --audio-out mix against the times printed here. Every check that fails is printed; the
-- run ends with a script error then, else with "ALL CHECKS PASSED" and Quit(0).

local checks = require "checks"
local check, fails_with = checks.check, checks.fails_with
local function near(a, b, eps) return math.abs(a - b) < (eps or 1e-3) end

local Tweens, Ease, LoopType = Tween.Tweens, Tween.Ease, Tween.LoopType
local Time, SceneObject = Engine.Time, Engine.SceneObject
local frame = 1 / 60

-- Steps run in order once their time (seconds after Main) has come.
local steps, start = {}, nil
local function at(seconds, f) steps[#steps + 1] = {at = seconds, run = f} end
local function now() return Time.time - start end

-- The tween package ---------------------------------------------------------------------------------
local mover, speaker, move, value, order, seq

at(0, function()
  mover = SceneObject.New("mover")
  speaker = mover:AddComponent("AudioSource")
  move = Tweens.LocalMove(mover.transform, Vector3.New(10, 0, 0), 1):SetEase(Ease.Linear):SetAutoKill(false)
  check(move.ease == Ease.Linear and move.loops == 1 and move:Duration() == 1, "the tween's settings")
  check(move.target == mover.transform, "a shortcut targets its component")
  value = 0
  Tweens.To(function() return value end, function(v) value = v end, 8, 0.5):SetEase(Ease.InQuad)
  order = {}
  seq = Tweens.Sequence()
  seq:AppendCallback(function() order[#order + 1] = "first" end)
     :AppendInterval(0.25)
     :AppendCallback(Hollin.Util.GenTweenCallback(function() order[#order + 1] = "made by Util" end))
     :OnComplete(function() order[#order + 1] = "done" end)
  check(seq:Duration() == 0.25, "the sequence's duration")
  fails_with("unknown ease 999", move.SetEase, move, 999)
  local nested = Tweens.To(function() return 0 end, function() end, 1, 1)
  Tweens.Sequence():Append(nested)
  fails_with("in a sequence already", Tweens.Sequence().Append, Tweens.Sequence(), nested)
  fails_with("no transform to tween", Tweens.Move, nil, Vector3.New(), 1)
  -- Every component class carries the twelve controls, whoever registered it.
  for _, name in ipairs({"TweenTogglePause", "TweenSmoothRewind", "TweenRewind", "TweenRestart",
                         "TweenPlayForward", "TweenPlayBackwards", "TweenPlay", "TweenPause", "TweenGoto",
                         "TweenFlip", "TweenKill", "TweenComplete"}) do
    check(type(speaker[name]) == "function", "an audio source has " .. name)
    check(type(mover.transform[name]) == "function", "a transform has " .. name)
    check(type(Hollin.LuaHelper.GetSoundManager()[name]) == "function", "a manager has " .. name)
  end
  check(Hollin.Util.TweenKill == nil, "a class with static members only has none")
end)

at(0.5, function()
  local t = move:Elapsed()
  check(near(mover.transform.localPosition.x, 10 * t), "the move at " .. t .. ": " .. mover.transform.localPosition.x)
  check(value == 8, "the InQuad tween is over: " .. value)
  check(speaker:TweenPause() == 1, "pausing through another component of the object")
  check(not move:IsPlaying(), "paused")
end)

at(0.75, function()
  check(speaker:TweenGoto(0.25) == 1 and near(mover.transform.localPosition.x, 2.5), "go to 0.25 s")
  check(speaker:TweenComplete() == 1 and mover.transform.localPosition.x == 10, "complete")
  check(#order == 3 and order[1] == "first" and order[2] == "made by Util" and order[3] == "done",
        "the sequence's callbacks in order: " .. table.concat(order, ", "))
  check(not seq:IsActive(), "a completed sequence is killed")
  check(speaker:TweenKill() == 1 and not move:IsActive(), "kill")
  check(speaker:TweenKill() == 0, "nothing left to kill on the object")
end)

-- The skeleton package ------------------------------------------------------------------------------
local anim, skeleton_events, skeleton_start

at(0, function()
  local data = Engine.Resources.Load("hero")
  check(data ~= nil and data.width == 64, "skeleton data from the built-in resources")
  check(data:GetAnimationDuration("walk") == 0.5 and data:GetAnimationDuration("fly") == nil, "durations")
  anim = SceneObject.New("hero"):AddComponent("SkeletonAnimation")
  anim.skeletonDataAsset = data
  anim:SetSkin("gold")
  check(anim.skin == "gold", "the skin")
  fails_with("no skin \"red\"", anim.SetSkin, anim, "red")
  local state = anim.AnimationState
  skeleton_events = {}
  state:OnEvent(function(entry, event)
    skeleton_events[#skeleton_events + 1] = {event.name .. " " .. event.stringValue, now() - skeleton_start}
  end)
  state:OnComplete(function(entry)
    skeleton_events[#skeleton_events + 1] = {"complete " .. entry.animationName, now() - skeleton_start}
  end)
  skeleton_start = now()
  local entry = state:SetAnimation(0, "walk", false)
  check(entry.animationName == "walk" and entry.trackIndex == 0, "the track entry")
  state:AddAnimation(0, "idle", true, 0)
  fails_with("has no animation \"fly\"", state.SetAnimation, state, 0, "fly", false)
end)

at(1, function()
  -- Fired in the frame whose step passes their time.
  local e = skeleton_events
  check(#e == 2, "two notifications: " .. #e)
  check(e[1][1] == "step left" and e[1][2] >= 0.25 and e[1][2] < 0.25 + frame + 1e-4,
        "the event at 0.25 s, heard at " .. tostring(e[1] and e[1][2]))
  check(e[2][1] == "complete walk" and e[2][2] >= 0.5 and e[2][2] < 0.5 + frame + 1e-4,
        "walk completes at 0.5 s, heard at " .. tostring(e[2] and e[2][2]))
  check(anim.AnimationState:GetCurrent(0).animationName == "idle", "idle took over")
end)

-- Sound -----------------------------------------------------------------------------------------------
local sound, music, click, muted

at(0, function()
  sound = Hollin.LuaHelper.GetSoundManager()
  music = SceneObject.Find("GameManager"):GetComponent("AudioSource")
  check(music ~= nil, "the framework root object carries the music source")
  check(sound:CanPlayBackSound() and sound:CanPlaySoundEffect(), "both switches on when nothing is stored")
  sound:PlayBacksound("sound/bgm", sound:CanPlayBackSound())
  print(string.format("music from %.6f", Time.time))
  check(music.isPlaying and music.loop and music.clip.name == "bgm", "the music loops")
  click = sound:LoadAudioClip("sound/click")
  check(click ~= nil and click.length == 0.25, "a clip from the built-in resources")
  check(sound:LoadAudioClip("sound/click") == click, "loaded once")
  check(sound:LoadAudioClip("sound/none") == nil, "a missing clip")
  muted = SceneObject.New("muted"):AddComponent("AudioSource")
  muted.mute = true
  muted.clip = click
  muted:Play()
  check(muted.isPlaying, "a muted source plays (silently)")
end)

at(0.5, function()
  check(not muted.isPlaying, "the quarter-second clip is over")
  sound:Play(click, Vector3.New(1, 2, 3))
  print(string.format("click at %.6f", Time.time))
  check(SceneObject.Find("One shot audio") ~= nil, "a one-shot object")
end)

at(1, function()
  check(SceneObject.Find("One shot audio") == nil, "gone when its clip ended")
  Engine.SettingsStore.SetInt("Hollin_SoundEffect", 0)
  check(not sound:CanPlaySoundEffect(), "stored off")
  sound:Play(click, Vector3.New(0, 0, 0))
  print(string.format("silent click at %.6f", Time.time))
  check(SceneObject.Find("One shot audio") == nil, "no one-shot while effects are off")
end)

at(1.25, function()
  sound:PlayBacksound("sound/bgm", false)
  print(string.format("music off at %.6f", Time.time))
  check(not music.isPlaying and music.clip == nil, "the music stops and its clip goes")
  Engine.SettingsStore.DeleteKey("Hollin_SoundEffect")
end)

at(1.5, function()
  checks.Finish()
end)

function Main()
  for i, step in ipairs(steps) do step.index = i end
  table.sort(steps, function(a, b)
    if a.at ~= b.at then return a.at < b.at end
    return a.index < b.index
  end)
  start = Time.time
  UpdateBeat:Add(function()
    while #steps > 0 and now() >= steps[1].at - 1e-6 do
      table.remove(steps, 1).run()
    end
  end)
  -- The steps at 0 run now.
  while #steps > 0 and steps[1].at <= 0 do table.remove(steps, 1).run() end
end
