---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine = {}

---@class Engine.Object
---@field name string
Engine.Object = {}

---@return integer
function Engine.Object:GetInstanceID() end

---@param p1 Engine.Object
function Engine.Object.Destroy(p1) end

---@param p1 Engine.Object
function Engine.Object.DestroyImmediate(p1) end

---@param p1 Engine.SceneObject
function Engine.Object.DontDestroyOnLoad(p1) end

---@class Engine.Component: Engine.Object, ComponentMembers
---@field gameObject Engine.SceneObject read-only
---@field transform Engine.Transform read-only
---@field enabled boolean
---@field isActiveAndEnabled boolean read-only
Engine.Component = {}

---@param p1 string
---@return Engine.Component
function Engine.Component:GetComponent(p1) end

---@class Engine.SceneObject: Engine.Object
---@field tag string
---@field layer integer
---@field activeSelf boolean read-only
---@field activeInHierarchy boolean read-only
---@field transform Engine.Transform read-only
Engine.SceneObject = {}

---@param p1? string
---@return Engine.SceneObject
function Engine.SceneObject.New(p1) end

---@param p1 boolean
function Engine.SceneObject:SetActive(p1) end

---@param p1 string
---@return Engine.Component
function Engine.SceneObject:GetComponent(p1) end

---@param p1 string
---@return Engine.Component
function Engine.SceneObject:AddComponent(p1) end

---@param p1 string
---@return Engine.SceneObject
function Engine.SceneObject.Find(p1) end

---@param p1 string
---@return Engine.SceneObject
function Engine.SceneObject.FindWithTag(p1) end

---@param p1 string
---@return Engine.SceneObject[]
function Engine.SceneObject.FindGameObjectsWithTag(p1) end

---@enum Engine.Space
Engine.Space = {
    World = 0,
    Self = 1,
}

---@class Engine.Transform: Engine.Component, ComponentMembers
---@field parent Engine.Transform read-only
---@field root Engine.Transform read-only
---@field childCount integer read-only
---@field localPosition Vector3
---@field position Vector3
---@field localRotation Quaternion
---@field rotation Quaternion
---@field localEulerAngles Vector3
---@field eulerAngles Vector3
---@field localScale Vector3
---@field lossyScale Vector3 read-only
Engine.Transform = {}

---@param p1 Engine.Transform
---@param p2? boolean
function Engine.Transform:SetParent(p1, p2) end

---@param p1 integer
---@return Engine.Transform
function Engine.Transform:GetChild(p1) end

---@param p1 string
---@return Engine.Transform
function Engine.Transform:Find(p1) end

---@return integer
function Engine.Transform:GetSiblingIndex() end

---@param p1 integer
function Engine.Transform:SetSiblingIndex(p1) end

function Engine.Transform:SetAsFirstSibling() end

function Engine.Transform:SetAsLastSibling() end

---@param p1 Vector3
---@return Vector3
function Engine.Transform:TransformPoint(p1) end

---@param p1 Vector3
---@return Vector3
function Engine.Transform:InverseTransformPoint(p1) end

---@param p1 Vector3
---@param p2? integer
function Engine.Transform:Translate(p1, p2) end

---@param p1 Vector3
---@param p2? integer
function Engine.Transform:Rotate(p1, p2) end

---@class Engine.RectTransform: Engine.Transform, ComponentMembers
---@field anchorMin Vector2
---@field anchorMax Vector2
---@field pivot Vector2
---@field sizeDelta Vector2
---@field anchoredPosition Vector2
---@field offsetMin Vector2
---@field offsetMax Vector2
---@field rect {x: number, y: number, width: number, height: number} read-only
Engine.RectTransform = {}

---@return Vector3[]
function Engine.RectTransform:GetWorldCorners() end

---@class Engine.AsyncOperation: Engine.Object
---@field isDone boolean read-only
---@field progress number read-only
---@field allowSceneActivation boolean
Engine.AsyncOperation = {}

---@class Engine.LayerMask
Engine.LayerMask = {}

---@param p1 string
---@return integer
function Engine.LayerMask.NameToLayer(p1) end

