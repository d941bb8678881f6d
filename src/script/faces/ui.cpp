#include "script/faces/faces.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "binding/binding.h"
#include "binding/enumeration.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen_capture.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "script/faces/engine_convert.h"
#include "script/faces/member_properties.h"
#include "script/util/script_callback.h"
#include "script/util/script_errors.h"

namespace hollin::binding {

/// A padding crosses as a table {left, right, top, bottom}; missing fields read 0.
template <>
struct Conv<engine::ui::RectOffset> {
    static TypeShape Shape() { return TypeShape::Named("{left: integer, right: integer, top: integer, bottom: integer}"); }
    static constexpr const char* kNames[] = {"left", "right", "top", "bottom"};
    static bool Test(lua_State* L, int i) { return lua_istable(L, i); }
    static engine::ui::RectOffset Get(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        engine::ui::RectOffset r;
        int* fields[] = {&r.left, &r.right, &r.top, &r.bottom};
        for (int k = 0; k < 4; ++k) {
            detail::RawGetField(L, i, kNames[k]);
            if (Conv<int>::Test(L, -1)) *fields[k] = Conv<int>::Get(L, -1);
            lua_pop(L, 1);
        }
        return r;
    }
    static int Push(lua_State* L, const engine::ui::RectOffset& r) {
        lua_createtable(L, 0, 4);
        const int values[] = {r.left, r.right, r.top, r.bottom};
        for (int k = 0; k < 4; ++k) {
            lua_pushnumber(L, values[k]);
            lua_setfield(L, -2, kNames[k]);
        }
        return 1;
    }
};

}  // namespace hollin::binding

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using binding::FunctionRef;
using engine::Ref;
using namespace engine::ui;

/// A script function listening to a widget's event. Its type lets RemoveListener find it again.
template <class... A>
struct ScriptListener {
    FunctionRef fn;
    void operator()(A... args) const {
        if (!fn) return;
        try {
            fn.Invoke(args...);
        } catch (const binding::ScriptError& e) {
            ScriptErrors::Report(e);
        }
    }
};

/// A widget's event as scripts see it. Made for each read of the event property; it holds the widget,
/// so the event it names stays valid while the proxy lives.
class UiEventProxy : public engine::Object {
  public:
    virtual void AddListener(FunctionRef fn) = 0;
    /// Removes the listeners that call this very function; false when none did.
    virtual bool RemoveListener(const FunctionRef& fn) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual int GetListenerCount() = 0;
};

template <class W, class... A>
class WidgetEvent final : public UiEventProxy {
  public:
    using Member = UiEvent<A...> W::*;
    WidgetEvent(W& widget, Member member) : widget_(&widget), member_(member) {}

    void AddListener(FunctionRef fn) override {
        if (!fn) throw binding::HostError("UIEvent.AddListener: the listener must be a function");
        Event().AddListener(ScriptListener<A...>{std::move(fn)});
    }
    bool RemoveListener(const FunctionRef& fn) override {
        return Event().RemoveListenersIf([&](const std::function<void(A...)>& listener) {
            const auto* script = listener.template target<ScriptListener<A...>>();
            return script && SameValue(script->fn, fn);
        }) > 0;
    }
    void RemoveAllListeners() override { Event().RemoveAllListeners(); }
    int GetListenerCount() override { return static_cast<int>(Event().ListenerCount()); }

  private:
    UiEvent<A...>& Event() const {
        W* w = widget_.get();
        if (!w) throw binding::HostError("UIEvent: its widget has been destroyed");
        return w->*member_;
    }
    Ref<W> widget_;
    Member member_;
};

/// The event property `member` of widgets of class W.
template <class W, class... A>
auto EventProperty(UiEvent<A...> W::*member) {
    return [member](W& widget) {
        return Ref<UiEventProxy>(engine::MakeRef<WidgetEvent<W, A...>>(widget, member));
    };
}

void RegisterEvents(ClassRegistry& r) {
    r.BeginModule("Events");
    r.Class<UiEventProxy>("UIEvent")
        .Base<engine::Object>()
        .Method("AddListener", [](UiEventProxy& e, FunctionRef fn) { e.AddListener(std::move(fn)); })
        .Method("RemoveListener", [](UiEventProxy& e, FunctionRef fn) { return e.RemoveListener(fn); })
        .Method("RemoveAllListeners", [](UiEventProxy& e) { e.RemoveAllListeners(); })
        .Method("GetListenerCount", [](UiEventProxy& e) { return e.GetListenerCount(); });
    r.EndModule();
}

