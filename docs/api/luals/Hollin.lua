---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Hollin = {}

---@class Hollin.VectorFunction
Hollin.VectorFunction = {}

---@return Hollin.VectorFunction
function Hollin.VectorFunction.New() end

---@param p1 Vector3
---@param p2 Vector3
---@return number
function Hollin.VectorFunction.Distance(p1, p2) end

---@param p1 Vector3
---@param p2 Vector3
---@param p3 number
---@return Vector3
---@overload fun(p1: Vector2, p2: Vector2, p3: number): Vector2
function Hollin.VectorFunction.MoveTowards(p1, p2, p3) end

---@param p1 number
---@return Vector2
function Hollin.VectorFunction.GetRandomVector2(p1) end

---@param p1 Vector2
---@param p2 Vector2
---@param p3 Vector2
---@return integer
function Hollin.VectorFunction.GetRectDis(p1, p2, p3) end

---@param p1 table
---@return Vector3[]
function Hollin.VectorFunction.ConvexHull(p1) end

---@class Hollin.Main: Engine.Component, ComponentMembers
---@field m_BundleMode integer
---@field m_LuaBundleMode integer
---@field m_UpdateMode integer
---@field m_BootAsRelease boolean
---@field m_PatchPath string
---@field m_PatchDebugPath string
---@field m_PatchIgnorePaths string[]
---@field m_LogoShowTime number
---@field instace Hollin.Main (on the class)
---@field start_time number
---@field rebooted boolean (on the class)
---@field _is_lua_rebooting boolean (on the class)
Hollin.Main = {}

---@return number
function Hollin.Main:GetLeftTime() end

function Hollin.Main.RebootGame() end

function Hollin.Main.RebootFromLua() end

---@class Hollin.Util
---@field DataPath string read-only (on the class)
---@field NetAvailable boolean read-only (on the class)
---@field IsWifi boolean read-only (on the class)
Hollin.Util = {}

---@return Hollin.Util
function Hollin.Util.New() end

---@return string
function Hollin.Util.GetRelativePath() end

---@return string
function Hollin.Util.GetStreamingPath() end

---@return string
function Hollin.Util.AppContentPath() end

---@param p1 string
---@return boolean
function Hollin.Util.IsFileInDataPath(p1) end

---@param p1 string
---@return string
function Hollin.Util.GetFileText(p1) end

---@return number
function Hollin.Util.GetMilliSeconds() end

---@return number
function Hollin.Util.GetSkynetSeconds() end

---@return number
function Hollin.Util.GetUnixTime() end

---@param p1 integer
---@return System.DateTime
function Hollin.Util.GetDateTime(p1) end

---@param p1 string
---@return string
function Hollin.Util.md5(p1) end

---@param p1 string
---@return string
function Hollin.Util.md5file(p1) end

---@param p1 any
---@return integer
function Hollin.Util.Int(p1) end

---@param p1 any
---@return number
function Hollin.Util.Long(p1) end

---@param p1 any
---@return number
function Hollin.Util.Float(p1) end

---@param p1 integer
---@param p2 integer
---@return integer
---@overload fun(p1: number, p2: number): number
function Hollin.Util.Random(p1, p2) end

---@param p1 string
---@return string
function Hollin.Util.Uid(p1) end

---@param p1 Vector3
---@param p2 Engine.RectTransform
---@return boolean
function Hollin.Util.WorldPosInRect(p1, p2) end

---@param p1 Vector3
---@param p2 Engine.RectTransform
---@return boolean
function Hollin.Util.WorldPosInRectRotated(p1, p2) end

---@param p1 Vector3
---@param p2 Engine.Object
---@param p3 number
---@return Engine.SceneObject
function Hollin.Util.Click3DObject(p1, p2, p3) end

---@return string
function Hollin.Util.GetAddressIP() end

---@return string
function Hollin.Util.GetMacAddress() end

---@return string
function Hollin.Util.GetDeviceType() end

---@return string
function Hollin.Util.GetOperatingSystem() end

---@return string
function Hollin.Util.GetSystemVersion() end

---@return string
function Hollin.Util.GetDeviceUniqueIdentifier() end

---@return string
function Hollin.Util.GetSystemLangugeStr() end

function Hollin.Util.ShakeScreen() end