---@param p1 integer
---@return string
function Engine.LayerMask.LayerToName(p1) end

---@param p1 string
---@return integer
---@overload fun(p1: string[]): integer
function Engine.LayerMask.GetMask(p1) end

---@enum Engine.SleepTimeout
Engine.SleepTimeout = {
    NeverSleep = -1,
    SystemSetting = -2,
}

---@class Engine.Screen
---@field sleepTimeout integer (on the class)
---@field width integer read-only (on the class)
---@field height integer read-only (on the class)
Engine.Screen = {}

---@param p1 integer
---@param p2 integer
function Engine.Screen.SetResolution(p1, p2) end

---@class Engine.RuntimePlatform
Engine.RuntimePlatform = {}
Engine.RuntimePlatform.Android = 0
Engine.RuntimePlatform.IPhonePlayer = 1
Engine.RuntimePlatform.WindowsPlayer = 2
Engine.RuntimePlatform.WindowsEditor = 3
Engine.RuntimePlatform.LinuxPlayer = 4

---@class Engine.NetworkReachability
Engine.NetworkReachability = {}
Engine.NetworkReachability.NotReachable = 0
Engine.NetworkReachability.ReachableViaCarrierDataNetwork = 1
Engine.NetworkReachability.ReachableViaLocalAreaNetwork = 2

---@class Engine.Application
---@field platform integer read-only (on the class)
---@field isEditor boolean read-only (on the class)
---@field isBatchMode boolean read-only (on the class)
---@field isMobilePlatform boolean read-only (on the class)
---@field streamingAssetsPath string read-only (on the class)
---@field persistentDataPath string read-only (on the class)
---@field dataPath string read-only (on the class)
---@field engineVersion string read-only (on the class)
---@field internetReachability integer read-only (on the class)
---@field sleepTimeout integer (on the class)
Engine.Application = {}

---@param p1? number
function Engine.Application.Quit(p1) end

---@param p1 function
---@return integer
function Engine.Application.AddLogListener(p1) end

---@param p1 integer
function Engine.Application.RemoveLogListener(p1) end

---@param p1 function
---@return integer
function Engine.Application.AddLowMemoryListener(p1) end

---@param p1 integer
function Engine.Application.RemoveLowMemoryListener(p1) end

---@param p1 function
---@return boolean
function Engine.Application.RequestAdvertisingIdentifierAsync(p1) end

---@enum Engine.LogType
Engine.LogType = {
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
}

---@class Engine.SystemInfo
---@field deviceUniqueIdentifier string read-only (on the class)
---@field deviceModel string read-only (on the class)
---@field deviceName string read-only (on the class)
---@field operatingSystem string read-only (on the class)
---@field systemMemorySize integer read-only (on the class)
---@field processorCount integer read-only (on the class)
Engine.SystemInfo = {}

---@class Engine.Time
---@field time number read-only (on the class)
---@field unscaledTime number read-only (on the class)
---@field deltaTime number read-only (on the class)
---@field unscaledDeltaTime number read-only (on the class)
---@field fixedDeltaTime number (on the class)
---@field timeScale number (on the class)
---@field frameCount integer read-only (on the class)
---@field realtimeSinceStartup number read-only (on the class)
Engine.Time = {}

---@class Engine.Log
Engine.Log = {}

---@param p1 string
function Engine.Log.Info(p1) end

---@param p1 string
function Engine.Log.Warning(p1) end

---@param p1 string
function Engine.Log.Error(p1) end

---@class Engine.SettingsStore
Engine.SettingsStore = {}

---@param p1 string
---@param p2? integer
---@return integer
function Engine.SettingsStore.GetInt(p1, p2) end

---@param p1 string
---@param p2 integer
function Engine.SettingsStore.SetInt(p1, p2) end

---@param p1 string
---@param p2? number
---@return number
function Engine.SettingsStore.GetFloat(p1, p2) end

---@param p1 string
---@param p2 number
function Engine.SettingsStore.SetFloat(p1, p2) end

---@param p1 string
---@param p2? string
---@return string
function Engine.SettingsStore.GetString(p1, p2) end

