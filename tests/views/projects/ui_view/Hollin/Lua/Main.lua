-- The script view component and the panel manager as a game's view scripts use them, driven by the
-- replayed input of input.jsonl: clicks against a long press, raw pointer events with positions, the
-- value events of toggles, input fields, sliders, scroll views and dropdowns with their arguments,
-- the sound requests by name, the interaction switch, and the view's destruction. Every check that
-- fails is printed; the run ends with a script error then, else with "ALL CHECKS PASSED" and Quit(0).

local checks = require("checks")
local check, fails_with = checks.check, checks.fails_with

local LuaBehaviour = Hollin.LuaBehaviour
local frame_of = {}            -- the frame of each call, by tag
local calls, scrolls = {}, {}  -- what the view's functions received, in order
local handed = setmetatable({}, {__mode = "v"})  -- every function handed to the host, held weakly

local function describe(v)
  if type(v) == "userdata" then
    local name = v.gameObject and v.gameObject.name or v.name
    return (name == nil or name == "") and "object" or name
  elseif type(v) == "table" and v.x ~= nil then
    return string.format("(%g,%g)", v.x, v.y)
  end
  return tostring(v)
end
local function line(tag, ...)
  local parts = {}
  for i = 1, select('#', ...) do parts[#parts + 1] = describe((select(i, ...))) end
  return tag .. "(" .. table.concat(parts, ",") .. ")"
end
local function rec(tag)
  local f = function(...)
    frame_of[tag] = Engine.Time.frameCount
    if tag == "scroll" then scrolls[#scrolls + 1] = {...} else calls[#calls + 1] = line(tag, ...) end
  end
  handed[#handed + 1] = f
  return f
end
local function live_handles()
  collectgarbage("collect")
  collectgarbage("collect")
  local n = 0
  for _ in pairs(handed) do n = n + 1 end
  return n
end

-- The script modules that the host calls by name.
SoundManager = {}
function SoundManager.PlayButtonSound(widget, audio) calls[#calls + 1] = line("button sound", widget, audio) end
function SoundManager.PlayToggleSound(widget, audio) calls[#calls + 1] = line("toggle sound", widget, audio) end
local view_table = {name = "the test view"}
local destroyed, handles_at_destroy = {}, nil
UIView = {}
function UIView.OnDestroy(self)
  destroyed[#destroyed + 1] = self
  handles_at_destroy = live_handles()
end

local pm = Hollin.LuaHelper.GetPanelManager()
local panel, view, scroll_at_close

local function on_open(obj)
  panel = obj
  local t = obj.transform
  local function widget(name, type) return t:Find(name).gameObject:GetComponent(type) end
  view = obj:GetComponent("LuaBehaviour")
  check(view ~= nil, "the panel template carries the view component")
  check(view.data == "from the template", "the view's data comes from the template")
  check(rawequal(pm.Parent, t.parent), "the panel sits under the UI root")
  view:SetSelf(view_table)

  local btn = widget("Btn", "Button")
  view:AddClick(btn, rec("click"))
  local hold = widget("Hold", "Button")
  view:AddClick(hold, rec("hold click"))
  view:AddPress(hold, rec("hold press"), 0.5, -1)
  local btn2 = widget("Btn2", "Button")
  btn2.onClick:AddListener(rec("other listener"))
  view:AddButtonClick(btn2, rec("button click"))
  check(btn2.onClick:GetListenerCount() == 1, "the registration replaced the button's listeners")
  view:AddToggleListen(widget("Toggle", "Toggle"), rec("toggle"))
  view:InputAddValueListen(widget("Input1", "InputField"), rec("input value"))
  view:InputAddFinishListen(widget("Input2", "InputField"), rec("input end"))
  view:SliderAddValueListen(widget("Slider", "Slider"), rec("slider"))
  view:ScorollAddValueListen(widget("Scroll", "ScrollRect"), rec("scroll"))
  local dd = widget("Dropdown", "Dropdown")
  view:DropDownAddOption(dd, {"一", "two", "three"})
  view:DropDownAddOption(dd, {})
  check(#dd.options == 3 and dd.options[1] == "一", "options are appended in order")
  view:DropDownAddListen(dd, rec("dropdown"))
  local pad = t:Find("Pad").gameObject
  view:AddPointDown(pad, rec("pad down"))
  view:AddBeginDrag(pad, rec("pad begin drag"))
  view:AddPointMove(pad, rec("pad move"))
  view:AddPointUp(pad, rec("pad up"))
  view:AddPointEnter(pad, rec("pad enter"))
  view:AddPointExit(pad, rec("pad exit"))

  -- Misuse reaches the script as errors; the two forgiving registrations do nothing.
  fails_with("invalid arguments to method: LuaBehaviour.AddClick", view.AddClick, view, btn, 42)
  fails_with("LuaBehaviour.AddPointDown: the object is nil", view.AddPointDown, view, nil, rec("nothing"))
  fails_with("LuaBehaviour.AddButtonClick: the button is nil", view.AddButtonClick, view, nil, rec("nothing"))
  view:AddPointUp(nil, rec("nothing"))
  view:AddPointEnter(nil, rec("nothing"))
  view:ClearToggleListen(nil)
  fails_with("invalid arguments to method: PanelManager.CreatePanel", pm.CreatePanel, pm, "ui/TestPanel", nil, true)
  fails_with("the UI root has no panel named 'Missing'", pm.SetPanelActive, pm, "ui/Missing", true)
end

local function at(frame)
  if frame == 80 then
    -- Opened again as a single panel: the same object comes back.
    pm:CreatePanel("ui/TestPanel", function(obj) check(rawequal(obj, panel), "is_single reuses the panel") end,
                   true, nil)
  elseif frame == 220 then
    LuaBehaviour.interactable = false
    check(LuaBehaviour.interactable == false, "the switch reads back")
  elseif frame == 225 then
    LuaBehaviour.interactable = true
  elseif frame == 230 then
    panel.transform:Find("Dropdown").gameObject:GetComponent("Dropdown").value = 2
  elseif frame == 235 then
    check(live_handles() > 0, "the view holds its handles while it lives")
    scroll_at_close = panel.transform:Find("Scroll").gameObject:GetComponent("ScrollRect").normalizedPosition
    pm:ClosePanel(panel.transform)
  elseif frame == 240 then
    local expected = {
      "button sound(Btn,nil)", "click(Btn)",
      "hold press(Hold)",
      "button sound(Btn2,Btn2)", "button click(Btn2)",
      "toggle sound(Toggle,nil)", "toggle(Toggle,false)",
      "input value(Input1,a)", "input value(Input1,ab)",
      "input end(Input2,名字)",
      "slider(0.5)",
      "pad enter((800,430))", "pad down((800,430))", "pad begin drag((830,430))", "pad move((830,430))",
      "pad up((830,430))", "pad exit((1200,700))",
      "slider(0.75)",
      "dropdown(2)",
    }
    check(#calls == #expected, "expected " .. #expected .. " calls, got " .. #calls .. ":\n  " ..
          table.concat(calls, "\n  "))
    for i = 1, math.max(#calls, #expected) do
      check(calls[i] == expected[i], "call " .. i .. ": expected " .. tostring(expected[i]) ..
            ", got " .. tostring(calls[i]))
    end
    check(frame_of["click"] == 101, "the click came with the release, frame " .. tostring(frame_of["click"]))
    local press = frame_of["hold press"] or 0
    -- Down at frame 110; more than 0.5 s of 1/60 s frames have passed 30 or 31 frames later.
    check(press >= 140 and press <= 141, "the long press came just after 0.5 s, frame " .. press)
    check(#scrolls >= 2, "the drag moved the scroll view")
    -- The drag began 30 pixels up (past the threshold) and went on 30 more: the content moved 30 of
    -- the 400 pixels it can scroll.
    local last = scrolls[#scrolls] and scrolls[#scrolls][1]
    local now = scroll_at_close
    check(last and math.abs(last.y - 0.925) < 1e-4 and last.x == now.x and last.y == now.y,
          "the normalised position as the toolkit reports it: " .. describe(last) .. ", now " .. describe(now))
    check(#destroyed == 1 and rawequal(destroyed[1], view_table), "UIView.OnDestroy got the view's table once")
    check(handles_at_destroy and handles_at_destroy > 0, "OnDestroy comes before the handles are released")
    check(live_handles() == 0, "every handle went with the panel, " .. live_handles() .. " still held")
    checks.Finish()
  end
end

function Main()
  local resources = Hollin.LuaHelper.GetResManager()
  resources:LoadPrefab("ui/GuiCanvas", function(assets)
    local root = resources:GetInstance(assets[1])
    check(root.tag == "GuiCanvas", "the UI root template carries its tag")
    pm:CreatePanel("ui/TestPanel", on_open, true, nil)
  end)
  UpdateBeat:Add(function() at(Engine.Time.frameCount) end)
end