---@param p1 string
---@param p2 string
---@return Engine.WebRequest
function Hollin.Util.CreateHostWWW(p1, p2) end

---@param p1 string
function Hollin.Util.Log(p1) end

---@param p1 string
function Hollin.Util.LogWarning(p1) end

---@param p1 string
function Hollin.Util.LogError(p1) end

---@param p1 string
---@param p2 string
---@param ... any
---@return any[]?
function Hollin.Util.CallMethod(p1, p2, ...) end

---@param p1 string
---@param p2 string
---@return function
function Hollin.Util.GetLuaFunction(p1, p2) end

---@param p1 function
---@return fun()
function Hollin.Util.GenTweenCallback(p1) end

function Hollin.Util.ClearMemory() end

---@return integer
function Hollin.Util.GetLuaObjectCount() end

---@return boolean
function Hollin.Util.CheckEnvironment() end

---@return integer
function Hollin.Util.CheckRuntimeFile() end

---@param p1 ByteArray|string
---@return ByteArray|string
function Hollin.Util.ProtectLua(p1) end

---@param p1 ByteArray|string
---@return ByteArray|string
function Hollin.Util.UnProtectLua(p1) end

---@class Hollin.AppConst
---@field DebugMode boolean (on the class)
---@field luaDebugMode boolean (on the class)
---@field UpdateMode boolean (on the class)
---@field EditorUpdate boolean (on the class)
---@field LuaByteMode boolean (on the class)
---@field EidtorNotUseBundle boolean (on the class)
---@field UserId string (on the class)
---@field SocketPort integer (on the class)
---@field SocketAddress string (on the class)
---@field AvatarServer string (on the class)
---@field PatchServer string (on the class)
---@field PatchPath string (on the class)
---@field PatchIgnorePaths string[] (on the class)
---@field PlatformName string (on the class)
---@field Access_info string (on the class)
---@field Channel string (on the class)
---@field m_AppStoreID string (on the class)
---@field AssetCacheSize integer (on the class)
---@field FrameworkRoot string read-only (on the class)
---@field lua_folder_path string read-only (on the class)
---@field behaviour_path string read-only (on the class)
---@field prefab_path string read-only (on the class)
Hollin.AppConst = {}
Hollin.AppConst.FirstSceneName = "AppEnter"
Hollin.AppConst.PrefabPath = "prefabs/"
Hollin.AppConst.HotResourcesPath = "hotresources/"
Hollin.AppConst.ScenePath = "scenes/"
Hollin.AppConst.TexPrefabPath = "textureprefab/"
Hollin.AppConst.AudioPrefabPath = "audioprefab/"
Hollin.AppConst.SoundPath = "hotresources/sound"
Hollin.AppConst.AppName = "Hollin"
Hollin.AppConst.LuaTempDir = "Lua/"
Hollin.AppConst.AppPrefix = "Hollin_"
Hollin.AppConst.ExtName = ".unity3d"
Hollin.AppConst.AssetDir = "StreamingAssets"
Hollin.AppConst.AssetDir_win = "StreamingAssets_win"
Hollin.AppConst.AssetDir_andorid = "StreamingAssets_android"
Hollin.AppConst.AssetDir_ios = "StreamingAssets_ios"

---@return Hollin.AppConst
function Hollin.AppConst.New() end

---@class Hollin.LuaHelper
Hollin.LuaHelper = {}

---@param ... any
---@return any ...
function Hollin.LuaHelper.GetType(...) end

---@return Manager
function Hollin.LuaHelper.GetPanelManager() end

---@return Manager
function Hollin.LuaHelper.GetResManager() end

---@return Manager
function Hollin.LuaHelper.GetNetManager() end

---@return Manager
function Hollin.LuaHelper.GetSoundManager() end

---@return Manager
function Hollin.LuaHelper.GetGameManager() end

---@return Manager
function Hollin.LuaHelper.GetPushManager() end

---@param p1 ByteArray|string
---@param p2 function
function Hollin.LuaHelper.OnCallLuaFunc(p1, p2) end

---@param p1 string
---@param p2 function
function Hollin.LuaHelper.OnJsonCallFunc(p1, p2) end

---@class Hollin.ByteBuffer
Hollin.ByteBuffer = {}

---@return Hollin.ByteBuffer
---@overload fun(p1?: ByteArray|string): Hollin.ByteBuffer
function Hollin.ByteBuffer.New() end

