---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Tween = {}

---@class Tween.Tween: Engine.Object
---@field loops integer read-only
---@field loopType integer read-only
---@field ease integer read-only
---@field delay number read-only
---@field id string read-only
---@field target Engine.Object read-only
---@field timeScale number
Tween.Tween = {}

---@param p1 integer
---@param p2? number
---@param p3? number
---@return Tween.Tween
function Tween.Tween:SetEase(p1, p2, p3) end

---@param p1 integer
---@param p2? integer
---@return Tween.Tween
function Tween.Tween:SetLoops(p1, p2) end

---@param p1 number
---@return Tween.Tween
function Tween.Tween:SetDelay(p1) end

---@param p1 string
---@return Tween.Tween
function Tween.Tween:SetId(p1) end

---@param p1 Engine.Object
---@return Tween.Tween
function Tween.Tween:SetTarget(p1) end

---@param p1 boolean
---@return Tween.Tween
function Tween.Tween:SetUpdate(p1) end

---@param p1? boolean
---@return Tween.Tween
function Tween.Tween:SetAutoKill(p1) end

---@param p1 number
---@return Tween.Tween
function Tween.Tween:SetTimeScale(p1) end

---@param p1? boolean
---@return Tween.Tween
function Tween.Tween:SetRelative(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnStart(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnPlay(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnPause(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnRewind(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnUpdate(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnStepComplete(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnComplete(p1) end

---@param p1 function
---@return Tween.Tween
function Tween.Tween:OnKill(p1) end

---@param p1 Tween.TweenParams
---@return Tween.Tween
function Tween.Tween:SetAs(p1) end

---@return boolean
function Tween.Tween:Play() end

---@return boolean
function Tween.Tween:Pause() end

---@return boolean
function Tween.Tween:TogglePause() end

---@return boolean
function Tween.Tween:PlayForward() end

---@return boolean
function Tween.Tween:PlayBackwards() end

---@return boolean
function Tween.Tween:Flip() end

---@param p1? boolean
---@return boolean
function Tween.Tween:Restart(p1) end

---@param p1? boolean
---@return boolean
function Tween.Tween:Rewind(p1) end

---@return boolean
function Tween.Tween:SmoothRewind() end

---@param p1 number
---@param p2? boolean
---@return boolean
function Tween.Tween:Goto(p1, p2) end

---@param p1? boolean
---@return boolean
function Tween.Tween:Complete(p1) end

---@param p1? boolean
---@return boolean
function Tween.Tween:Kill(p1) end

---@return boolean
function Tween.Tween:IsActive() end

---@return boolean
function Tween.Tween:IsPlaying() end

---@return boolean
function Tween.Tween:IsComplete() end

---@return boolean
function Tween.Tween:IsBackwards() end

---@param p1? boolean
---@return number
function Tween.Tween:Duration(p1) end

---@param p1? boolean
---@return number
function Tween.Tween:Elapsed(p1) end

---@return integer
function Tween.Tween:CompletedLoops() end

---@class Tween.Tweener: Tween.Tween
Tween.Tweener = {}

---@param p1? boolean
---@return Tween.Tweener
function Tween.Tweener:From(p1) end

---@class Tween.FloatTweener: Tween.Tweener
Tween.FloatTweener = {}

---@class Tween.Vector2Tweener: Tween.Tweener
Tween.Vector2Tweener = {}

---@class Tween.Vector3Tweener: Tween.Tweener
Tween.Vector3Tweener = {}

---@class Tween.ColorTweener: Tween.Tweener
Tween.ColorTweener = {}

---@class Tween.RotationTweener: Tween.Tweener
Tween.RotationTweener = {}

---@class Tween.Sequence: Tween.Tween
Tween.Sequence = {}

---@param p1 Tween.Tween
---@return Tween.Sequence
function Tween.Sequence:Append(p1) end

---@param p1 Tween.Tween
---@return Tween.Sequence
function Tween.Sequence:Prepend(p1) end

---@param p1 Tween.Tween
---@return Tween.Sequence
function Tween.Sequence:Join(p1) end

---@param p1 number
---@param p2 Tween.Tween
---@return Tween.Sequence
function Tween.Sequence:Insert(p1, p2) end

---@param p1 number
---@return Tween.Sequence
function Tween.Sequence:AppendInterval(p1) end

---@param p1 number
---@return Tween.Sequence
function Tween.Sequence:PrependInterval(p1) end

---@param p1 function
---@return Tween.Sequence
function Tween.Sequence:AppendCallback(p1) end

---@param p1 function
---@return Tween.Sequence
function Tween.Sequence:PrependCallback(p1) end

---@param p1 number
---@param p2 function
---@return Tween.Sequence
function Tween.Sequence:InsertCallback(p1, p2) end

---@class Tween.TweenParams: Engine.Object
Tween.TweenParams = {}

---@return Tween.TweenParams
function Tween.TweenParams.New() end

---@param p1 integer
---@param p2? number
---@param p3? number
---@return Tween.TweenParams
function Tween.TweenParams:SetEase(p1, p2, p3) end

---@param p1 integer
---@param p2? integer
---@return Tween.TweenParams
function Tween.TweenParams:SetLoops(p1, p2) end

---@param p1 number
---@return Tween.TweenParams
function Tween.TweenParams:SetDelay(p1) end

---@param p1 string
---@return Tween.TweenParams
function Tween.TweenParams:SetId(p1) end

---@param p1 Engine.Object
---@return Tween.TweenParams
function Tween.TweenParams:SetTarget(p1) end

---@param p1 boolean
---@return Tween.TweenParams
function Tween.TweenParams:SetUpdate(p1) end

---@param p1? boolean
---@return Tween.TweenParams
function Tween.TweenParams:SetAutoKill(p1) end

---@param p1 number
---@return Tween.TweenParams
function Tween.TweenParams:SetTimeScale(p1) end

---@param p1? boolean
---@return Tween.TweenParams
function Tween.TweenParams:SetRelative(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnStart(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnPlay(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnPause(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnRewind(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnUpdate(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnStepComplete(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnComplete(p1) end

---@param p1 function
---@return Tween.TweenParams
function Tween.TweenParams:OnKill(p1) end

---@return Tween.TweenParams
function Tween.TweenParams:Clear() end

---@class Tween.Tweens
---@field timeScale number (on the class)
Tween.Tweens = {}

---@param p1 function
---@param p2 function
---@param p3 Color
---@param p4 number
---@return Tween.Tween
---@overload fun(p1: function, p2: function, p3: Vector3, p4: number): Tween.Tween
---@overload fun(p1: function, p2: function, p3: Vector2, p4: number): Tween.Tween
---@overload fun(p1: function, p2: function, p3: number, p4: number): Tween.Tween
function Tween.Tweens.To(p1, p2, p3, p4) end

---@return Tween.Sequence
function Tween.Tweens.Sequence() end

---@param p1 Engine.Transform
---@param p2 Vector3
---@param p3 number
---@return Tween.Tweener
function Tween.Tweens.Move(p1, p2, p3) end

---@param p1 Engine.Transform
---@param p2 Vector3
---@param p3 number
---@return Tween.Tweener
function Tween.Tweens.LocalMove(p1, p2, p3) end

---@param p1 Engine.Transform
---@param p2 Vector3
---@param p3 number
---@param p4? integer
---@return Tween.Tweener
function Tween.Tweens.Rotate(p1, p2, p3, p4) end

---@param p1 Engine.Transform
---@param p2 Vector3
---@param p3 number
---@param p4? integer
---@return Tween.Tweener
function Tween.Tweens.LocalRotate(p1, p2, p3, p4) end

---@param p1 Engine.Transform
---@param p2 Vector3
---@param p3 number
---@return Tween.Tweener
---@overload fun(p1: Engine.Transform, p2: number, p3: number): Tween.Tweener
function Tween.Tweens.Scale(p1, p2, p3) end

---@param p1 Engine.RectTransform
---@param p2 Vector2
---@param p3 number
---@return Tween.Tweener
function Tween.Tweens.AnchorPos(p1, p2, p3) end

---@param p1 Engine.CanvasGroup
---@param p2 number
---@param p3 number
---@return Tween.Tweener
---@overload fun(p1: Engine.UI.Graphic, p2: number, p3: number): Tween.Tweener
function Tween.Tweens.Fade(p1, p2, p3) end

---@param p1 Engine.UI.Graphic
---@param p2 Color
---@param p3 number
---@return Tween.Tweener
function Tween.Tweens.Color(p1, p2, p3) end

---@param p1? boolean
---@return integer
function Tween.Tweens.KillAll(p1) end

---@return number
function Tween.Tweens.PlayingCount() end

---@return number
function Tween.Tweens.ActiveCount() end

---@param p1 string
---@param p2? boolean
---@return integer
---@overload fun(p1: Engine.Object, p2?: boolean): integer
function Tween.Tweens.Kill(p1, p2) end

---@param p1 string
---@param p2? boolean
---@return integer
---@overload fun(p1: Engine.Object, p2?: boolean): integer
function Tween.Tweens.Complete(p1, p2) end

---@param p1 string
---@param p2? boolean
---@return integer
---@overload fun(p1: Engine.Object, p2?: boolean): integer
function Tween.Tweens.Pause(p1, p2) end

---@param p1 string
---@param p2? boolean
---@return integer
---@overload fun(p1: Engine.Object, p2?: boolean): integer
function Tween.Tweens.Play(p1, p2) end

---@param p1 string
---@param p2? boolean
---@return integer
---@overload fun(p1: Engine.Object, p2?: boolean): integer
function Tween.Tweens.Restart(p1, p2) end

---@param p1 string
---@param p2? boolean
---@return integer
---@overload fun(p1: Engine.Object, p2?: boolean): integer
function Tween.Tweens.Rewind(p1, p2) end

---@class Tween.Ease
Tween.Ease = {}
Tween.Ease.Linear = 1
Tween.Ease.InSine = 2
Tween.Ease.OutSine = 3
Tween.Ease.InOutSine = 4
Tween.Ease.InQuad = 5
Tween.Ease.OutQuad = 6
Tween.Ease.InOutQuad = 7
Tween.Ease.InCubic = 8
Tween.Ease.OutCubic = 9
Tween.Ease.InOutCubic = 10
Tween.Ease.InQuart = 11
Tween.Ease.OutQuart = 12
Tween.Ease.InOutQuart = 13
Tween.Ease.InQuint = 14
Tween.Ease.OutQuint = 15
Tween.Ease.InOutQuint = 16
Tween.Ease.InExpo = 17
Tween.Ease.OutExpo = 18
Tween.Ease.InOutExpo = 19
Tween.Ease.InCirc = 20
Tween.Ease.OutCirc = 21
Tween.Ease.InOutCirc = 22
Tween.Ease.InElastic = 23
Tween.Ease.OutElastic = 24
Tween.Ease.InOutElastic = 25
Tween.Ease.InBack = 26
Tween.Ease.OutBack = 27
Tween.Ease.InOutBack = 28
Tween.Ease.InBounce = 29
Tween.Ease.OutBounce = 30
Tween.Ease.InOutBounce = 31

---@class Tween.LoopType
Tween.LoopType = {}
Tween.LoopType.Restart = 0
Tween.LoopType.Yoyo = 1
Tween.LoopType.Incremental = 2

---@class Tween.RotateMode
Tween.RotateMode = {}
Tween.RotateMode.Fast = 0
Tween.RotateMode.FastBeyond360 = 1

