---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

---@class Crypt
Crypt = {}

---@return Crypt
function Crypt.New() end

---@return ByteArray|string
function Crypt.RandomKey() end

---@param p1 ByteArray|string
---@return ByteArray|string?
function Crypt.DhExchange(p1) end

---@param p1 ByteArray|string
---@param p2 ByteArray|string
---@return ByteArray|string?
function Crypt.DhSecret(p1, p2) end

---@param p1 ByteArray|string
---@param p2 ByteArray|string
---@return ByteArray|string?
function Crypt.Hmac64(p1, p2) end

---@param p1 ByteArray|string
---@return ByteArray|string
function Crypt.HashKey(p1) end

---@param p1 ByteArray|string
---@return ByteArray|string
function Crypt.SecB64Encode(p1) end

---@param p1 ByteArray|string
---@return ByteArray|string
function Crypt.SecB64Decode(p1) end

---@param p1 ByteArray|string
---@return string
function Crypt.ByteToAsciiString(p1) end

---@param p1 ByteArray|string
---@return string
function Crypt.HexEncode(p1) end

---@param p1 ByteArray|string
---@param p2 ByteArray|string
---@return ByteArray|string
function Crypt.DesEncode(p1, p2) end

---@param p1 ByteArray|string
---@param p2 ByteArray|string
---@return ByteArray|string?
function Crypt.DesDecode(p1, p2) end

---@class PushManager: Manager, ComponentMembers
---@field hexToken string
PushManager = {}

---@param p1 string
---@param p2 integer
---@param p3 integer
---@param p4 boolean
---@overload fun(self: PushManager, p1: string, p2: integer, p3: boolean)
function PushManager:NotificationMessage(p1, p2, p3, p4) end

---@param p1 string
---@param p2 System.DateTime
---@param p3 boolean
function PushManager:IOSNotificationMessage(p1, p2, p3) end

---@param p1 string
---@param p2 integer
---@param p3 integer
---@param p4 boolean
function PushManager:AddNotificationMessage(p1, p2, p3, p4) end

function PushManager:CleanNotification() end

---@return string
function PushManager:GetDeviceToken() end

---@class VantorRichText: Engine.Component, ComponentMembers
---@field Rect Engine.RectTransform
---@field m_width number
---@field mVertical boolean
---@field MaxElement integer
---@field m_height number
---@field max_width number
VantorRichText = {}

function VantorRichText.Init() end

---@param p1 number
---@return VantorRichText
function VantorRichText.Create(p1) end

---@param p1 string
---@param p2 Color
---@param p3 integer
---@param p4 boolean
---@param p5 function
---@overload fun(self: VantorRichText, p1: string, p2: Color, p3: integer)
---@overload fun(self: VantorRichText, p1: string, p2: Color, p3: integer, p4: boolean)
---@overload fun(self: VantorRichText, p1: string, p2: integer)
function VantorRichText:AddText(p1, p2, p3, p4, p5) end

---@param p1 Engine.SceneObject
---@overload fun(self: VantorRichText, p1: Engine.RectTransform)
function VantorRichText:AddRect(p1) end

function VantorRichText:DrawOrRefresh() end

function VantorRichText:Clear() end

---@return number
function VantorRichText:GetMaxWidth() end

---@class GameChooseRotation: Engine.Component, ComponentMembers
---@field angle number
---@field obj Engine.SceneObject
---@field child_count integer
GameChooseRotation = {}

---@param p1 integer
function GameChooseRotation:SetIndex(p1) end

---@param p1 number
function GameChooseRotation:SetChildCount(p1) end

---@return number
function GameChooseRotation:GetSingleAngle() end

---@param p1 number
function GameChooseRotation:SetAngle(p1) end

---@class AniEventHandler: Engine.Component, ComponentMembers
AniEventHandler = {}

---@param p1 function
function AniEventHandler:RegCallback(p1) end

---@param p1 integer
function AniEventHandler:AniEventCallBack(p1) end

---@class PageView: Engine.Component, ComponentMembers
---@field m_Pages {btn: Engine.UI.Button, page: Engine.SceneObject}[]
---@field m_index integer
---@field m_UseButtonHandler boolean
---@field enable boolean
---@field Index integer read-only
PageView = {}

---@param p1 function
function PageView:RegIndexCallback(p1) end

---@param p1 integer
function PageView:SetIndex(p1) end

---@param p1 boolean
function PageView:SetEnable(p1) end

---@class ClosePopupOnBg: Engine.Component, ComponentMembers
ClosePopupOnBg = {}

---@param p1 boolean
function ClosePopupOnBg:SetEnable(p1) end

