-- A game whose handlers fail, one of each kind that no caller receives: Network.OnSocket, a coroutine
-- after WaitSeconds, an UpdateBeat handler and a click callback (the replayed click of frame 151). Each
-- fails once; what comes after it is recorded, by frame counted from the first UpdateBeat (frame 0): the
-- network events behind the failing one, the coroutine next to it, the frames after it, the second click
-- (frame 181, counted as the engine does). At frame 250 it prints what it saw and "KEPT GOING", and
-- quits with 0.

local first_frame
local function frame() return Engine.Time.frameCount - (first_frame or Engine.Time.frameCount) end
local seen, clicked = {}, {}
local function note(what) seen[#seen + 1] = what .. "@" .. frame() end

Network = {}
function Network.OnSocket(code, buffer)
  local body = tostring(buffer:ToBytes())
  if body == "bad" then
    note("failing on bad")
    error("the socket handler fails on " .. body)
  end
  note("socket " .. body)
end
SoundManager = {PlayButtonSound = function() end}
UIView = {OnDestroy = function() end}

local clicks = 0
local function on_click()
  clicks = clicks + 1
  clicked[#clicked + 1] = "click " .. clicks .. "@" .. Engine.Time.frameCount
  if clicks == 1 then error("the click handler fails") end
end

local frames_after = 0
UpdateBeat:Add(function()
  first_frame = first_frame or Engine.Time.frameCount
  local f = frame()
  if f == 5 then
    for _, body in ipairs({"bad", "behind 1", "behind 2"}) do Hollin.NetworkManager.AddEvent(104, body) end
  end
  if f == 60 then error("the frame handler fails at frame 60") end
  if f > 60 then frames_after = frames_after + 1 end
  if Engine.Time.frameCount == 250 then
    print("seen: " .. table.concat(seen, ", "))
    print("clicked: " .. table.concat(clicked, ", "))
    print("frames after the failing one: " .. frames_after)
    print("KEPT GOING")
    Engine.Application.Quit(0)
  end
end)

function Main()
  StartCoroutine(function()
    WaitSeconds(0.5)
    error("the coroutine fails after its wait")
  end)
  StartCoroutine(function()
    WaitSeconds(1)
    note("the other coroutine")
  end)
  local resources = Hollin.LuaHelper.GetResManager()
  resources:LoadPrefab("ui/GuiCanvas", function(assets)
    resources:GetInstance(assets[1])
    Hollin.LuaHelper.GetPanelManager():CreatePanel("ui/ClickPanel", function(panel)
      local btn = panel.transform:Find("Btn").gameObject:GetComponent("Button")
      panel:GetComponent("LuaBehaviour"):AddClick(btn, on_click)
    end, true, nil)
  end)
end
