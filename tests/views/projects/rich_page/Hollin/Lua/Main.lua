-- The rich text and the tab view as a chat script uses them, on the demo's chat panel, driven by the
-- replayed input of input.jsonl (the scripts start at frame 60, after the logo time): the text template loaded by Init, a chat line with the panel's icon and
-- an underlined clickable name, a click on the name, a press on the guild tab (applied a frame later),
-- the element cap, and the errors scripts see. Every check that fails is printed; the run ends with a
-- script error then, else with "ALL CHECKS PASSED" and Quit(0).

local checks = require("checks")
local check, fails_with = checks.check, checks.fails_with

local white = {r = 1, g = 1, b = 1, a = 1}
local gold = {r = 1, g = 0.8, b = 0.25, a = 1}
local pm = Hollin.LuaHelper.GetPanelManager()
local panel, tabs, chat
local indices, name_clicks = {}, {}

local function on_open(obj)
  panel = obj
  tabs = obj:GetComponent("PageView")
  check(tabs ~= nil, "the panel template carries the tab view")
  tabs:RegIndexCallback(function(i) indices[#indices + 1] = i .. "@" .. Engine.Time.frameCount end)
  chat = obj.transform:Find("window/page_world/chat").gameObject:GetComponent("VantorRichText")
  check(chat ~= nil and chat.m_width == 500 and chat.MaxElement == 60, "the chat area comes from the template")
end

local function fill_chat()
  chat:AddText("[世界] ", {r = 0.6, g = 0.75, b = 1, a = 1}, 16)
  chat:AddRect(panel.transform:Find("window/page_world/coin").gameObject)
  chat:AddText(" Commander_Wu", gold, 16, true, function() name_clicks[#name_clicks + 1] = Engine.Time.frameCount end)
  chat:AddText(": 今晚八点攻城，集合！", white, 16)
  chat:AddRect(Engine.SceneObject.New("plain"))  -- no rectangle: logged, not added
  fails_with("invalid arguments to method: VantorRichText.AddText", function() chat:AddText() end)
  fails_with("VantorRichText.AddRect", function() chat:AddRect(nil) end)
  chat:DrawOrRefresh()
  check(chat.m_height == 24, "one line of 16-px text is 24 high, got " .. chat.m_height)
  check(chat:GetMaxWidth() > 100 and chat:GetMaxWidth() < chat.m_width, "the line is " .. chat:GetMaxWidth() .. " wide")
  check(chat.Rect.childCount == 4, "three pieces and the icon in the container, got " .. chat.Rect.childCount)
end

local function at(frame)
  if frame == 105 then
    check(panel ~= nil, "the panel opened")
    -- Registered as the panel opened, before the view's first frame: called at once, then by the start.
    local first, second = tonumber(indices[1] and indices[1]:match("^0@(%d+)$")),
                          tonumber(indices[2] and indices[2]:match("^0@(%d+)$"))
    check(#indices == 2 and first and second and second == first + 1,
          "the index callback got 0 at once and again when the view started: " .. table.concat(indices, " "))
    indices = {}
    fill_chat()
  elseif frame == 130 then
    check(#name_clicks == 1 and name_clicks[1] == 120, "the name was clicked once, at frame 120: " ..
          table.concat(name_clicks, " "))
    -- The guild tab was pressed at frame 125: its page shows from frame 126.
    check(#indices == 1 and indices[1] == "1@126", "the guild tab's index a frame after the press: " ..
          table.concat(indices, " "))
    check(tabs.Index == 1 and not chat.gameObject.activeInHierarchy, "the guild page is shown")
    chat.MaxElement = 3
    chat:AddText(" 收到 Roger", white, 16)
    chat:DrawOrRefresh()
  elseif frame == 132 then
    check(chat.Rect.childCount == 3, "the cap left three elements, got " .. chat.Rect.childCount)
    checks.Finish()
  end
end

function Main()
  VantorRichText.Init()
  local resources = Hollin.LuaHelper.GetResManager()
  resources:LoadPrefab("ui/GuiCanvas", function(assets)
    resources:GetInstance(assets[1])
    pm:CreatePanel("chat/ChatPanel", on_open, true, nil)
  end)
  UpdateBeat:Add(function() at(Engine.Time.frameCount) end)
end
