-- Walks the script registry: every module and class of the documented layout is found, in the documented
-- order, and each lazily registered class is built by its first require. Every failure is printed; the run ends with a script error then, else with
-- "ALL CHECKS PASSED" and Quit(0).

local checks = require("checks")
local check = checks.check

-- The documented layout, top to bottom. A name ending in "*" stands for a run of classes sharing that prefix
-- (a package's several classes in one slot).
local layout = {
  "Crypt", "PushManager", "VantorRichText", "GameChooseRotation", "AniEventHandler", "PageView",
  "ClosePopupOnBg", "PerspectiveUI", "ColorGroup", "PlatformManager", "NotiConst",
  "AnalyticsSession", "AnalyticsAccount", "AnalyticsCurrency", "AnalyticsItem", "AnalyticsMission",
  "AnalyticsAccountType", "Manager", "Base", "View",
  "Binding.Debugger",
  "Engine.*",
  "Tween.*",
  "Skeleton.*",
  "Hollin.VectorFunction", "Hollin.Main", "Hollin.Util", "Hollin.AppConst", "Hollin.LuaHelper",
  "Hollin.ByteBuffer", "Hollin.LuaBehaviour", "Hollin.GameManager", "Hollin.LuaManager", "Hollin.PanelManager",
  "Hollin.SoundManager", "Hollin.NetworkManager", "Hollin.ResourceManager",
  "System.Action", "System.Predicate_int", "System.Action_int", "System.Comparison_int", "System.Func_int_int",
  "System.Func_bool", "System.String", "System.Object", "System.Array", "System.Enum", "System.Type",
  "System.DateTime", "System.TimeSpan", "System.TimeZone", "System.List", "System.Dictionary",
  "System.KeyCollection", "System.ValueCollection", "System.KeyValuePair", "System.ReadOnlyCollection",
  "System.Enumerator",
}

-- Engine classes and enumerations scripts use, each of which must be in the engine's module.
local engine_classes = {
  "Object", "Component", "SceneObject", "Transform", "RectTransform", "Application", "Screen", "Time",
  "QualitySettings", "RenderSettings", "Physics", "Collider", "Camera", "Light", "Material", "Shader",
  "Texture2D", "Sprite", "Renderer", "SkinnedMeshRenderer", "SpriteRenderer", "LineRenderer", "TrailRenderer",
  "TextMesh", "Animator", "AudioClip", "AudioSource", "Bundle", "AsyncOperation", "WebRequest",
  "Networking.DownloadHandler", "Networking.UploadHandler", "WebForm", "SceneManagement.SceneManager",
  "SceneManagement.Scene", "ParticleSystemModules.MainModule", "ParticleSystemModules.EmissionModule",
  "RuntimePlatform", "NetworkReachability", "SleepTimeout", "Space", "PlayMode", "QueueMode", "WrapMode",
  "LightType", "CameraClearFlags", "TextAnchor", "Input", "KeyCode", "Canvas", "CanvasGroup",
  "UI.Text", "UI.Image", "UI.RawImage", "UI.Button", "UI.Toggle", "UI.ToggleGroup", "UI.Slider", "UI.Scrollbar",
  "UI.ScrollRect", "UI.Dropdown", "UI.InputField", "UI.Mask", "UI.Outline", "UI.Shadow", "UI.LayoutElement",
  "UI.HorizontalLayoutGroup", "UI.VerticalLayoutGroup", "UI.GridLayoutGroup", "UI.AspectRatioFitter",
  "UI.ContentSizeFitter", "UI.Extensions.Gradient", "UI.Extensions.GradientDirection",
  "UI.Extensions.GradientMode", "UI.Extensions.UIPrimitive", "UI.Extensions.UICircle", "UI.Extensions.UILine",
  "EventSystems.EventSystem", "LogType",
}

-- The thirteen rarely used engine classes: entered in package.preload, built on the first require.
local lazy = {
  "Engine.MeshRenderer", "Engine.ParticleSystem", "Engine.BoxCollider", "Engine.MeshCollider",
  "Engine.SphereCollider", "Engine.CapsuleCollider", "Engine.CharacterController", "Engine.Animation",
  "Engine.AnimationClip", "Engine.AnimationState", "Engine.BlendWeights", "Engine.RenderTexture",
  "Engine.Rigidbody",
}

-- Filled by subsystems (rich text, paged views and the other widgets, the sound manager, the tween and
-- skeletal animation packages) that this player does not carry yet; see the note printed below.
local function lookup(dotted)
  local t = _G
  for part in string.gmatch(dotted, "[^.]+") do
    if type(t) ~= "table" then return nil end
    t = rawget(t, part)
  end
  return t
end

local function starts(text, prefix) return string.sub(text, 1, #prefix) == prefix end

-- The registry's own record of what it placed, in placement order, before anything is required.
local placed = Binding.Debugger.RegisteredClasses()
local position = {}
for i, name in ipairs(placed) do position[name] = position[name] or i end

-- Where a layout entry stands: its first placed class (a run's first member).
local function place_of(entry)
  if string.sub(entry, -1) == "*" then
    local prefix = string.sub(entry, 1, -2)
    for i, name in ipairs(placed) do if starts(name, prefix) then return i end end
    return nil
  end
  return position[entry]
end

-- Every entry is placed, and in the documented order; each placed class is a table at its dotted name.
local last, last_entry = 0, "(start)"
for _, entry in ipairs(layout) do
  local at = place_of(entry)
  if at == nil then
    check(false, "not registered: " .. entry)
  else
    check(at > last, entry .. " stands before " .. last_entry)
    last, last_entry = at, entry
    if string.sub(entry, -1) ~= "*" then
      check(type(lookup(entry)) == "table", entry .. " is not a table at its name")
    end
  end
end

-- A module's classes are contiguous: once a module is closed, nothing more is placed in it.
local closed, current = {}, nil
for _, name in ipairs(placed) do
  local module = string.match(name, "^([^.]+)%.") or ""
  if module ~= current then
    check(not closed[module], "module '" .. module .. "' reopened at " .. name)
    if current then closed[current] = true end
    current = module
  end
end

for _, name in ipairs(engine_classes) do
  check(type(lookup("Engine." .. name)) == "table", "Engine." .. name .. " missing")
end

-- The lazy classes: named in package.preload in order, absent until required, then the same table each time.
local preload = Binding.Debugger.PreloadNames()
check(#preload == #lazy, "preload holds " .. #preload .. " names")
for i, name in ipairs(lazy) do
  check(preload[i] == name, "preload entry " .. i .. " is " .. tostring(preload[i]) .. ", not " .. name)
  check(type(package.preload[name]) == "function", name .. " is not in package.preload")
  check(position[name] == nil, name .. " was built before its require")
  local class = require(name)
  check(type(class) == "table" and lookup(name) == class, "require '" .. name .. "' did not give its class")
  check(require(name) == class, "a second require of " .. name .. " gave another table")
end
local after = Binding.Debugger.RegisteredClasses()
check(#after == #placed + #lazy, "requiring the lazy classes placed " .. (#after - #placed) .. " classes")

-- The classes scripts may construct.
for _, name in ipairs({"NotiConst", "Hollin.AppConst", "Hollin.Util", "Hollin.VectorFunction"}) do
  local class = lookup(name)
  local ok, made = pcall(class.New)
  check(ok and made ~= nil, name .. ".New failed: " .. tostring(made))
end
local account = AnalyticsAccount.New("player-7")
check(account ~= nil and account.accountId == "player-7", "AnalyticsAccount.New")
local ok, err = pcall(Manager.New)
check(not ok, "Manager is not constructible")

checks.Finish()

function Main()
  Engine.Application.Quit(0)
end