// ---- Canvases ----

void RegisterCanvases(ClassRegistry& r) {
    // CaptureScreenshot("name.png") -> true once queued, false when the player keeps no pictures.
    r.StaticClass("ScreenCapture").Static("CaptureScreenshot", [](const std::string& file_name) {
        return ScreenCapture::Request(file_name);
    });

    Enumeration<RenderMode>(r, "RenderMode",
                            {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                             {"WorldSpace", RenderMode::WorldSpace}});
    Enumeration<TextAnchor>(r, "TextAnchor",
                            {{"UpperLeft", TextAnchor::UpperLeft},
                             {"UpperCenter", TextAnchor::UpperCenter},
                             {"UpperRight", TextAnchor::UpperRight},
                             {"MiddleLeft", TextAnchor::MiddleLeft},
                             {"MiddleCenter", TextAnchor::MiddleCenter},
                             {"MiddleRight", TextAnchor::MiddleRight},
                             {"LowerLeft", TextAnchor::LowerLeft},
                             {"LowerCenter", TextAnchor::LowerCenter},
                             {"LowerRight", TextAnchor::LowerRight}});
    r.Class<Canvas>("Canvas")
        .Base<engine::Component>()
        // AddWillRenderCanvases(function()) -> id: told every frame just before the canvases are laid out.
        .Static(
            "AddWillRenderCanvases",
            [](FunctionRef fn) {
                return AddSelfRemovingListener<>(
                    "Canvas.AddWillRenderCanvases", std::move(fn),
                    [](std::function<void()> told) { return Canvas::AddWillRenderListener(std::move(told)); },
                    [](int id) { Canvas::RemoveWillRenderListener(id); });
            })
        .Static("RemoveWillRenderCanvases", [](int id) { Canvas::RemoveWillRenderListener(id); })
        .Property("renderMode", Get(&Canvas::renderMode), Set(&Canvas::renderMode))
        .Property("overrideSorting", Get(&Canvas::overrideSorting), Set(&Canvas::overrideSorting))
        .Property("sortingLayerName", Get(&Canvas::sortingLayerName), Set(&Canvas::sortingLayerName))
        .Property(
            "sortingOrder", [](const Canvas& c) { return c.sortingOrder; },
            [](Canvas& c, int order) { c.SetSortingOrder(order); })
        .Property(
            "sortingLayerID", [](const Canvas& c) { return c.sortingLayerID(); },
            [](Canvas& c, int id) { c.SetSortingLayerID(id); })
        .Property("isRootCanvas", [](const Canvas& c) { return c.isRootCanvas(); })
        .Property("rootCanvas", [](Canvas& c) { return c.rootCanvas(); })
        .Property("renderOrder", [](const Canvas& c) { return c.renderOrder(); })
        .Static("ForceUpdateCanvases", [] { Canvas::ForceUpdateCanvases(); });
    r.Class<GraphicRaycaster>("GraphicRaycaster").Base<engine::Component>();
    r.Class<CanvasGroup>("CanvasGroup")
        .Base<engine::Component>()
        .Property("alpha", Get(&CanvasGroup::alpha), Set(&CanvasGroup::alpha))
        .Property("interactable", Get(&CanvasGroup::interactable), Set(&CanvasGroup::interactable))
        .Property("blocksRaycasts", Get(&CanvasGroup::blocksRaycasts), Set(&CanvasGroup::blocksRaycasts))
        .Property("ignoreParentGroups", Get(&CanvasGroup::ignoreParentGroups),
                  Set(&CanvasGroup::ignoreParentGroups));
}

// ---- Graphics ----