---@param p1 integer
function Hollin.ByteBuffer:WriteByte(p1) end

---@param p1 integer
function Hollin.ByteBuffer:WriteShort(p1) end

---@param p1 integer
function Hollin.ByteBuffer:WriteInt(p1) end

---@param p1 integer
function Hollin.ByteBuffer:WriteLong(p1) end

---@param p1 number
function Hollin.ByteBuffer:WriteFloat(p1) end

---@param p1 number
function Hollin.ByteBuffer:WriteDouble(p1) end

---@param p1 string
function Hollin.ByteBuffer:WriteString(p1) end

---@param p1 ByteArray|string
function Hollin.ByteBuffer:WriteBytes(p1) end

---@param p1 ByteArray|string
function Hollin.ByteBuffer:WriteBytesNoLenth(p1) end

---@param p1 ByteArray|string
function Hollin.ByteBuffer:WriteBuffer(p1) end

---@param p1 ByteArray|string
function Hollin.ByteBuffer:WriteBase64Buffer(p1) end

---@param p1 ByteArray|string
function Hollin.ByteBuffer:WriteBase64NoLenth(p1) end

---@param p1 ByteArray|string
function Hollin.ByteBuffer:WriteBase64BytesNoLenth(p1) end

---@return integer
function Hollin.ByteBuffer:ReadByte() end

---@return integer
function Hollin.ByteBuffer:ReadShort() end

---@return integer
function Hollin.ByteBuffer:ReadInt() end

---@return integer
function Hollin.ByteBuffer:ReadLong() end

---@return number
function Hollin.ByteBuffer:ReadFloat() end

---@return number
function Hollin.ByteBuffer:ReadDouble() end

---@return string
function Hollin.ByteBuffer:ReadString() end

---@return ByteArray|string
function Hollin.ByteBuffer:ReadBytes() end

---@return string
function Hollin.ByteBuffer:ReadBuffer() end

---@return string
function Hollin.ByteBuffer:ReadBase64Buffer() end

---@return ByteArray|string
function Hollin.ByteBuffer:ReadBase64Bytes() end

---@return ByteArray|string
function Hollin.ByteBuffer:ToBytes() end

function Hollin.ByteBuffer:Flush() end

function Hollin.ByteBuffer:Close() end

---@class Hollin.LuaBehaviour: View, ComponentMembers
---@field data string
---@field interactable boolean (on the class)
Hollin.LuaBehaviour = {}

---@param p1 table
function Hollin.LuaBehaviour:SetSelf(p1) end

---@param p1 Engine.UI.Button
---@param p2 function
---@overload fun(self: Hollin.LuaBehaviour, p1: Engine.UI.Button, p2: function, p3: boolean)
---@overload fun(self: Hollin.LuaBehaviour, p1: Engine.UI.Button, p2: function, p3: Engine.AudioClip)
---@overload fun(self: Hollin.LuaBehaviour, p1: Engine.UI.Button, p2: function, p3: Engine.AudioClip, p4: boolean)
function Hollin.LuaBehaviour:AddClick(p1, p2) end

---@param p1 Engine.UI.Button
---@param p2 function
---@param p3 number
---@param p4 number
function Hollin.LuaBehaviour:AddPress(p1, p2, p3, p4) end

---@param p1 Engine.SceneObject
---@param p2 function
function Hollin.LuaBehaviour:AddPointDown(p1, p2) end

---@param p1 Engine.SceneObject
---@param p2 function
function Hollin.LuaBehaviour:AddBeginDrag(p1, p2) end

---@param p1 Engine.SceneObject
---@param p2 function
function Hollin.LuaBehaviour:AddPointMove(p1, p2) end

---@param p1 Engine.SceneObject
---@param p2 function
function Hollin.LuaBehaviour:AddPointUp(p1, p2) end

---@param p1 Engine.SceneObject
---@param p2 function
function Hollin.LuaBehaviour:AddPointEnter(p1, p2) end

---@param p1 Engine.SceneObject
---@param p2 function
function Hollin.LuaBehaviour:AddPointExit(p1, p2) end

---@param p1 Engine.UI.Button
---@param p2 function
function Hollin.LuaBehaviour:AddButtonClick(p1, p2) end

