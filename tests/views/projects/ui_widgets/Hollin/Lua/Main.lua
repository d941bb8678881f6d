-- The widgets as templates carry them and scripts reach them: a panel template with every interaction,
-- motion and camera widget loads with its fields, the script faces of the five that scripts reach
-- work on it, and the replayed input of input.jsonl clicks its background (closing it by name through
-- CtrlManager.Close) and its content (which does not). Every check that fails is printed; the run
-- ends with a script error then, else with "ALL CHECKS PASSED" and Quit(0).

local checks = require("checks")
local check, fails_with = checks.check, checks.fails_with
local function near(a, b) return math.abs(a - b) < 1e-4 end

local closed = {}
CtrlManager = {}
function CtrlManager.Close(view_name, how) closed[#closed + 1] = tostring(view_name) .. "," .. tostring(how) end

local pm = Hollin.LuaHelper.GetPanelManager()
local panel
local events = {}

local function on_open(obj)
  panel = obj
  local t = obj.transform
  local function at(path) return t:Find(path).gameObject end

  -- Every widget type comes with the template.
  local carried = {
    {"", {"ClosePopupOnBg", "ColorGroup", "ClickEffect", "ShowRectVal", "debugcanvas"}},
    {"Content/Toggle", {"ToggleSwitch", "ToggleHelper"}},
    {"Content/Tip", {"ShowTips"}},
    {"Content/Name", {"CheckNameLengthScript"}},
    {"Content/Parallax", {"PerspectiveUI"}},
    {"World/Chooser", {"GameChooseRotation", "Rotate", "AniEventHandler"}},
    {"World/Cam", {"CameraMove"}},
    {"World/Keeper", {"DontDestroy"}},
  }
  for _, entry in ipairs(carried) do
    local o = entry[1] == "" and obj or at(entry[1])
    for _, type in ipairs(entry[2]) do
      check(o:GetComponent(type) ~= nil, entry[1] .. " carries " .. type)
    end
  end

  -- GameChooseRotation: its template fields and its operations.
  local chooser = at("World/Chooser"):GetComponent("GameChooseRotation")
  check(chooser == at("World/Chooser"):GetComponent("GameChooseRotation"), "two reads of one component are equal")
  check(chooser ~= at("World/Chooser"):GetComponent("AniEventHandler"), "and differ from another")
  check(chooser.child_count == 4, "child_count from the template: " .. tostring(chooser.child_count))
  check(rawequal(chooser.obj, at("World/Chooser/Ring")), "obj from the template")
  check(near(chooser:GetSingleAngle(), 90), "four items: 90 degrees each")
  chooser:SetIndex(2)
  check(near(chooser.angle, 180), "SetIndex(2) turns to 180: " .. tostring(chooser.angle))
  chooser:SetChildCount(1.5)
  check(at("World/Chooser/Ring/B").activeSelf and not at("World/Chooser/Ring/C").activeSelf, "SetChildCount(1.5) keeps A and B")
  chooser.angle = 10
  check(near(chooser.angle, 10), "angle is writable")
  fails_with("invalid arguments to method: GameChooseRotation.SetIndex", chooser.SetIndex, chooser, "two")

  -- AniEventHandler: the last registered function gets the event.
  local relay = at("World/Chooser"):GetComponent("AniEventHandler")
  relay:RegCallback(function(n) events[#events + 1] = "first " .. n end)
  relay:RegCallback(function(n) events[#events + 1] = "second " .. n end)
  relay:AniEventCallBack(7)
  check(#events == 1 and events[1] == "second 7", "the animation event reaches the last function")
  relay:RegCallback(function(n) error("bad event " .. n) end)
  fails_with("bad event 8", relay.AniEventCallBack, relay, 8)
  relay:RegCallback(function(n) events[#events + 1] = "third " .. n end)

end

-- After the panel's first frame: what the widgets did when they started.
local function after_start()
  local obj = panel
  local t = obj.transform
  local function at(path) return t:Find(path).gameObject end
  check(obj:GetComponent("ClosePopupOnBg").enabled, "the closer is there")
  check(obj:GetComponent("Button") ~= nil, "ClosePopupOnBg added a button to the panel")

  -- PerspectiveUI: its layers from the template, as tables.
  local parallax = at("Content/Parallax"):GetComponent("PerspectiveUI")
  local layers = parallax.m_UILayers
  check(#layers == 1 and rawequal(layers[1].m_UITransform, at("Content/Far").transform), "the layer from the template")
  check(near(layers[1].m_Factor.x, 0.5) and near(layers[1].m_Factor.y, 0.25), "its factor")
  local far = at("Content/Far").transform
  local start = far.localPosition
  parallax:SetOffset(Vector2.New(40, 8))
  check(near(far.localPosition.x, start.x + 20) and near(far.localPosition.y, start.y + 2), "SetOffset moves the layer")
  check(near(parallax.m_Offset.x, 40), "m_Offset keeps the last offset")
  fails_with("bad layer field m_Factor", function() parallax.m_UILayers = {{m_Factor = "wide"}} end)
  check(#parallax.m_UILayers == 1, "a refused layer list changes nothing")
  parallax.m_UILayers = {}
  check(#parallax.m_UILayers == 0, "m_UILayers is writable")

  -- ColorGroup: the template's colour applied at enabling; SetColor and SetInteractable.
  local group = obj:GetComponent("ColorGroup")
  local img = at("Content"):GetComponent("Image")
  check(near(img.color.g, 0.5), "the group's colour from the template reaches its graphics")
  group:SetColor(Color.New(0, 0, 1, 1))
  check(near(img.color.b, 1) and near(img.color.r, 0), "SetColor tints the subtree")
  check(near(group.m_Color.r, 1), "m_Color is not changed by SetColor")
  group:SetInteractable(false)
  check(at("Content/Toggle"):GetComponent("Toggle").interactable == false, "SetInteractable reaches the toggle")
  check(group.m_interactable == false, "and is kept")
  group:SetInteractable(true)

  -- The template-only widgets acted on their first frame.
  -- ToggleSwitch and ToggleHelper follow the toggle (the group's SetColor above made every graphic opaque).
  local toggle_bg = at("Content/Toggle"):GetComponent("Image")
  local toggle = at("Content/Toggle"):GetComponent("Toggle")
  toggle.isOn = false
  check(toggle_bg.color.a == 255, "ToggleSwitch: off shows the background: " .. tostring(toggle_bg.color.a))
  toggle.isOn = true
  check(toggle_bg.color.a == 0, "ToggleSwitch: on hides it")
  local helper = at("Content/Toggle"):GetComponent("ToggleHelper")
  check(rawequal(helper.gameObject, at("Content/Toggle")), "ToggleHelper from the template")
  check(t:Find("World/Noise") == nil, "DestroySelfAfterAudio: a source not playing by the first frame goes")
end

local function finish()
  check(#closed == 1 and closed[1] == "WidgetsView,1", "one background click closed WidgetsView: " .. table.concat(closed, ";"))
  check(#events == 1, "no other animation events: " .. table.concat(events, ";"))
  checks.Finish()
end

function Main()
  local resources = Hollin.LuaHelper.GetResManager()
  resources:LoadPrefab("ui/GuiCanvas", function(assets)
    resources:GetInstance(assets[1])
    pm:CreatePanel("ui/WidgetsPanel", on_open, true, nil)
  end)
  UpdateBeat:Add(function()
    if Engine.Time.frameCount == 80 then after_start() end
    if Engine.Time.frameCount == 140 then
      check(panel ~= nil, "the panel opened")
      finish()
    end
  end)
end