void RegisterGraphics(ClassRegistry& r) {
    Enumeration<ImageType>(r, "ImageType",
                           {{"Simple", ImageType::Simple},
                            {"Sliced", ImageType::Sliced},
                            {"Tiled", ImageType::Tiled},
                            {"Filled", ImageType::Filled}});
    Enumeration<FillMethod>(r, "FillMethod",
                            {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    Enumeration<HorizontalWrapMode>(
        r, "HorizontalWrapMode",
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    Enumeration<VerticalWrapMode>(
        r, "VerticalWrapMode",
        {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});

    r.Class<Graphic>("Graphic")
        .Base<engine::Component>()
        .Property("color", Get(&Graphic::color), Set(&Graphic::color))
        .Property("raycastTarget", Get(&Graphic::raycastTarget), Set(&Graphic::raycastTarget))
        .Property("rectTransform", [](const Graphic& g) { return g.rectTransform(); })
        .Property("canvas", [](const Graphic& g) { return g.canvas(); });
    r.Class<Image>("Image")
        .Base<Graphic>()
        .Property(
            "sprite", [](const Image& i) { return i.sprite.get(); },
            [](Image& i, const Ref<engine::Texture2D>& t) { i.sprite.Set(t); })
        .Property("type", Get(&Image::type), Set(&Image::type))
        .Property("preserveAspect", Get(&Image::preserveAspect), Set(&Image::preserveAspect))
        .Property("fillMethod", Get(&Image::fillMethod), Set(&Image::fillMethod))
        .Property("fillOrigin", Get(&Image::fillOrigin), Set(&Image::fillOrigin))
        .Property("fillAmount", Get(&Image::fillAmount), Set(&Image::fillAmount))
        .Method("SetNativeSize", [](Image& i) { i.SetNativeSize(); });
    r.Class<RawImage>("RawImage")
        .Base<Graphic>()
        .Property(
            "texture", [](const RawImage& i) { return i.texture.get(); },
            [](RawImage& i, const Ref<engine::Texture2D>& t) { i.texture.Set(t); })
        .Property("uvRect", Get(&RawImage::uvRect), Set(&RawImage::uvRect))
        .Method("SetNativeSize", [](RawImage& i) { i.SetNativeSize(); });
    r.Class<Text>("Text")
        .Base<Graphic>()
        .Property("text", Get(&Text::text), Set(&Text::text))
        .Property("fontSize", Get(&Text::fontSize), Set(&Text::fontSize))
        .Property("lineSpacing", Get(&Text::lineSpacing), Set(&Text::lineSpacing))
        .Property("alignment", Get(&Text::alignment), Set(&Text::alignment))
        .Property("horizontalOverflow", Get(&Text::horizontalOverflow), Set(&Text::horizontalOverflow))
        .Property("verticalOverflow", Get(&Text::verticalOverflow), Set(&Text::verticalOverflow))
        .Property("preferredWidth", [](const Text& t) { return t.preferredWidth(); })
        .Property("preferredHeight", [](const Text& t) { return t.preferredHeight(); });
    r.Class<Shadow>("Shadow")
        .Base<engine::Component>()
        .Property("effectColor", Get(&Shadow::effectColor), Set(&Shadow::effectColor))
        .Property("effectDistance", Get(&Shadow::effectDistance), Set(&Shadow::effectDistance))
        .Property("useGraphicAlpha", Get(&Shadow::useGraphicAlpha), Set(&Shadow::useGraphicAlpha));
    r.Class<Outline>("Outline").Base<Shadow>();
    r.Class<Mask>("Mask").Base<engine::Component>().Property("showMaskGraphic", Get(&Mask::showMaskGraphic),
                                                             Set(&Mask::showMaskGraphic));
    r.Class<RectMask2D>("RectMask2D").Base<engine::Component>();
}

// ---- Widgets ----

/// The validator a script function makes: (text, caret index, character code) -> the character to
/// insert as a code or a one-character string; anything else refuses it, a script error too.
std::function<char32_t(const std::string&, int, char32_t)> ScriptValidator(FunctionRef fn) {
    if (!fn) return {};
    return [fn = std::move(fn)](const std::string& text, int caret, char32_t ch) -> char32_t {
        if (!fn) return 0;
        try {
            const std::vector<binding::Value> out = fn.Call(text, caret, static_cast<std::int64_t>(ch));
            if (out.empty()) return 0;
            if (const std::string* s = out.front().Get<std::string>()) {
                const std::u32string decoded = DecodeUtf8(*s);
                return decoded.size() == 1 ? decoded.front() : 0;
            }
            const double code = out.front().Number(0);
            return code >= 1 && code <= 0x10FFFF ? static_cast<char32_t>(code) : 0;
        } catch (const binding::ScriptError& e) {
            ScriptErrors::Report(e);
            return 0;
        }
    };
}

void RegisterSelectables(ClassRegistry& r) {
    Enumeration<Transition>(r, "Transition",
                            {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    r.Class<Selectable>("Selectable")
        .Base<engine::Component>()
        .Property(
            "interactable", [](const Selectable& s) { return s.interactable; },
            [](Selectable& s, bool on) { s.SetInteractable(on); })
        .Property("targetGraphic", Get(&Selectable::targetGraphic), Set(&Selectable::targetGraphic))
        .Property("transition", Get(&Selectable::transition), Set(&Selectable::transition))
        .Method("IsInteractable", [](const Selectable& s) { return s.IsInteractable(); })
        .Method("Select", [](Selectable& s) { s.Select(); });
    r.Class<Button>("Button")
        .Base<Selectable>()
        .Property("onClick", EventProperty(&Button::onClick))
        .Method("Press", [](Button& b) { b.Press(); });

    r.Class<Toggle>("Toggle")
        .Base<Selectable>()
        .Property(
            "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool on) { t.SetIsOn(on); })
        .Method("SetIsOnWithoutNotify", [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); })
        .Property(
            "group", [](const Toggle& t) { return t.group(); },
            [](Toggle& t, const Ref<ToggleGroup>& g) { t.SetGroup(g); })
        .Property("graphic", Get(&Toggle::graphic), Set(&Toggle::graphic))
        .Property("onValueChanged", EventProperty(&Toggle::onValueChanged));
    r.Class<ToggleGroup>("ToggleGroup")
        .Base<engine::Component>()
        .Property("allowSwitchOff", Get(&ToggleGroup::allowSwitchOff), Set(&ToggleGroup::allowSwitchOff))
        .Method("AnyTogglesOn", [](const ToggleGroup& g) { return g.AnyTogglesOn(); })
        .Method("ActiveToggles", [](const ToggleGroup& g) { return g.ActiveToggles(); })
        .Method("SetAllTogglesOff", [](ToggleGroup& g, std::optional<bool> notify) {
            g.SetAllTogglesOff(notify.value_or(true));
        });

    Enumeration<SliderDirection>(r, "SliderDirection",
                                 {{"LeftToRight", SliderDirection::LeftToRight},
                                  {"RightToLeft", SliderDirection::RightToLeft},
                                  {"BottomToTop", SliderDirection::BottomToTop},
                                  {"TopToBottom", SliderDirection::TopToBottom}});
    r.Class<Slider>("Slider")
        .Base<Selectable>()
        .Property(
            "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); })
        .Method("SetValueWithoutNotify", [](Slider& s, float v) { s.SetValueWithoutNotify(v); })
        .Property(
            "minValue", [](const Slider& s) { return s.minValue(); },
            [](Slider& s, float v) { s.SetMinValue(v); })
        .Property(
            "maxValue", [](const Slider& s) { return s.maxValue(); },
            [](Slider& s, float v) { s.SetMaxValue(v); })
        .Property(
            "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
            [](Slider& s, bool on) { s.SetWholeNumbers(on); })
        .Property(
            "normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
            [](Slider& s, float v) { s.SetNormalizedValue(v); })
        .Property("direction", Get(&Slider::direction), Set(&Slider::direction))
        .Property("fillRect", Get(&Slider::fillRect), Set(&Slider::fillRect))
        .Property("handleRect", Get(&Slider::handleRect), Set(&Slider::handleRect))
        .Property("onValueChanged", EventProperty(&Slider::onValueChanged));
    r.Class<Scrollbar>("Scrollbar")
        .Base<Selectable>()
        .Property(
            "value", [](const Scrollbar& s) { return s.value(); },
            [](Scrollbar& s, float v) { s.SetValue(v); })
        .Method("SetValueWithoutNotify", [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); })
        .Property(
            "size", [](const Scrollbar& s) { return s.size(); }, [](Scrollbar& s, float v) { s.SetSize(v); })
        .Property(
            "numberOfSteps", [](const Scrollbar& s) { return s.numberOfSteps(); },
            [](Scrollbar& s, int n) { s.SetNumberOfSteps(n); })
        .Property("direction", Get(&Scrollbar::direction), Set(&Scrollbar::direction))
        .Property("handleRect", Get(&Scrollbar::handleRect), Set(&Scrollbar::handleRect))
        .Property("onValueChanged", EventProperty(&Scrollbar::onValueChanged));

    Enumeration<MovementType>(r, "MovementType",
                              {{"Unrestricted", MovementType::Unrestricted},
                               {"Elastic", MovementType::Elastic},
                               {"Clamped", MovementType::Clamped}});
    r.Class<ScrollRect>("ScrollRect")
        .Base<engine::Component>()
        .Property("content", Get(&ScrollRect::content), Set(&ScrollRect::content))
        .Property("viewport", Get(&ScrollRect::viewport), Set(&ScrollRect::viewport))
        .Property("horizontal", Get(&ScrollRect::horizontal), Set(&ScrollRect::horizontal))
        .Property("vertical", Get(&ScrollRect::vertical), Set(&ScrollRect::vertical))
        .Property("movementType", Get(&ScrollRect::movementType), Set(&ScrollRect::movementType))
        .Property("elasticity", Get(&ScrollRect::elasticity), Set(&ScrollRect::elasticity))
        .Property("inertia", Get(&ScrollRect::inertia), Set(&ScrollRect::inertia))
        .Property("decelerationRate", Get(&ScrollRect::decelerationRate), Set(&ScrollRect::decelerationRate))
        .Property("scrollSensitivity", Get(&ScrollRect::scrollSensitivity),
                  Set(&ScrollRect::scrollSensitivity))
        .Property("horizontalScrollbar", Get(&ScrollRect::horizontalScrollbar),
                  Set(&ScrollRect::horizontalScrollbar))
        .Property("verticalScrollbar", Get(&ScrollRect::verticalScrollbar),
                  Set(&ScrollRect::verticalScrollbar))
        .Property(
            "normalizedPosition", [](const ScrollRect& s) { return s.normalizedPosition(); },
            [](ScrollRect& s, engine::Vector2 p) { s.SetNormalizedPosition(p); })
        .Property(
            "horizontalNormalizedPosition",
            [](const ScrollRect& s) { return s.horizontalNormalizedPosition(); },
            [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); })
        .Property(
            "verticalNormalizedPosition", [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
            [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); })
        .Property(
            "velocity", [](const ScrollRect& s) { return s.velocity(); },
            [](ScrollRect& s, engine::Vector2 v) { s.SetVelocity(v); })
        .Method("StopMovement", [](ScrollRect& s) { s.StopMovement(); })
        .Property("onValueChanged", EventProperty(&ScrollRect::onValueChanged));

    r.Class<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Property(
            "value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int v) { d.SetValue(v); })
        .Method("SetValueWithoutNotify", [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); })
        .Property("options", Get(&Dropdown::options))
        .Property("captionText", Get(&Dropdown::captionText), Set(&Dropdown::captionText))
        .Method("AddOptions", [](Dropdown& d, const std::vector<std::string>& texts) { d.AddOptions(texts); })
        .Method("ClearOptions", [](Dropdown& d) { d.ClearOptions(); })
        .Method("RefreshShownValue", [](Dropdown& d) { d.RefreshShownValue(); })
        .Method("Show", [](Dropdown& d) { d.Show(); })
        .Method("Hide", [](Dropdown& d) { d.Hide(); })
        .Property("onValueChanged", EventProperty(&Dropdown::onValueChanged));

    Enumeration<ContentType>(r, "ContentType",
                             {{"Standard", ContentType::Standard},
                              {"Autocorrected", ContentType::Autocorrected},
                              {"IntegerNumber", ContentType::IntegerNumber},
                              {"DecimalNumber", ContentType::DecimalNumber},
                              {"Alphanumeric", ContentType::Alphanumeric},
                              {"Name", ContentType::Name},
                              {"EmailAddress", ContentType::EmailAddress},
                              {"Password", ContentType::Password},
                              {"Pin", ContentType::Pin},
                              {"Custom", ContentType::Custom}});
    Enumeration<LineType>(r, "LineType",
                          {{"SingleLine", LineType::SingleLine},
                           {"MultiLineSubmit", LineType::MultiLineSubmit},
                           {"MultiLineNewline", LineType::MultiLineNewline}});
    r.Class<InputField>("InputField")
        .Base<Selectable>()
        .Property(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, const std::string& t) { f.SetText(t); })
        .Method("SetTextWithoutNotify",
                [](InputField& f, const std::string& t) { f.SetTextWithoutNotify(t); })
        .Property("characterLimit", Get(&InputField::characterLimit), Set(&InputField::characterLimit))
        .Property("contentType", Get(&InputField::contentType), Set(&InputField::contentType))
        .Property("lineType", Get(&InputField::lineType), Set(&InputField::lineType))
        .Property("readOnly", Get(&InputField::readOnly), Set(&InputField::readOnly))
        .Property("textComponent", Get(&InputField::textComponent), Set(&InputField::textComponent))
        .Property("placeholder", Get(&InputField::placeholder), Set(&InputField::placeholder))
        .Property("isFocused", [](const InputField& f) { return f.isFocused(); })
        .Property(
            "caretPosition", [](const InputField& f) { return f.caretPosition(); },
            [](InputField& f, int p) { f.SetCaretPosition(p); })
        .Method("ActivateInputField", [](InputField& f) { f.ActivateInputField(); })
        .Method("DeactivateInputField", [](InputField& f) { f.DeactivateInputField(); })
        .Property("onValueChanged", EventProperty(&InputField::onValueChanged))
        .Property("onEndEdit", EventProperty(&InputField::onEndEdit))
        // Write-only: a validator made from a script function cannot be handed back as that function.
        .Property(
            "onValidateInput", [](const InputField& f) { return static_cast<bool>(f.onValidateInput); },
            [](InputField& f, FunctionRef fn) { f.onValidateInput = ScriptValidator(std::move(fn)); });
}

// ---- Layout ----

void RegisterLayout(ClassRegistry& r) {
    Enumeration<GridCorner>(r, "GridCorner",
                            {{"UpperLeft", GridCorner::UpperLeft},
                             {"UpperRight", GridCorner::UpperRight},
                             {"LowerLeft", GridCorner::LowerLeft},
                             {"LowerRight", GridCorner::LowerRight}});
    Enumeration<GridAxis>(r, "GridAxis",
                          {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    Enumeration<GridConstraint>(r, "GridConstraint",
                                {{"Flexible", GridConstraint::Flexible},
                                 {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                 {"FixedRowCount", GridConstraint::FixedRowCount}});
    Enumeration<FitMode>(r, "FitMode",
                         {{"Unconstrained", FitMode::Unconstrained},
                          {"MinSize", FitMode::MinSize},
                          {"PreferredSize", FitMode::PreferredSize}});
    Enumeration<AspectMode>(r, "AspectMode",
                            {{"None", AspectMode::None},
                             {"WidthControlsHeight", AspectMode::WidthControlsHeight},
                             {"HeightControlsWidth", AspectMode::HeightControlsWidth},
                             {"FitInParent", AspectMode::FitInParent},
                             {"EnvelopeParent", AspectMode::EnvelopeParent}});

    using LE = LayoutElement;
    r.Class<LE>("LayoutElement")
        .Base<engine::Component>()
        .Property("ignoreLayout", Get(&LE::ignoreLayout), Set(&LE::ignoreLayout))
        .Property("minWidth", Get(&LE::minWidthValue), Set(&LE::minWidthValue))
        .Property("minHeight", Get(&LE::minHeightValue), Set(&LE::minHeightValue))
        .Property("preferredWidth", Get(&LE::preferredWidthValue), Set(&LE::preferredWidthValue))
        .Property("preferredHeight", Get(&LE::preferredHeightValue), Set(&LE::preferredHeightValue))
        .Property("flexibleWidth", Get(&LE::flexibleWidthValue), Set(&LE::flexibleWidthValue))
        .Property("flexibleHeight", Get(&LE::flexibleHeightValue), Set(&LE::flexibleHeightValue))
        .Property("layoutPriority", Get(&LE::layoutPriorityValue), Set(&LE::layoutPriorityValue));

    r.Class<LayoutGroup>("LayoutGroup")
        .Base<engine::Component>()
        .Property("padding", Get(&LayoutGroup::padding), Set(&LayoutGroup::padding))
        .Property("childAlignment", Get(&LayoutGroup::childAlignment), Set(&LayoutGroup::childAlignment))
        .Property("minWidth", [](const LayoutGroup& g) { return g.minWidth(); })
        .Property("minHeight", [](const LayoutGroup& g) { return g.minHeight(); })
        .Property("preferredWidth", [](const LayoutGroup& g) { return g.preferredWidth(); })
        .Property("preferredHeight", [](const LayoutGroup& g) { return g.preferredHeight(); });
    using HV = HorizontalOrVerticalLayoutGroup;
    r.Class<HV>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Property("spacing", Get(&HV::spacing), Set(&HV::spacing))
        .Property("childForceExpandWidth", Get(&HV::childForceExpandWidth), Set(&HV::childForceExpandWidth))
        .Property("childForceExpandHeight", Get(&HV::childForceExpandHeight),
                  Set(&HV::childForceExpandHeight))
        .Property("childControlWidth", Get(&HV::childControlWidth), Set(&HV::childControlWidth))
        .Property("childControlHeight", Get(&HV::childControlHeight), Set(&HV::childControlHeight))
        .Property("reverseArrangement", Get(&HV::reverseArrangement), Set(&HV::reverseArrangement));
    r.Class<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HV>();
    r.Class<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HV>();
    using GL = GridLayoutGroup;
    r.Class<GL>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Property("startCorner", Get(&GL::startCorner), Set(&GL::startCorner))
        .Property("startAxis", Get(&GL::startAxis), Set(&GL::startAxis))
        .Property("cellSize", Get(&GL::cellSize), Set(&GL::cellSize))
        .Property("spacing", Get(&GL::spacing), Set(&GL::spacing))
        .Property("constraint", Get(&GL::constraint), Set(&GL::constraint))
        .Property("constraintCount", Get(&GL::constraintCount), Set(&GL::constraintCount));
    r.Class<ContentSizeFitter>("ContentSizeFitter")
        .Base<engine::Component>()
        .Property("horizontalFit", Get(&ContentSizeFitter::horizontalFit),
                  Set(&ContentSizeFitter::horizontalFit))
        .Property("verticalFit", Get(&ContentSizeFitter::verticalFit), Set(&ContentSizeFitter::verticalFit));
    r.Class<AspectRatioFitter>("AspectRatioFitter")
        .Base<engine::Component>()
        .Property("aspectMode", Get(&AspectRatioFitter::aspectMode), Set(&AspectRatioFitter::aspectMode))
        .Property("aspectRatio", Get(&AspectRatioFitter::aspectRatio), Set(&AspectRatioFitter::aspectRatio));
}

// ---- Event systems ----

void RegisterEventSystems(ClassRegistry& r) {
    r.BeginModule("EventSystems");
    r.StaticClass("EventSystem")
        .StaticProperty("currentSelectedGameObject", [] { return EventSystem::currentSelectedGameObject(); })
        .Static("SetSelectedGameObject",
                [](const Ref<engine::SceneObject>& o) { EventSystem::SetSelectedGameObject(o); })
        .StaticProperty(
            "pixelDragThreshold", [] { return EventSystem::pixelDragThreshold(); },
            [](float px) { EventSystem::SetPixelDragThreshold(px); })
        .Static("IsPointerOverGameObject",
                [](std::optional<int> pointer) {
                    return EventSystem::IsPointerOverGameObject(pointer.value_or(0));
                })
        .Static("RaycastTarget", [](engine::Vector2 screen) { return EventSystem::RaycastTarget(screen); });
    r.EndModule();
}

}  // namespace

void RegisterUiFaces(ClassRegistry& registry) {
    RegisterCanvases(registry);
    RegisterEvents(registry);
    registry.BeginModule("UI");
    RegisterGraphics(registry);
    RegisterSelectables(registry);
    RegisterLayout(registry);
    RegisterUiExtensionFaces(registry);
    registry.EndModule();
    RegisterEventSystems(registry);
}

}  // namespace hollin::script