---@class PerspectiveUI: Engine.Component, ComponentMembers
---@field m_Offset Vector2
---@field m_FollowScroll Engine.UI.ScrollRect
---@field m_useGyro boolean
---@field m_GyroOffsetMax Vector2
---@field m_GyroTransform Engine.Transform
---@field m_UILayers {m_UITransform: Engine.Transform, m_Offset: Vector3, m_Factor: Vector2, m_InitPosition: Vector3}[]
PerspectiveUI = {}

---@param p1 Vector2
function PerspectiveUI:SetOffset(p1) end

---@class ColorGroup: Engine.Component, ComponentMembers
---@field m_Color Color
---@field m_interactable boolean
ColorGroup = {}

---@param p1 Color
function ColorGroup:SetColor(p1) end

---@param p1 boolean
function ColorGroup:SetInteractable(p1) end

---@class PlatformManager: Engine.Component, ComponentMembers
---@field m_Chanel string
---@field m_AppStoreID string
PlatformManager = {}

---@param p1 string
---@param p2 string
---@param p3 function
function PlatformManager.OpenAppStorePay(p1, p2, p3) end

---@param p1 string
function PlatformManager.FinishAppStorePay(p1) end

---@param p1 function
function PlatformManager.CheckOldAppPay(p1) end

function PlatformManager.OpenComment() end

---@class NotiConst
NotiConst = {}
NotiConst.START_UP = "StartUp"
NotiConst.SHUT_DOWN = "Shutdown"
NotiConst.DISPATCH_MESSAGE = "DispatchMessage"
NotiConst.UPDATE_LOADING = "UpdataLoading"
NotiConst.UPDATE_MESSAGE = "UpdateMessage"
NotiConst.UPDATE_EXTRACT = "UpdateExtract"
NotiConst.UPDATE_DOWNLOAD = "UpdateDownload"
NotiConst.UPDATE_PROGRESS = "UpdateProgress"
NotiConst.UPDATE_FINISH = "UpdateFinish"
NotiConst.UPDATE_TIMEOUT = "UpdateTimeout"

---@return NotiConst
function NotiConst.New() end

---@class AnalyticsSession
---@field Started boolean read-only (on the class)
---@field DeviceId string read-only (on the class)
AnalyticsSession = {}

---@param p1 string
---@param p2 string
---@return boolean
function AnalyticsSession.OnStart(p1, p2) end

---@param p1 string
---@param p2 table<string, number|string|boolean>?
function AnalyticsSession.OnEvent(p1, p2) end

---@class AnalyticsAccount
---@field Current AnalyticsAccount read-only (on the class)
---@field accountId string read-only
---@field accountName string read-only
---@field accountType integer read-only
---@field level integer read-only
---@field gameServer string read-only
AnalyticsAccount = {}

---@param p1 string
---@return AnalyticsAccount
function AnalyticsAccount.New(p1) end

---@param p1 string
---@return AnalyticsAccount
function AnalyticsAccount.SetAccount(p1) end

---@param p1 string
function AnalyticsAccount:SetAccountName(p1) end

---@param p1 integer
function AnalyticsAccount:SetAccountType(p1) end

---@param p1 integer
function AnalyticsAccount:SetLevel(p1) end

---@param p1 string
function AnalyticsAccount:SetGameServer(p1) end

---@class AnalyticsCurrency
AnalyticsCurrency = {}

---@param p1 string
---@param p2 string
---@param p3 number
---@param p4 string
---@param p5 number
---@param p6 string
function AnalyticsCurrency.OnChargeRequest(p1, p2, p3, p4, p5, p6) end

---@param p1 string
function AnalyticsCurrency.OnChargeSuccess(p1) end

---@param p1 number
---@param p2 string
function AnalyticsCurrency.OnReward(p1, p2) end

---@class AnalyticsItem
AnalyticsItem = {}

---@param p1 string
---@param p2 integer
---@param p3 number
function AnalyticsItem.OnPurchase(p1, p2, p3) end

---@param p1 string
---@param p2 integer
function AnalyticsItem.OnUse(p1, p2) end

---@class AnalyticsMission
AnalyticsMission = {}

---@param p1 string
function AnalyticsMission.OnBegin(p1) end

---@param p1 string
function AnalyticsMission.OnCompleted(p1) end

---@param p1 string
---@param p2 string
function AnalyticsMission.OnFailed(p1, p2) end

---@class AnalyticsAccountType
AnalyticsAccountType = {}
AnalyticsAccountType.Anonymous = 0
AnalyticsAccountType.Registered = 1
AnalyticsAccountType.ThirdParty = 2
AnalyticsAccountType.Custom = 3

---@class Manager: Base, ComponentMembers
---@field type_name string
Manager = {}

function Manager:ShutDown() end

---@class Base: Engine.Component, ComponentMembers
Base = {}

---@class View: Base, ComponentMembers
View = {}

---@param p1 string
---@param p2? string
function View:OnMessage(p1, p2) end

