-- The engine's UI toolkit as scripts see it, driven by the replayed input of input.jsonl: widget events
-- with script listeners (added, removed, called with the event's arguments, let go of with their
-- widget), the input field's validator, widget and layout properties, input and key codes, and the
-- event system. Every check that fails is printed; the run ends with a script error then, else with
-- "ALL CHECKS PASSED" and Quit(0).

local checks = require("checks")
local check, fails_with = checks.check, checks.fails_with
local function near(a, b) return math.abs(a - b) < 1e-5 end

local UI, Input, KeyCode, EventSystem = Engine.UI, Engine.Input, Engine.KeyCode, Engine.EventSystems.EventSystem
local got = {}  -- what the listeners received, in order
local function note(text) got[#got + 1] = text end
local w = {}     -- the widgets, by name
local doomed_listener = setmetatable({}, {__mode = "v"})
local doomed_event

local function on_widgets(panel)
  local function find(name, type) return panel.transform:Find(name).gameObject:GetComponent(type) end
  w.btn, w.toggle, w.input = find("Btn", "Button"), find("Toggle", "Toggle"), find("Input", "InputField")
  w.slider, w.label, w.group = find("Slider", "Slider"), find("Label", "Text"), find("Group", "CanvasGroup")
  w.btn2, w.list, w.choice = find("Group/Btn2", "Button"), find("List", "VerticalLayoutGroup"), find("Choice", "Dropdown")

  -- Listeners: added in order, removed by the same function.
  local first = function() note("first") end
  w.btn.onClick:AddListener(first)
  w.btn.onClick:AddListener(function() note("second") end)
  check(w.btn.onClick:GetListenerCount() == 2, "two listeners")
  check(w.btn.onClick:RemoveListener(first) == true, "RemoveListener finds the function")
  check(w.btn.onClick:RemoveListener(first) == false, "and only once")
  fails_with("UIEvent.AddListener: the listener must be a function", w.btn.onClick.AddListener, w.btn.onClick, nil)
  w.toggle.onValueChanged:AddListener(function(on) note("toggle " .. tostring(on)) end)
  w.btn2.onClick:AddListener(function() note("btn2") end)
  w.choice.onValueChanged:AddListener(function(i) note("choice " .. i) end)
  w.slider.onValueChanged:AddListener(function(v) note(string.format("slider %.2f", v)) end)
  w.slider.value = 0.25
  w.slider:SetValueWithoutNotify(0.75)
  check(near(w.slider.value, 0.75), "set without notifying")

  -- The validator refuses digits and upper-cases letters (a character given back as a string).
  w.input.onValidateInput = function(text, caret, ch)
    if ch >= 48 and ch <= 57 then return 0 end
    return string.upper(string.char(ch))
  end
  w.input.onValueChanged:AddListener(function(text) note("typed " .. text) end)
  w.input.onEndEdit:AddListener(function(text) note("ended " .. text) end)

  -- Properties read back what was written.
  w.label.text = "你好 Hello"
  check(w.label.preferredWidth > 0, "text has a width")
  w.label.alignment = Engine.TextAnchor.MiddleCenter
  check(w.label.alignment == 4, "alignment")
  w.label.color = Color.New(1, 0, 0, 1)
  check(w.label.color.r == 1 and w.label.color.g == 0, "colour")
  local outline = panel.transform:Find("Label").gameObject:GetComponent("Outline")
  outline.effectDistance = Vector2.New(2, -2)
  check(outline.effectDistance.x == 2, "outline distance")
  w.list.padding = {left = 1, right = 2, top = 3, bottom = 4}
  check(w.list.padding.top == 3 and w.list.padding.left == 1, "padding crosses as a table")
  w.list.spacing = 6
  check(w.list.spacing == 6, "spacing")
  local canvas = Engine.SceneObject.FindWithTag("GuiCanvas"):GetComponent("Canvas")
  canvas.sortingOrder = 40000
  check(canvas.sortingOrder == 32767, "a canvas order is clamped: " .. canvas.sortingOrder)
  canvas.sortingOrder = 0
  w.choice:AddOptions({"x", "y"})
  w.choice.value = 1
  check(w.choice.value == 1 and #w.choice.options == 2, "dropdown value and options")

  -- A listener goes with its widget.
  local doomed = find("Doomed", "Button")
  doomed_event = doomed.onClick
  local f = function() note("doomed") end
  doomed_listener[1] = f
  doomed_event:AddListener(f)
  f = nil
  Engine.Object.Destroy(doomed.gameObject)
end

local function at(frame)
  if frame == 90 then
    collectgarbage("collect")
    collectgarbage("collect")
    check(doomed_listener[1] == nil, "the destroyed widget let go of its listener")
    fails_with("UIEvent: its widget has been destroyed", doomed_event.AddListener, doomed_event, function() end)
  elseif frame == 100 then
    local m = Input.mousePosition
    check(m.x == 180 and m.y == 530, "the mouse is where the press was")
    check(Input.GetMouseButtonDown(0), "pressed this frame")
  elseif frame == 120 then
    check(EventSystem.currentSelectedGameObject == w.input.gameObject, "the pressed field is selected")
  elseif frame == 121 then
    check(Input.inputString == "a1b2", "the frame's typed text: " .. Input.inputString)
    check(w.input.text == "AB", "the validator kept and changed characters: " .. w.input.text)
  elseif frame == 122 then
    check(Input.GetKeyDown(KeyCode.Return) and Input.GetKey("return"), "the key went down this frame")
    check(not Input.GetKeyUp(KeyCode.Return), "and is not up")
  elseif frame == 123 then
    check(Input.GetKeyUp(KeyCode.Return) and not Input.GetKey(KeyCode.Return), "released")
    w.group.interactable = false
    check(not w.btn2:IsInteractable(), "a group switches its buttons off")
  elseif frame == 140 then
    check(EventSystem.IsPointerOverGameObject(), "the pointer is over the button")
    check(KeyCode.A == "a" and KeyCode.Alpha1 == "1" and KeyCode.F12 == "f12", "key codes name the keys")
    local expected = {
      "slider 0.25", "choice 1",
      "second",
      "toggle false",
      "typed A", "typed AB", "ended AB",
    }
    check(#got == #expected, "expected " .. #expected .. " events, got " .. #got .. ":\n  " .. table.concat(got, "\n  "))
    for i = 1, math.max(#got, #expected) do
      check(got[i] == expected[i], "event " .. i .. ": expected " .. tostring(expected[i]) .. ", got " .. tostring(got[i]))
    end
    checks.Finish()
  end
end

function Main()
  local resources = Hollin.LuaHelper.GetResManager()
  resources:LoadPrefab("ui/GuiCanvas", function(assets)
    local root = resources:GetInstance(assets[1])
    resources:LoadPrefab("ui/Widgets", function(more)
      on_widgets(resources:AddPrefabChild(root, more[1]).gameObject)
    end)
  end)
  UpdateBeat:Add(function() at(Engine.Time.frameCount) end)
end