---@param p1 string
---@param p2 string
function Engine.SettingsStore.SetString(p1, p2) end

---@param p1 string
---@return boolean
function Engine.SettingsStore.HasKey(p1) end

---@param p1 string
function Engine.SettingsStore.DeleteKey(p1) end

function Engine.SettingsStore.DeleteAll() end

function Engine.SettingsStore.Save() end

---@class Engine.QualitySettings
---@field names string[] read-only (on the class)
---@field vSyncCount integer (on the class)
---@field antiAliasing integer (on the class)
---@field shadowDistance number (on the class)
---@field pixelLightCount integer (on the class)
---@field masterTextureLimit integer (on the class)
Engine.QualitySettings = {}

---@return integer
function Engine.QualitySettings.GetQualityLevel() end

---@param p1 integer
---@param p2? boolean
function Engine.QualitySettings.SetQualityLevel(p1, p2) end

---@class Engine.RenderSettings
---@field fog boolean (on the class)
---@field fogColor Color (on the class)
---@field fogDensity number (on the class)
---@field fogStartDistance number (on the class)
---@field fogEndDistance number (on the class)
---@field ambientLight Color (on the class)
Engine.RenderSettings = {}

---@class Engine.WebRequest: Engine.Object
---@field url string read-only
---@field isSent boolean read-only
---@field isDone boolean read-only
---@field progress number read-only
---@field error string read-only
---@field responseCode number read-only
---@field isNetworkError boolean read-only
---@field isHttpError boolean read-only
---@field text string read-only
---@field bytes ByteArray|string read-only
---@field method string read-only
---@field downloadHandler Engine.Networking.DownloadHandler read-only
---@field uploadHandler Engine.Networking.UploadHandler read-only
Engine.WebRequest = {}

---@param p1 string
---@return Engine.WebRequest
function Engine.WebRequest.Get(p1) end

---@param p1 string
---@param p2 string
function Engine.WebRequest:SetRequestHeader(p1, p2) end

---@param p1 integer
function Engine.WebRequest:SetTimeout(p1) end

---@param p1? function
function Engine.WebRequest:Send(p1) end

---@param p1 string
---@param p2 Engine.WebForm
---@return Engine.WebRequest
---@overload fun(p1: string, p2: ByteArray|string, p3?: string): Engine.WebRequest
function Engine.WebRequest.Post(p1, p2) end

---@class Engine.WebForm: Engine.Object
---@field data ByteArray|string read-only
---@field contentType string read-only
Engine.WebForm = {}

---@return Engine.WebForm
function Engine.WebForm.New() end

---@param p1 string
---@param p2 string
---@overload fun(self: Engine.WebForm, p1: string, p2: integer)
function Engine.WebForm:AddField(p1, p2) end

---@param p1 string
---@param p2 ByteArray|string
---@param p3? string
---@param p4? string
function Engine.WebForm:AddBinaryData(p1, p2, p3, p4) end

---@class Engine.Asset: Engine.Object
Engine.Asset = {}

---@class Engine.TextAsset: Engine.Asset
---@field text string read-only
---@field bytes ByteArray|string read-only
Engine.TextAsset = {}

---@class Engine.DocumentAsset: Engine.Asset
---@field text string read-only
Engine.DocumentAsset = {}

---@class Engine.Texture2D: Engine.Asset
---@field width integer read-only
---@field height integer read-only
Engine.Texture2D = {}

---@class Engine.Resources
Engine.Resources = {}

---@param p1 string
---@return Engine.Asset
function Engine.Resources.Load(p1) end

---@class Engine.Bundle: Engine.Object
---@field builtName string read-only
---@field isScene boolean read-only
---@field source string read-only
Engine.Bundle = {}

---@param p1 string
---@return Engine.Bundle
function Engine.Bundle.LoadFromFile(p1) end

---@param p1 string
---@return Engine.BundleRequest
function Engine.Bundle.LoadFromFileAsync(p1) end

---@param p1 string
---@return Engine.BundleRequest
function Engine.Bundle.LoadFromUrl(p1) end

