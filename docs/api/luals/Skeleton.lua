---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Skeleton = {}

---@class Skeleton.SkeletonData: Engine.Asset
---@field width number read-only
---@field height number read-only
Skeleton.SkeletonData = {}

---@return string[]
function Skeleton.SkeletonData:GetAnimationNames() end

---@return string[]
function Skeleton.SkeletonData:GetBoneNames() end

---@return string[]
function Skeleton.SkeletonData:GetSlotNames() end

---@return string[]
function Skeleton.SkeletonData:GetSkinNames() end

---@param p1 string
---@return boolean
function Skeleton.SkeletonData:HasAnimation(p1) end

---@param p1 string
---@return number?
function Skeleton.SkeletonData:GetAnimationDuration(p1) end

---@class Skeleton.Event: Engine.Object
---@field name string read-only
---@field intValue integer read-only
---@field floatValue number read-only
---@field stringValue string read-only
---@field time number read-only
Skeleton.Event = {}

---@class Skeleton.TrackEntry: Engine.Object
---@field animationName string read-only
---@field animationDuration number read-only
---@field trackIndex integer read-only
---@field trackTime number read-only
---@field animationTime number read-only
---@field delay number read-only
---@field next Skeleton.TrackEntry read-only
---@field loop boolean
---@field timeScale number
Skeleton.TrackEntry = {}

---@return boolean
function Skeleton.TrackEntry:IsComplete() end

---@param p1 function
function Skeleton.TrackEntry:OnStart(p1) end

---@param p1 function
function Skeleton.TrackEntry:OnInterrupt(p1) end

---@param p1 function
function Skeleton.TrackEntry:OnEnd(p1) end

---@param p1 function
function Skeleton.TrackEntry:OnComplete(p1) end

---@param p1 function
function Skeleton.TrackEntry:OnEvent(p1) end

---@class Skeleton.AnimationState: Engine.Object
---@field data Skeleton.SkeletonData read-only
---@field timeScale number
Skeleton.AnimationState = {}

---@param p1 integer
---@param p2 string
---@param p3 boolean
---@return Skeleton.TrackEntry
function Skeleton.AnimationState:SetAnimation(p1, p2, p3) end

---@param p1 integer
---@param p2 string
---@param p3 boolean
---@param p4? number
---@return Skeleton.TrackEntry
function Skeleton.AnimationState:AddAnimation(p1, p2, p3, p4) end

---@param p1 integer
function Skeleton.AnimationState:ClearTrack(p1) end

function Skeleton.AnimationState:ClearTracks() end

---@param p1 integer
---@return Skeleton.TrackEntry
function Skeleton.AnimationState:GetCurrent(p1) end

---@param p1 function
function Skeleton.AnimationState:OnStart(p1) end

---@param p1 function
function Skeleton.AnimationState:OnInterrupt(p1) end

---@param p1 function
function Skeleton.AnimationState:OnEnd(p1) end

---@param p1 function
function Skeleton.AnimationState:OnComplete(p1) end

---@param p1 function
function Skeleton.AnimationState:OnEvent(p1) end

---@class Skeleton.SkeletonRenderer: Engine.Component, ComponentMembers
---@field sortingLayerName string
---@field sortingOrder integer
---@field skeletonDataAsset Skeleton.SkeletonData
---@field initialSkinName string
---@field skin string read-only
Skeleton.SkeletonRenderer = {}

---@param p1 string
function Skeleton.SkeletonRenderer:SetSkin(p1) end

---@param p1? boolean
---@return boolean
function Skeleton.SkeletonRenderer:Initialize(p1) end

---@class Skeleton.SkeletonAnimation: Skeleton.SkeletonRenderer, ComponentMembers
---@field AnimationName string
---@field loop boolean
---@field timeScale number
---@field AnimationState Skeleton.AnimationState read-only
Skeleton.SkeletonAnimation = {}

---@param p1 function
function Skeleton.SkeletonAnimation:OnUpdateLocal(p1) end

---@param p1 function
function Skeleton.SkeletonAnimation:OnUpdateComplete(p1) end

---@class Skeleton.SkeletonGraphic: Engine.Component, ComponentMembers
---@field skeletonDataAsset Skeleton.SkeletonData
---@field initialSkinName string
---@field color Color
---@field startingAnimation string
---@field startingLoop boolean
---@field timeScale number
---@field freeze boolean
---@field skin string read-only
---@field AnimationState Skeleton.AnimationState read-only
Skeleton.SkeletonGraphic = {}

function Skeleton.SkeletonGraphic:SetNativeSize() end

---@param p1 string
function Skeleton.SkeletonGraphic:SetSkin(p1) end

---@param p1? boolean
---@return boolean
function Skeleton.SkeletonGraphic:Initialize(p1) end

---@param p1 function
function Skeleton.SkeletonGraphic:OnUpdateLocal(p1) end

---@param p1 function
function Skeleton.SkeletonGraphic:OnUpdateComplete(p1) end

