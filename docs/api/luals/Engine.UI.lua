---@meta
-- Generated from the player's class registry by `hollin api --luals DIR`; do not edit.

Engine.UI = {}

---@enum Engine.UI.ImageType
Engine.UI.ImageType = {
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
}

---@enum Engine.UI.FillMethod
Engine.UI.FillMethod = {
    Horizontal = 0,
    Vertical = 1,
}

---@enum Engine.UI.HorizontalWrapMode
Engine.UI.HorizontalWrapMode = {
    Wrap = 0,
    Overflow = 1,
}

---@enum Engine.UI.VerticalWrapMode
Engine.UI.VerticalWrapMode = {
    Truncate = 0,
    Overflow = 1,
}

---@class Engine.UI.Graphic: Engine.Component, ComponentMembers
---@field rectTransform Engine.RectTransform read-only
---@field canvas Engine.Canvas read-only
---@field color Color
---@field raycastTarget boolean
Engine.UI.Graphic = {}

---@class Engine.UI.Image: Engine.UI.Graphic, ComponentMembers
---@field sprite Engine.Texture2D
---@field type Engine.UI.ImageType
---@field preserveAspect boolean
---@field fillMethod Engine.UI.FillMethod
---@field fillOrigin integer
---@field fillAmount number
---@field fillCenter boolean
Engine.UI.Image = {}

function Engine.UI.Image:SetNativeSize() end

---@class Engine.UI.RawImage: Engine.UI.Graphic, ComponentMembers
---@field texture Engine.Texture2D
---@field uvRect {x: number, y: number, width: number, height: number}
Engine.UI.RawImage = {}

function Engine.UI.RawImage:SetNativeSize() end

---@class Engine.UI.Text: Engine.UI.Graphic, ComponentMembers
---@field preferredWidth number read-only
---@field preferredHeight number read-only
---@field text string
---@field fontSize integer
---@field lineSpacing number
---@field alignment Engine.TextAnchor
---@field horizontalOverflow Engine.UI.HorizontalWrapMode
---@field verticalOverflow Engine.UI.VerticalWrapMode
Engine.UI.Text = {}

---@class Engine.UI.Shadow: Engine.Component, ComponentMembers
---@field effectColor Color
---@field effectDistance Vector2
---@field useGraphicAlpha boolean
Engine.UI.Shadow = {}

---@class Engine.UI.Outline: Engine.UI.Shadow, ComponentMembers
Engine.UI.Outline = {}

---@class Engine.UI.Mask: Engine.Component, ComponentMembers
---@field showMaskGraphic boolean
Engine.UI.Mask = {}

---@class Engine.UI.RectMask2D: Engine.Component, ComponentMembers
Engine.UI.RectMask2D = {}

---@enum Engine.UI.Transition
Engine.UI.Transition = {
    None = 0,
    ColorTint = 1,
}

---@class Engine.UI.Selectable: Engine.Component, ComponentMembers
---@field interactable boolean
---@field targetGraphic Engine.UI.Graphic
---@field transition Engine.UI.Transition
Engine.UI.Selectable = {}

---@return boolean
function Engine.UI.Selectable:IsInteractable() end

function Engine.UI.Selectable:Select() end

---@class Engine.UI.Button: Engine.UI.Selectable, ComponentMembers
---@field onClick Engine.Events.UIEvent read-only
Engine.UI.Button = {}

function Engine.UI.Button:Press() end

---@class Engine.UI.Toggle: Engine.UI.Selectable, ComponentMembers
---@field onValueChanged Engine.Events.UIEvent read-only
---@field isOn boolean
---@field graphic Engine.UI.Graphic
---@field group Engine.UI.ToggleGroup
Engine.UI.Toggle = {}

---@param p1 boolean
function Engine.UI.Toggle:SetIsOnWithoutNotify(p1) end

---@class Engine.UI.ToggleGroup: Engine.Component, ComponentMembers
---@field allowSwitchOff boolean
Engine.UI.ToggleGroup = {}

---@return boolean
function Engine.UI.ToggleGroup:AnyTogglesOn() end

---@return Engine.UI.Toggle[]
function Engine.UI.ToggleGroup:ActiveToggles() end

---@param p1? boolean
function Engine.UI.ToggleGroup:SetAllTogglesOff(p1) end

---@enum Engine.UI.SliderDirection
Engine.UI.SliderDirection = {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
}

---@class Engine.UI.Slider: Engine.UI.Selectable, ComponentMembers
---@field normalizedValue number
---@field onValueChanged Engine.Events.UIEvent read-only
---@field fillRect Engine.RectTransform
---@field handleRect Engine.RectTransform
---@field direction Engine.UI.SliderDirection
---@field minValue number
---@field maxValue number
---@field wholeNumbers boolean
---@field value number
Engine.UI.Slider = {}

---@param p1 number
function Engine.UI.Slider:SetValueWithoutNotify(p1) end

---@class Engine.UI.Scrollbar: Engine.UI.Selectable, ComponentMembers
---@field onValueChanged Engine.Events.UIEvent read-only
---@field handleRect Engine.RectTransform
---@field direction Engine.UI.SliderDirection
---@field value number
---@field size number
---@field numberOfSteps integer
Engine.UI.Scrollbar = {}

---@param p1 number
function Engine.UI.Scrollbar:SetValueWithoutNotify(p1) end

---@enum Engine.UI.MovementType
Engine.UI.MovementType = {
    Unrestricted = 0,
    Elastic = 1,
    Clamped = 2,
}