---@return string[]
function Engine.Bundle:GetAllAssetNames() end

---@param p1 string
---@return boolean
function Engine.Bundle:Contains(p1) end

---@param p1 string
---@return Engine.Asset
function Engine.Bundle:LoadAsset(p1) end

---@return Engine.Asset[]
function Engine.Bundle:LoadAllAssets() end

---@param p1 boolean
function Engine.Bundle:Unload(p1) end

---@class Engine.BundleRequest: Engine.Object
---@field isDone boolean read-only
---@field progress number read-only
---@field error string read-only
---@field isNetworkError boolean read-only
---@field isHttpError boolean read-only
---@field responseCode number read-only
---@field bundle Engine.Bundle read-only
Engine.BundleRequest = {}

---@class Engine.AudioClip: Engine.Asset
---@field length number read-only
---@field channels integer read-only
---@field frequency integer read-only
---@field samples number read-only
Engine.AudioClip = {}

---@param p1 string
---@param p2 integer
---@param p3 integer
---@param p4 integer
---@param p5 boolean
---@param p6? function
---@param p7? function
---@return Engine.AudioClip
function Engine.AudioClip.Create(p1, p2, p3, p4, p5, p6, p7) end

---@class Engine.AudioSource: Engine.Component, ComponentMembers
---@field clip Engine.AudioClip
---@field volume number
---@field pitch number
---@field loop boolean
---@field playOnAwake boolean
---@field mute boolean
---@field spatialBlend number
---@field reverbZoneMix number
---@field priority integer
---@field isPlaying boolean read-only
---@field time number
Engine.AudioSource = {}

function Engine.AudioSource:Play() end

function Engine.AudioSource:Stop() end

function Engine.AudioSource:Pause() end

function Engine.AudioSource:UnPause() end

---@param p1 Engine.AudioClip
---@param p2? number
function Engine.AudioSource:PlayOneShot(p1, p2) end

---@param p1 Engine.AudioClip
---@param p2 Vector3
---@param p3? number
---@return Engine.AudioSource
function Engine.AudioSource.PlayClipAtPoint(p1, p2, p3) end

---@enum Engine.TouchPhase
Engine.TouchPhase = {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
}

---@class Engine.KeyCode
Engine.KeyCode = {}
Engine.KeyCode.A = "a"
Engine.KeyCode.B = "b"
Engine.KeyCode.C = "c"
Engine.KeyCode.D = "d"
Engine.KeyCode.E = "e"
Engine.KeyCode.F = "f"
Engine.KeyCode.G = "g"
Engine.KeyCode.H = "h"
Engine.KeyCode.I = "i"
Engine.KeyCode.J = "j"
Engine.KeyCode.K = "k"
Engine.KeyCode.L = "l"
Engine.KeyCode.M = "m"
Engine.KeyCode.N = "n"
Engine.KeyCode.O = "o"
Engine.KeyCode.P = "p"
Engine.KeyCode.Q = "q"
Engine.KeyCode.R = "r"
Engine.KeyCode.S = "s"
Engine.KeyCode.T = "t"
Engine.KeyCode.U = "u"
Engine.KeyCode.V = "v"
Engine.KeyCode.W = "w"
Engine.KeyCode.X = "x"
Engine.KeyCode.Y = "y"
Engine.KeyCode.Z = "z"
Engine.KeyCode.Alpha0 = "0"
Engine.KeyCode.Alpha1 = "1"
Engine.KeyCode.Alpha2 = "2"
Engine.KeyCode.Alpha3 = "3"
Engine.KeyCode.Alpha4 = "4"
Engine.KeyCode.Alpha5 = "5"
Engine.KeyCode.Alpha6 = "6"
Engine.KeyCode.Alpha7 = "7"
Engine.KeyCode.Alpha8 = "8"
Engine.KeyCode.Alpha9 = "9"
Engine.KeyCode.F1 = "f1"
Engine.KeyCode.F2 = "f2"
Engine.KeyCode.F3 = "f3"
Engine.KeyCode.F4 = "f4"
Engine.KeyCode.F5 = "f5"
Engine.KeyCode.F6 = "f6"
Engine.KeyCode.F7 = "f7"
Engine.KeyCode.F8 = "f8"
Engine.KeyCode.F9 = "f9"
Engine.KeyCode.F10 = "f10"
Engine.KeyCode.F11 = "f11"
Engine.KeyCode.F12 = "f12"
Engine.KeyCode.Space = "space"
Engine.KeyCode.Return = "return"
Engine.KeyCode.KeypadEnter = "enter"
Engine.KeyCode.Backspace = "backspace"
Engine.KeyCode.Delete = "delete"
Engine.KeyCode.Tab = "tab"
Engine.KeyCode.Escape = "escape"
Engine.KeyCode.UpArrow = "up"
Engine.KeyCode.DownArrow = "down"
Engine.KeyCode.LeftArrow = "left"
Engine.KeyCode.RightArrow = "right"
Engine.KeyCode.Home = "home"
Engine.KeyCode.End = "end"
Engine.KeyCode.PageUp = "page up"
Engine.KeyCode.PageDown = "page down"
Engine.KeyCode.Insert = "insert"
Engine.KeyCode.LeftShift = "left shift"
Engine.KeyCode.RightShift = "right shift"
Engine.KeyCode.LeftControl = "left ctrl"
Engine.KeyCode.RightControl = "right ctrl"
Engine.KeyCode.LeftAlt = "left alt"
Engine.KeyCode.RightAlt = "right alt"