---@param p1 Engine.UI.Toggle
---@param p2 function
function Hollin.LuaBehaviour:AddToggleListen(p1, p2) end

---@param p1 Engine.UI.InputField
---@param p2 function
function Hollin.LuaBehaviour:InputAddValueListen(p1, p2) end

---@param p1 Engine.UI.InputField
---@param p2 function
function Hollin.LuaBehaviour:InputAddFinishListen(p1, p2) end

---@param p1 Engine.UI.Slider
---@param p2 function
function Hollin.LuaBehaviour:SliderAddValueListen(p1, p2) end

---@param p1 Engine.UI.ScrollRect
---@param p2 function
function Hollin.LuaBehaviour:ScorollAddValueListen(p1, p2) end

---@param p1 Engine.UI.Dropdown
---@param p2 function
function Hollin.LuaBehaviour:DropDownAddListen(p1, p2) end

---@param p1 Engine.UI.Dropdown
---@param p2 string[]
function Hollin.LuaBehaviour:DropDownAddOption(p1, p2) end

---@param p1 Engine.UI.Toggle
function Hollin.LuaBehaviour:ClearToggleListen(p1) end

---@class Hollin.GameManager: Manager, ComponentMembers
Hollin.GameManager = {}

---@param p1? function
function Hollin.GameManager:CheckExtractResource(p1) end

---@param p1 string[]
function Hollin.GameManager:SetPatchIgnorePaths(p1) end

---@param p1? function
function Hollin.GameManager:CheckUpdate(p1) end

---@param p1 string
---@return boolean
function Hollin.GameManager:NeedUpdateSpecific(p1) end

---@param p1 string
---@return number
function Hollin.GameManager:GetAllDownloadedSize(p1) end

---@param p1 string
---@param p2? function
function Hollin.GameManager:UpdateSpecificPath(p1, p2) end

---@class Hollin.LuaManager: Manager, ComponentMembers
Hollin.LuaManager = {}

function Hollin.LuaManager:InitStart() end

function Hollin.LuaManager:InitLuaBundle() end

---@param p1 string
---@return any ...
function Hollin.LuaManager:DoFile(p1) end

---@param p1 string
---@param ... any
---@return any[]?
function Hollin.LuaManager:CallFunction(p1, ...) end

---@param p1 string
---@param p2 string
---@return function
function Hollin.LuaManager:GetFunction(p1, p2) end

function Hollin.LuaManager:LuaGC() end

---@class Hollin.PanelManager: Manager, ComponentMembers
---@field Parent Engine.Transform read-only
---@field Parent3D Engine.Transform read-only
Hollin.PanelManager = {}

---@param p1 string
---@param p2 function
---@param p3 boolean
---@param p4 Engine.Transform
function Hollin.PanelManager:CreatePanel(p1, p2, p3, p4) end

---@param p1 Engine.Transform
function Hollin.PanelManager:SetTop(p1) end

---@param p1 string
---@param p2 boolean
function Hollin.PanelManager:SetPanelActive(p1, p2) end

---@param p1 Engine.Transform
function Hollin.PanelManager:ClosePanel(p1) end

---@param p1 Engine.Transform
---@param p2 Engine.SceneObject
---@return Engine.SceneObject
---@overload fun(self: Hollin.PanelManager, p1: Engine.Transform, p2: Engine.SceneObject, p3: boolean): Engine.SceneObject
function Hollin.PanelManager:CreateEffect(p1, p2) end

---@param p1 Engine.Transform
---@param p2 Engine.SceneObject
---@return Engine.SceneObject
---@overload fun(self: Hollin.PanelManager, p1: Engine.Transform, p2: Engine.SceneObject, p3: boolean): Engine.SceneObject
function Hollin.PanelManager:CreateParticle(p1, p2) end

---@param p1 Engine.Transform
---@param p2 Engine.SceneObject
---@return Engine.SceneObject
function Hollin.PanelManager:CreateFish(p1, p2) end

---@param p1 Engine.SceneObject
function Hollin.PanelManager:CollectEffect(p1) end

---@param p1 Engine.SceneObject
function Hollin.PanelManager:CollectAllChildren(p1) end

function Hollin.PanelManager:ClearAllEffect() end

---@return integer
function Hollin.PanelManager:GetCacheCount() end

---@param p1 number
function Hollin.PanelManager:BackgroundMusicVolume(p1) end