---@class Engine.UI.ScrollRect: Engine.Component, ComponentMembers
---@field content Engine.RectTransform
---@field viewport Engine.RectTransform
---@field horizontal boolean
---@field vertical boolean
---@field movementType Engine.UI.MovementType
---@field elasticity number
---@field inertia boolean
---@field decelerationRate number
---@field scrollSensitivity number
---@field horizontalScrollbar Engine.UI.Scrollbar
---@field verticalScrollbar Engine.UI.Scrollbar
---@field normalizedPosition Vector2
---@field horizontalNormalizedPosition number
---@field verticalNormalizedPosition number
---@field velocity Vector2
---@field onValueChanged Engine.Events.UIEvent read-only
Engine.UI.ScrollRect = {}

function Engine.UI.ScrollRect:StopMovement() end

---@class Engine.UI.Dropdown: Engine.UI.Selectable, ComponentMembers
---@field captionText Engine.UI.Text
---@field options string[] read-only
---@field value integer
---@field onValueChanged Engine.Events.UIEvent read-only
Engine.UI.Dropdown = {}

---@param p1 integer
function Engine.UI.Dropdown:SetValueWithoutNotify(p1) end

---@param p1 string[]
function Engine.UI.Dropdown:AddOptions(p1) end

function Engine.UI.Dropdown:ClearOptions() end

function Engine.UI.Dropdown:RefreshShownValue() end

function Engine.UI.Dropdown:Show() end

function Engine.UI.Dropdown:Hide() end

---@enum Engine.UI.ContentType
Engine.UI.ContentType = {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
}

---@enum Engine.UI.LineType
Engine.UI.LineType = {
    SingleLine = 0,
    MultiLineSubmit = 1,
    MultiLineNewline = 2,
}

---@class Engine.UI.InputField: Engine.UI.Selectable, ComponentMembers
---@field textComponent Engine.UI.Text
---@field placeholder Engine.UI.Graphic
---@field text string
---@field characterLimit integer
---@field contentType Engine.UI.ContentType
---@field lineType Engine.UI.LineType
---@field readOnly boolean
---@field isFocused boolean read-only
---@field caretPosition integer
---@field onValueChanged Engine.Events.UIEvent read-only
---@field onEndEdit Engine.Events.UIEvent read-only
---@field onValidateInput boolean
Engine.UI.InputField = {}

---@param p1 string
function Engine.UI.InputField:SetTextWithoutNotify(p1) end

function Engine.UI.InputField:ActivateInputField() end

function Engine.UI.InputField:DeactivateInputField() end

---@enum Engine.UI.GridCorner
Engine.UI.GridCorner = {
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
}

---@enum Engine.UI.GridAxis
Engine.UI.GridAxis = {
    Horizontal = 0,
    Vertical = 1,
}

---@enum Engine.UI.GridConstraint
Engine.UI.GridConstraint = {
    Flexible = 0,
    FixedColumnCount = 1,
    FixedRowCount = 2,
}

---@enum Engine.UI.FitMode
Engine.UI.FitMode = {
    Unconstrained = 0,
    MinSize = 1,
    PreferredSize = 2,
}

---@enum Engine.UI.AspectMode
Engine.UI.AspectMode = {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
}

---@class Engine.UI.LayoutElement: Engine.Component, ComponentMembers
---@field ignoreLayout boolean
---@field minWidth number
---@field minHeight number
---@field preferredWidth number
---@field preferredHeight number
---@field flexibleWidth number
---@field flexibleHeight number
---@field layoutPriority integer
Engine.UI.LayoutElement = {}

---@class Engine.UI.LayoutGroup: Engine.Component, ComponentMembers
---@field minWidth number read-only
---@field minHeight number read-only
---@field preferredWidth number read-only
---@field preferredHeight number read-only
---@field padding {left: integer, right: integer, top: integer, bottom: integer}
---@field childAlignment Engine.TextAnchor
Engine.UI.LayoutGroup = {}

---@class Engine.UI.HorizontalOrVerticalLayoutGroup: Engine.UI.LayoutGroup, ComponentMembers
---@field spacing number
---@field childForceExpandWidth boolean
---@field childForceExpandHeight boolean
---@field childControlWidth boolean
---@field childControlHeight boolean
---@field reverseArrangement boolean
Engine.UI.HorizontalOrVerticalLayoutGroup = {}

---@class Engine.UI.HorizontalLayoutGroup: Engine.UI.HorizontalOrVerticalLayoutGroup, ComponentMembers
Engine.UI.HorizontalLayoutGroup = {}

---@class Engine.UI.VerticalLayoutGroup: Engine.UI.HorizontalOrVerticalLayoutGroup, ComponentMembers
Engine.UI.VerticalLayoutGroup = {}

---@class Engine.UI.GridLayoutGroup: Engine.UI.LayoutGroup, ComponentMembers
---@field startCorner Engine.UI.GridCorner
---@field startAxis Engine.UI.GridAxis
---@field cellSize Vector2
---@field spacing Vector2
---@field constraint Engine.UI.GridConstraint
---@field constraintCount integer
Engine.UI.GridLayoutGroup = {}

---@class Engine.UI.ContentSizeFitter: Engine.Component, ComponentMembers
---@field horizontalFit Engine.UI.FitMode
---@field verticalFit Engine.UI.FitMode
Engine.UI.ContentSizeFitter = {}

---@class Engine.UI.AspectRatioFitter: Engine.Component, ComponentMembers
---@field aspectMode Engine.UI.AspectMode
---@field aspectRatio number
Engine.UI.AspectRatioFitter = {}