---@class Engine.Input
---@field mousePosition Vector3 read-only (on the class)
---@field mouseScrollDelta Vector2 read-only (on the class)
---@field touchCount integer read-only (on the class)
---@field anyKey boolean read-only (on the class)
---@field inputString string read-only (on the class)
Engine.Input = {}

---@param p1 integer
---@return boolean
function Engine.Input.GetMouseButton(p1) end

---@param p1 integer
---@return boolean
function Engine.Input.GetMouseButtonDown(p1) end

---@param p1 integer
---@return boolean
function Engine.Input.GetMouseButtonUp(p1) end

---@param p1 integer
---@return {fingerId: integer, position: Vector2, deltaPosition: Vector2, phase: Engine.TouchPhase}
function Engine.Input.GetTouch(p1) end

---@param p1 string
---@return boolean
function Engine.Input.GetKey(p1) end

---@param p1 string
---@return boolean
function Engine.Input.GetKeyDown(p1) end

---@param p1 string
---@return boolean
function Engine.Input.GetKeyUp(p1) end

---@param p1 string
---@return number
function Engine.Input.GetAxis(p1) end

---@param p1 string
---@return number
function Engine.Input.GetAxisRaw(p1) end

---@enum Engine.CameraClearFlags
Engine.CameraClearFlags = {
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
}

---@class Engine.Camera: Engine.Component, ComponentMembers
---@field main Engine.Camera read-only (on the class)
---@field allCameras Engine.Camera[] read-only (on the class)
---@field pixelRect {x: number, y: number, width: number, height: number} read-only
---@field aspect number read-only
---@field orthographic boolean
---@field fieldOfView number
---@field orthographicSize number
---@field nearClipPlane number
---@field farClipPlane number
---@field clearFlags Engine.CameraClearFlags
---@field backgroundColor Color
---@field depth number
---@field cullingMask integer
Engine.Camera = {}

---@param p1 function
---@return integer
function Engine.Camera.AddPreRender(p1) end

---@param p1 integer
function Engine.Camera.RemovePreRender(p1) end

---@param p1 function
---@return integer
function Engine.Camera.AddPostRender(p1) end

---@param p1 integer
function Engine.Camera.RemovePostRender(p1) end

---@param p1 Vector3
---@return {origin: Vector3, direction: Vector3}
function Engine.Camera:ScreenPointToRay(p1) end

---@param p1 Vector3
---@return Vector3
function Engine.Camera:WorldToScreenPoint(p1) end

---@param p1 Vector3
---@return Vector3
function Engine.Camera:ScreenToWorldPoint(p1) end