---@class Hollin.SoundManager: Manager, ComponentMembers
Hollin.SoundManager = {}

---@param p1 string
---@return Engine.AudioClip
function Hollin.SoundManager:LoadAudioClip(p1) end

---@return boolean
function Hollin.SoundManager:CanPlayBackSound() end

---@param p1 string
---@param p2 boolean
function Hollin.SoundManager:PlayBacksound(p1, p2) end

---@return boolean
function Hollin.SoundManager:CanPlaySoundEffect() end

---@param p1 Engine.AudioClip
---@param p2 Vector3
function Hollin.SoundManager:Play(p1, p2) end

---@class Hollin.NetworkManager: Manager, ComponentMembers
---@field connected boolean read-only
Hollin.NetworkManager = {}

function Hollin.NetworkManager:SendConnect() end

function Hollin.NetworkManager:Close() end

---@param p1 Hollin.ByteBuffer
---@return integer
function Hollin.NetworkManager:SendMessage(p1) end

---@param p1 Hollin.ByteBuffer
function Hollin.NetworkManager:RawSendMessage(p1) end

---@param p1 string
---@param p2 integer
function Hollin.NetworkManager:UdpConnect(p1, p2) end

---@param p1 Hollin.ByteBuffer
function Hollin.NetworkManager:SendUdpMessage(p1) end

function Hollin.NetworkManager:OnInit() end

function Hollin.NetworkManager:Unload() end

---@param p1 integer
---@param p2? ByteArray|string
function Hollin.NetworkManager.AddEvent(p1, p2) end

---@param p1 string
---@param ... any
---@return any[]?
function Hollin.NetworkManager.CallMethod(p1, ...) end

---@class Hollin.ResourceManager: Manager, ComponentMembers
---@field cur_scene string
Hollin.ResourceManager = {}

---@param p1 string
---@param p2 fun()
function Hollin.ResourceManager:Initialize(p1, p2) end

---@param p1 string
---@param p2 any
---@return Engine.Object
function Hollin.ResourceManager:LoadAssetSync(p1, p2) end

---@param p1 string
---@param p2? boolean
function Hollin.ResourceManager:UnloadAssetBundle(p1, p2) end

function Hollin.ResourceManager:UnloadAllBundle() end

---@param p1 string
---@param p2 fun(p1: Engine.Object[])
---@overload fun(self: Hollin.ResourceManager, p1: string, p2: function)
---@overload fun(self: Hollin.ResourceManager, p1: string, p2: string[], p3: fun(p1: Engine.Object[]))
---@overload fun(self: Hollin.ResourceManager, p1: string, p2: string[], p3: function)
---@overload fun(self: Hollin.ResourceManager, p1: string, p2: string[], p3: fun(p1: Engine.Object[]), p4: function)
function Hollin.ResourceManager:LoadPrefab(p1, p2) end

---@param p1 string
---@param p2 function
---@overload fun(self: Hollin.ResourceManager, p1: string, p2: string[], p3: function)
function Hollin.ResourceManager:LoadTexture(p1, p2) end

---@param p1 string
---@param p2 fun(p1: Engine.Object[])
function Hollin.ResourceManager:LoadSceneBundle(p1, p2) end

---@param p1 string
---@param p2? function
---@param p3? function
function Hollin.ResourceManager:LoadSceneAsync(p1, p2, p3) end

---@param p1 string
---@param p2? function
---@param p3? function
function Hollin.ResourceManager:LoadSceneSync(p1, p2, p3) end

---@param p1 Engine.Bundle
---@param p2 string
---@return Engine.SceneObject
function Hollin.ResourceManager:LoadGoFromBundle(p1, p2) end

---@param p1 Engine.SceneObject
---@return Engine.SceneObject
function Hollin.ResourceManager:GetInstance(p1) end

---@param p1 Engine.SceneObject
---@param p2 Engine.SceneObject
---@return Engine.RectTransform
function Hollin.ResourceManager:AddPrefabChild(p1, p2) end

---@param p1 Engine.SceneObject
function Hollin.ResourceManager:RemoveAllChildren(p1) end

function Hollin.ResourceManager:ClearAllCache() end

---@return integer
function Hollin.ResourceManager:GetAssetCacheSize() end

---@return string
function Hollin.ResourceManager:GetAssetCachePrintStr() end