---@class Engine.Collider: Engine.Component, ComponentMembers
---@field center Vector3
Engine.Collider = {}

---@class Engine.Physics
Engine.Physics = {}

---@param p1 Vector3
---@param p2 Vector3
---@param p3? number
---@param p4? integer
---@return {collider: Engine.Collider, point: Vector3, distance: number}?
function Engine.Physics.Raycast(p1, p2, p3, p4) end

---@enum Engine.CollisionFlags
Engine.CollisionFlags = {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
}

---@enum Engine.LightType
Engine.LightType = {
    Spot = 0,
    Directional = 1,
    Point = 2,
    Area = 3,
}

---@enum Engine.LightShadows
Engine.LightShadows = {
    None = 0,
    Hard = 1,
    Soft = 2,
}

---@class Engine.Light: Engine.Component, ComponentMembers
---@field type Engine.LightType
---@field color Color
---@field intensity number
---@field range number
---@field spotAngle number
---@field shadows Engine.LightShadows
---@field cullingMask integer
Engine.Light = {}

---@class Engine.Shader: Engine.Object
Engine.Shader = {}

---@param p1 string
---@return Engine.Shader
function Engine.Shader.Find(p1) end

---@class Engine.Material: Engine.Object
---@field color Color
---@field mainTexture Engine.Texture2D
---@field shader Engine.Shader
---@field renderQueue integer
Engine.Material = {}

---@param p1 Engine.Shader
---@return Engine.Material
---@overload fun(p1: Engine.Material): Engine.Material
function Engine.Material.New(p1) end

---@param p1 string
---@return boolean
function Engine.Material:HasProperty(p1) end

---@param p1 string
---@param p2 number
function Engine.Material:SetFloat(p1, p2) end

---@param p1 string
---@return number
function Engine.Material:GetFloat(p1) end

---@param p1 string
---@param p2 Color
function Engine.Material:SetColor(p1, p2) end

---@param p1 string
---@return Color
function Engine.Material:GetColor(p1) end

---@param p1 string
---@param p2 Engine.Texture2D
function Engine.Material:SetTexture(p1, p2) end

---@param p1 string
---@return Engine.Texture2D
function Engine.Material:GetTexture(p1) end

---@class Engine.Sprite: Engine.Object
---@field texture Engine.Texture2D
---@field rect {x: number, y: number, width: number, height: number}
---@field pivot Vector2
---@field pixelsPerUnit number
Engine.Sprite = {}

---@param p1 Engine.Texture2D
---@param p2 {x: number, y: number, width: number, height: number}
---@param p3 Vector2
---@param p4? number
---@return Engine.Sprite
function Engine.Sprite.Create(p1, p2, p3, p4) end

---@class Engine.Renderer: Engine.Component, ComponentMembers
---@field sortingLayerID integer
---@field sortingLayerName string
---@field sortingOrder integer
Engine.Renderer = {}

---@class Engine.SpriteRenderer: Engine.Renderer, ComponentMembers
---@field sprite Engine.Texture2D
---@field color Color
Engine.SpriteRenderer = {}

---@class Engine.ParticleSystemRenderer: Engine.Renderer, ComponentMembers
Engine.ParticleSystemRenderer = {}

---@class Engine.SkinnedMeshRenderer: Engine.Renderer, ComponentMembers
---@field sharedMesh string
---@field updateWhenOffscreen boolean
Engine.SkinnedMeshRenderer = {}

---@class Engine.LineRenderer: Engine.Renderer, ComponentMembers
---@field positionCount integer
---@field startWidth number
---@field endWidth number
---@field startColor Color
---@field endColor Color
---@field useWorldSpace boolean
---@field loop boolean
Engine.LineRenderer = {}

---@param p1 integer
---@param p2 Vector3
function Engine.LineRenderer:SetPosition(p1, p2) end

---@param p1 integer
---@return Vector3
function Engine.LineRenderer:GetPosition(p1) end

---@param p1 Vector3[]
function Engine.LineRenderer:SetPositions(p1) end

---@return Vector3[]
function Engine.LineRenderer:GetPositions() end

---@class Engine.TrailRenderer: Engine.Renderer, ComponentMembers
---@field time number
---@field startWidth number
---@field endWidth number
---@field minVertexDistance number
---@field emitting boolean
Engine.TrailRenderer = {}

function Engine.TrailRenderer:Clear() end

---@class Engine.TextMesh: Engine.Component, ComponentMembers
---@field text string
---@field fontSize integer
---@field characterSize number
---@field color Color
---@field anchor integer
---@field alignment integer
Engine.TextMesh = {}

---@enum Engine.WrapMode
Engine.WrapMode = {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
}

---@enum Engine.PlayMode
Engine.PlayMode = {
    StopSameLayer = 0,
    StopAll = 4,
}

---@enum Engine.QueueMode
Engine.QueueMode = {
    CompleteOthers = 0,
    PlayNow = 2,
}

---@class Engine.Animator: Engine.Component, ComponentMembers
---@field currentState string read-only
---@field speed number
---@field applyRootMotion boolean
Engine.Animator = {}

---@param p1 string
---@param p2 boolean
function Engine.Animator:SetBool(p1, p2) end

---@param p1 string
---@return boolean
function Engine.Animator:GetBool(p1) end

---@param p1 string
---@param p2 number
function Engine.Animator:SetFloat(p1, p2) end

---@param p1 string
---@return number
function Engine.Animator:GetFloat(p1) end

---@param p1 string
---@param p2 integer
function Engine.Animator:SetInteger(p1, p2) end

---@param p1 string
---@return integer
function Engine.Animator:GetInteger(p1) end

---@param p1 string
function Engine.Animator:SetTrigger(p1) end

---@param p1 string
function Engine.Animator:ResetTrigger(p1) end

---@param p1 string
---@return boolean
function Engine.Animator:IsTriggerSet(p1) end

---@param p1 string
function Engine.Animator:Play(p1) end

---@class Engine.ScreenCapture
Engine.ScreenCapture = {}

---@param p1 string
---@return boolean
function Engine.ScreenCapture.CaptureScreenshot(p1) end

---@enum Engine.RenderMode
Engine.RenderMode = {
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
}

---@enum Engine.TextAnchor
Engine.TextAnchor = {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
}

---@class Engine.Canvas: Engine.Component, ComponentMembers
---@field sortingLayerID integer
---@field isRootCanvas boolean read-only
---@field rootCanvas Engine.Canvas read-only
---@field renderOrder integer read-only
---@field renderMode Engine.RenderMode
---@field overrideSorting boolean
---@field sortingLayerName string
---@field sortingOrder integer
Engine.Canvas = {}

---@param p1 function
---@return integer
function Engine.Canvas.AddWillRenderCanvases(p1) end

---@param p1 integer
function Engine.Canvas.RemoveWillRenderCanvases(p1) end

function Engine.Canvas.ForceUpdateCanvases() end

---@class Engine.GraphicRaycaster: Engine.Component, ComponentMembers
Engine.GraphicRaycaster = {}

---@class Engine.CanvasGroup: Engine.Component, ComponentMembers
---@field alpha number
---@field interactable boolean
---@field blocksRaycasts boolean
---@field ignoreParentGroups boolean
Engine.CanvasGroup = {}

---@class Engine.MeshRenderer: Engine.Renderer, ComponentMembers
Engine.MeshRenderer = {}

---@class Engine.ParticleSystem: Engine.Component, ComponentMembers
---@field isPlaying boolean read-only
---@field isPaused boolean read-only
---@field isStopped boolean read-only
---@field time number read-only
---@field particleCount integer read-only
---@field main Engine.ParticleSystemModules.MainModule read-only
---@field emission Engine.ParticleSystemModules.EmissionModule read-only
---@field duration number
---@field loop boolean
---@field playOnAwake boolean
---@field startDelay number
---@field startLifetime number
---@field startSpeed number
---@field startSize number
---@field startColor Color
---@field playbackSpeed number
---@field maxParticles integer
Engine.ParticleSystem = {}

---@param p1? boolean
function Engine.ParticleSystem:Play(p1) end

---@param p1? boolean
function Engine.ParticleSystem:Stop(p1) end

---@param p1? boolean
function Engine.ParticleSystem:Pause(p1) end

---@param p1? boolean
function Engine.ParticleSystem:Clear(p1) end

---@class Engine.BoxCollider: Engine.Collider, ComponentMembers
---@field size Vector3
Engine.BoxCollider = {}

---@class Engine.MeshCollider: Engine.Collider, ComponentMembers
---@field sharedMesh string
---@field convex boolean
Engine.MeshCollider = {}

---@class Engine.SphereCollider: Engine.Collider, ComponentMembers
---@field radius number
Engine.SphereCollider = {}

---@class Engine.CapsuleCollider: Engine.Collider, ComponentMembers
---@field radius number
---@field height number
---@field direction integer
Engine.CapsuleCollider = {}

---@class Engine.CharacterController: Engine.Collider, ComponentMembers
---@field isGrounded boolean read-only
---@field radius number
---@field height number
---@field slopeLimit number
---@field stepOffset number
Engine.CharacterController = {}

---@param p1 Vector3
---@return Engine.CollisionFlags
function Engine.CharacterController:Move(p1) end

---@param p1 Vector3
---@return boolean
function Engine.CharacterController:SimpleMove(p1) end

---@class Engine.Animation: Engine.Component, ComponentMembers
---@field isPlaying boolean read-only
---@field playAutomatically boolean
---@field wrapMode Engine.WrapMode
---@field clip Engine.AnimationClip
Engine.Animation = {}

---@param p1 Engine.AnimationClip
---@param p2 string
function Engine.Animation:AddClip(p1, p2) end

---@param p1 string
function Engine.Animation:RemoveClip(p1) end

---@return integer
function Engine.Animation:GetClipCount() end

---@param p1 string
---@return Engine.AnimationState
function Engine.Animation:get_Item(p1) end

---@return boolean
---@overload fun(self: Engine.Animation, p1: string): boolean
---@overload fun(self: Engine.Animation, p1: string, p2: Engine.PlayMode): boolean
function Engine.Animation:Play() end

---@param p1 string
---@param p2? number
---@return boolean
function Engine.Animation:CrossFade(p1, p2) end

---@param p1 string
---@param p2? Engine.QueueMode
---@return boolean
function Engine.Animation:PlayQueued(p1, p2) end

---@overload fun(self: Engine.Animation, p1: string)
function Engine.Animation:Stop() end

---@param p1 string
---@return boolean
function Engine.Animation:IsPlaying(p1) end

---@class Engine.AnimationClip: Engine.Asset
---@field length number
---@field frameRate number
---@field wrapMode Engine.WrapMode
---@field legacy boolean
Engine.AnimationClip = {}

---@param p1? string
---@return Engine.AnimationClip
function Engine.AnimationClip.New(p1) end

---@class Engine.AnimationState: Engine.Object
---@field clip Engine.AnimationClip read-only
---@field length number read-only
---@field normalizedTime number
---@field time number
---@field speed number
---@field weight number
---@field layer integer
---@field enabled boolean
---@field wrapMode Engine.WrapMode
Engine.AnimationState = {}

---@enum Engine.BlendWeights
Engine.BlendWeights = {
    OneBone = 1,
    TwoBones = 2,
    FourBones = 4,
}

---@class Engine.RenderTexture: Engine.Object
---@field width integer read-only
---@field height integer read-only
---@field depth integer read-only
Engine.RenderTexture = {}

---@param p1 integer
---@param p2 integer
---@param p3? integer
---@return Engine.RenderTexture
function Engine.RenderTexture.New(p1, p2, p3) end

---@return boolean
function Engine.RenderTexture:Create() end

function Engine.RenderTexture:Release() end

---@return boolean
function Engine.RenderTexture:IsCreated() end

---@class Engine.Rigidbody: Engine.Component, ComponentMembers
---@field mass number
---@field drag number
---@field angularDrag number
---@field useGravity boolean
---@field isKinematic boolean
---@field velocity Vector3
---@field angularVelocity Vector3
Engine.Rigidbody = {}

