/*
 * Publishes the engine's canvases, graphics, widgets, layout components and event system to
 * scripts as classes, enumerations and properties. RegisterUiFaces is the entry point, and the
 * other Register functions fill the registry it hands them, inside whichever module is open at
 * that moment. Reading a widget's event property builds a short-lived proxy; adding a listener
 * through it wraps the script function and stores the wrapper in the widget's own event, so the
 * listener outlives the proxy. Script errors raised in listeners and input validators are reported
 * on the spot and do not unwind into the widget that made the call.
 */
#include "script/faces/faces.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "binding/binding.h"
#include "binding/enumeration.h"
#include "binding/field_properties.h"
#include "engine/base/utf8.h"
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
#include "engine/ui/ui_fields.h"
#include "script/faces/engine_convert.h"
#include "script/util/script_callback.h"
#include "script/util/script_errors.h"

namespace hollin::binding {

/// A padding crosses as a table {left, right, top, bottom}; a field that is missing or not a number
/// reads 0.
template <>
inline constexpr RecordReading kRecordReading<engine::ui::RectOffset>{RecordMismatch::KeepDefault, "padding"};

}  // namespace hollin::binding

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using binding::FieldProperties;
using binding::FunctionRef;
using engine::Ref;
using namespace engine::ui;

/// A script function listening to a widget's event. Its type lets RemoveListener find it again.
template <class... A>
struct ScriptListener {
    // Tested again on each call although AddListener refuses an empty function: a reference can
    // turn empty later, once its script state is gone.
    FunctionRef fn;
    void operator()(A... args) const {
        if (!fn) return;
        // Caught per listener, so an error in one script function is reported and the call returns
        // normally to the event that made it.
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
    // Throws HostError when the function is empty or the widget has been destroyed.
    virtual void AddListener(FunctionRef fn) = 0;
    /// Removes the listeners that call this very function; false when none did.
    virtual bool RemoveListener(const FunctionRef& fn) = 0;
    // Goes straight to the event, without the filter for script listeners that RemoveListener
    // applies, so listeners added by engine code are not spared.
    virtual void RemoveAllListeners() = 0;
    virtual int GetListenerCount() = 0;
};

// Ties one widget to one of its event members: W is the widget class, A the argument types of the
// event. The member pointer is resolved again on each call, so the proxy stores no address inside
// the widget.
template <class W, class... A>
class WidgetEvent final : public UiEventProxy {
  public:
    using Member = UiEvent<A...> W::*;
    WidgetEvent(W& widget, Member member) : widget_(&widget), member_(member) {}

    // Refuses an empty function before the widget is looked up. Nothing here searches for an
    // earlier entry, so adding the same function twice hands the event two listeners, and a single
    // RemoveListener call then matches both.
    void AddListener(FunctionRef fn) override {
        if (!fn) throw binding::HostError("UIEvent.AddListener: the listener must be a function");
        Event().AddListener(ScriptListener<A...>{std::move(fn)});
    }
    // Turns the number of listeners removed into a yes or no: a function that was added twice
    // counts 2 and gives true, an unknown one counts 0 and gives false.
    bool RemoveListener(const FunctionRef& fn) override {
        return Event().RemoveListenersIf([&](const std::function<void(A...)>& listener) {
            // The target is null unless the stored callable is exactly a ScriptListener with these
            // argument types, which passes over listeners that engine code added as other
            // callables. The type here must stay the one AddListener stores: wrapping the listener
            // in a lambda there would make this lookup fail for script functions too.
            const auto* script = listener.template target<ScriptListener<A...>>();
            // The stored reference and the one passed in are separate FunctionRef objects, so the
            // script values behind them are compared. A script that wants to remove a listener has
            // to keep the function it added.
            return script && SameValue(script->fn, fn);
        }) > 0;
    }
    void RemoveAllListeners() override { Event().RemoveAllListeners(); }
    int GetListenerCount() override { return static_cast<int>(Event().ListenerCount()); }

  private:
    // The one way to the event: each operation above goes through it and so gets the same check
    // for a destroyed widget. The reference it returns points into the widget and is used at once,
    // not kept.
    UiEvent<A...>& Event() const {
        // Holding the Ref does not stop the widget from being destroyed in the engine, so the
        // pointer is tested each time and not just when the proxy is made.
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
    // The getter captures only the member pointer and makes a new proxy per read. Two reads of
    // button.onClick therefore give different objects that reach the same event: a listener added
    // through the first can be removed through the second.
    return [member](W& widget) {
        // Returned as the base type because UIEvent is the class scripts know; the WidgetEvent
        // templates are not registered themselves.
        return Ref<UiEventProxy>(engine::MakeRef<WidgetEvent<W, A...>>(widget, member));
    };
}

// Registers one script class for the events of all widgets. Its methods call the virtual functions
// of the proxy, so events with different argument types can share it and a new widget event needs
// no class of its own.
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

    // Each entry pairs the name scripts use with the engine's value. The names are part of the
    // script interface, so renaming one here breaks the scripts that mention it, even if the
    // engine's enumerator stays the same.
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
    // Kept in a variable so that FieldProperties can continue the same class after the members
    // written by hand. Properties given a single function, such as isRootCanvas, have a getter and
    // no setter.
    auto canvas = r.Class<Canvas>("Canvas");
    canvas
        .Base<engine::Component>()
        // AddWillRenderCanvases(function()) -> id: told every frame just before the canvases are laid out.
        .Static(
            "AddWillRenderCanvases",
            [](FunctionRef fn) {
                // The helper gets both halves of the subscription: the first lambda adds the
                // wrapped callback and returns its id, the second removes a listener by id, which
                // lets the helper take the callback out by itself. The empty template list means
                // the listener receives no arguments. The returned id is what
                // RemoveWillRenderCanvases expects.
                return AddSelfRemovingListener<>(
                    "Canvas.AddWillRenderCanvases", std::move(fn),
                    [](std::function<void()> told) { return Canvas::AddWillRenderListener(std::move(told)); },
                    [](int id) { Canvas::RemoveWillRenderListener(id); });
            })
        .Static("RemoveWillRenderCanvases", [](int id) { Canvas::RemoveWillRenderListener(id); })
        .Property(
            "sortingLayerID", [](const Canvas& c) { return c.sortingLayerID(); },
            [](Canvas& c, int id) { c.SetSortingLayerID(id); })
        .Property("isRootCanvas", [](const Canvas& c) { return c.isRootCanvas(); })
        .Property("rootCanvas", [](Canvas& c) { return c.rootCanvas(); })
        .Property("renderOrder", [](const Canvas& c) { return c.renderOrder(); })
        .Static("ForceUpdateCanvases", [] { Canvas::ForceUpdateCanvases(); });
    // Publishes the canvas's plain fields; the chain above is for members that need an accessor, a
    // setter function or a static call.
    FieldProperties(canvas);
    auto raycaster = r.Class<GraphicRaycaster>("GraphicRaycaster").Base<engine::Component>();
    FieldProperties(raycaster);
    auto group = r.Class<CanvasGroup>("CanvasGroup").Base<engine::Component>();
    FieldProperties(group);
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

    // Image, RawImage and Text name Graphic as their base, so its members are not repeated for
    // them. Scripts can read rectTransform and canvas but not assign them.
    auto graphic = r.Class<Graphic>("Graphic");
    graphic.Base<engine::Component>()
        .Property("rectTransform", [](const Graphic& g) { return g.rectTransform(); })
        .Property("canvas", [](const Graphic& g) { return g.canvas(); });
    FieldProperties(graphic);
    auto image = r.Class<Image>("Image");
    image.Base<Graphic>().Method("SetNativeSize", [](Image& i) { i.SetNativeSize(); });
    FieldProperties(image);
    auto raw = r.Class<RawImage>("RawImage");
    // Registered again for RawImage because SetNativeSize is not among the members published on
    // Graphic, the base it shares with Image.
    raw.Base<Graphic>().Method("SetNativeSize", [](RawImage& i) { i.SetNativeSize(); });
    FieldProperties(raw);
    auto text = r.Class<Text>("Text");
    text.Base<Graphic>()
        .Property("preferredWidth", [](const Text& t) { return t.preferredWidth(); })
        .Property("preferredHeight", [](const Text& t) { return t.preferredHeight(); });
    FieldProperties(text);
    auto shadow = r.Class<Shadow>("Shadow").Base<engine::Component>();
    FieldProperties(shadow);
    // Adds no members of its own; scripts reach its settings through Shadow.
    r.Class<Outline>("Outline").Base<Shadow>();
    auto mask = r.Class<Mask>("Mask").Base<engine::Component>();
    FieldProperties(mask);
    r.Class<RectMask2D>("RectMask2D").Base<engine::Component>();
}

// ---- Widgets ----

/// The validator a script function makes: (text, caret index, character code) -> the character to
/// insert as a code or a one-character string; anything else refuses it, a script error too.
std::function<char32_t(const std::string&, int, char32_t)> ScriptValidator(FunctionRef fn) {
    // An empty function makes an empty validator, so assigning one to onValidateInput clears the
    // check and the property then reads false.
    if (!fn) return {};
    return [fn = std::move(fn)](const std::string& text, int caret, char32_t ch) -> char32_t {
        // The function was present when the validator was made but may have gone since with its
        // script state; 0 refuses the character.
        if (!fn) return 0;
        try {
            // The character crosses as an integer code, so typing A calls the script with 65. Only
            // the first returned value is looked at below; further ones are ignored.
            const std::vector<binding::Value> out = fn.Call(text, caret, static_cast<std::int64_t>(ch));
            if (out.empty()) return 0;
            // Text is tried before numbers, so a script returning the string "5" inserts the digit
            // 5 and is not taken to mean character code 5.
            if (const std::string* s = out.front().Get<std::string>()) {
                // The length is counted in characters, not bytes: "é" as the single character
                // U+00E9 takes two bytes but decodes to one character and is accepted, while "ab"
                // decodes to two and an empty string to none, so both are refused.
                const std::u32string decoded = engine::utf8::Decode(*s);
                return decoded.size() == 1 ? decoded.front() : 0;
            }
            // A value that is not a number falls back to 0, which the range test below then
            // refuses.
            const double code = out.front().Number(0);
            // The range is tested before the cast because converting a double that char32_t cannot
            // hold is undefined. The fraction is dropped, so 65.9 inserts A; 0.5 lies below 1 and
            // is refused, and NaN fails the comparison and is refused as well. The upper bound is
            // the last Unicode code point.
            return code >= 1 && code <= 0x10FFFF ? static_cast<char32_t>(code) : 0;
        } catch (const binding::ScriptError& e) {
            // A validator that fails counts as a refusal, and its error is reported instead of
            // reaching the input field that asked.
            ScriptErrors::Report(e);
            return 0;
        }
    };
}

// Registers Selectable and the widgets built on it, together with ToggleGroup and ScrollRect,
// which are plain components and so do not get IsInteractable or Select in scripts.
void RegisterSelectables(ClassRegistry& r) {
    Enumeration<Transition>(r, "Transition",
                            {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    auto selectable = r.Class<Selectable>("Selectable");
    selectable.Base<engine::Component>()
        .Method("IsInteractable", [](const Selectable& s) { return s.IsInteractable(); })
        .Method("Select", [](Selectable& s) { s.Select(); });
    FieldProperties(selectable);
    // Has no FieldProperties call: onClick and Press are all it adds, and the rest comes through
    // Selectable.
    r.Class<Button>("Button")
        .Base<Selectable>()
        .Property("onClick", EventProperty(&Button::onClick))
        .Method("Press", [](Button& b) { b.Press(); });

    auto toggle = r.Class<Toggle>("Toggle");
    toggle.Base<Selectable>()
        .Method("SetIsOnWithoutNotify", [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); })
        .Property("onValueChanged", EventProperty(&Toggle::onValueChanged));
    FieldProperties(toggle);
    auto toggle_group = r.Class<ToggleGroup>("ToggleGroup");
    FieldProperties(toggle_group);
    toggle_group.Base<engine::Component>()
        .Method("AnyTogglesOn", [](const ToggleGroup& g) { return g.AnyTogglesOn(); })
        .Method("ActiveToggles", [](const ToggleGroup& g) { return g.ActiveToggles(); })
        .Method("SetAllTogglesOff", [](ToggleGroup& g, std::optional<bool> notify) {
            // An omitted argument counts as true, so SetAllTogglesOff() notifies and only an
            // explicit false asks for silence.
            g.SetAllTogglesOff(notify.value_or(true));
        });

    Enumeration<SliderDirection>(r, "SliderDirection",
                                 {{"LeftToRight", SliderDirection::LeftToRight},
                                  {"RightToLeft", SliderDirection::RightToLeft},
                                  {"BottomToTop", SliderDirection::BottomToTop},
                                  {"TopToBottom", SliderDirection::TopToBottom}});
    // Assigning normalizedValue calls SetNormalizedValue instead of writing a member, so the
    // slider itself handles the change.
    auto slider = r.Class<Slider>("Slider");
    slider.Base<Selectable>()
        .Method("SetValueWithoutNotify", [](Slider& s, float v) { s.SetValueWithoutNotify(v); })
        .Property(
            "normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
            [](Slider& s, float v) { s.SetNormalizedValue(v); })
        .Property("onValueChanged", EventProperty(&Slider::onValueChanged));
    FieldProperties(slider);
    auto scrollbar = r.Class<Scrollbar>("Scrollbar");
    scrollbar.Base<Selectable>()
        .Method("SetValueWithoutNotify", [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); })
        .Property("onValueChanged", EventProperty(&Scrollbar::onValueChanged));
    FieldProperties(scrollbar);

    Enumeration<MovementType>(r, "MovementType",
                              {{"Unrestricted", MovementType::Unrestricted},
                               {"Elastic", MovementType::Elastic},
                               {"Clamped", MovementType::Clamped}});
    // The scroll position is offered as one vector and as a number per axis; each form has its own
    // setter on the widget, so a script can move one axis without first reading the other.
    auto scroll = r.Class<ScrollRect>("ScrollRect");
    FieldProperties(scroll);
    scroll.Base<engine::Component>()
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

    // AddOptions takes its texts as one list, converted to strings for the call, so later changes
    // to the script's table do not reach the dropdown.
    auto dropdown = r.Class<Dropdown>("Dropdown");
    FieldProperties(dropdown);
    dropdown.Base<Selectable>()
        .Method("SetValueWithoutNotify", [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); })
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
    // The field holds a single validator, so assigning onValidateInput replaces the earlier one,
    // unlike the events, which collect listeners. Reading it tells only whether a validator is
    // set.
    auto input = r.Class<InputField>("InputField");
    FieldProperties(input);
    input.Base<Selectable>()
        .Method("SetTextWithoutNotify",
                [](InputField& f, const std::string& t) { f.SetTextWithoutNotify(t); })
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

    auto element = r.Class<LayoutElement>("LayoutElement").Base<engine::Component>();
    FieldProperties(element);

    // The four sizes have no setter, so scripts can read what a group asks for but not assign it.
    // The line and grid groups below take them over through their base.
    auto group = r.Class<LayoutGroup>("LayoutGroup");
    group.Base<engine::Component>()
        .Property("minWidth", [](const LayoutGroup& g) { return g.minWidth(); })
        .Property("minHeight", [](const LayoutGroup& g) { return g.minHeight(); })
        .Property("preferredWidth", [](const LayoutGroup& g) { return g.preferredWidth(); })
        .Property("preferredHeight", [](const LayoutGroup& g) { return g.preferredHeight(); });
    FieldProperties(group);
    using HV = HorizontalOrVerticalLayoutGroup;
    // Registered as a class of its own so that the fields shared by the horizontal and vertical
    // groups are published once; the two classes after it add only their names.
    auto line = r.Class<HV>("HorizontalOrVerticalLayoutGroup").Base<LayoutGroup>();
    FieldProperties(line);
    r.Class<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HV>();
    r.Class<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HV>();
    auto grid = r.Class<GridLayoutGroup>("GridLayoutGroup").Base<LayoutGroup>();
    FieldProperties(grid);
    auto content_fitter = r.Class<ContentSizeFitter>("ContentSizeFitter").Base<engine::Component>();
    FieldProperties(content_fitter);
    auto aspect_fitter = r.Class<AspectRatioFitter>("AspectRatioFitter").Base<engine::Component>();
    FieldProperties(aspect_fitter);
}

// ---- Event systems ----

void RegisterEventSystems(ClassRegistry& r) {
    r.BeginModule("EventSystems");
    // There is no instance to hold: each member calls a static function of EventSystem. The
    // selected object reads as a property but is changed through SetSelectedGameObject, since the
    // property has no setter.
    r.StaticClass("EventSystem")
        .StaticProperty("currentSelectedGameObject", [] { return EventSystem::currentSelectedGameObject(); })
        .Static("SetSelectedGameObject",
                [](const Ref<engine::SceneObject>& o) { EventSystem::SetSelectedGameObject(o); })
        .StaticProperty(
            "pixelDragThreshold", [] { return EventSystem::pixelDragThreshold(); },
            [](float px) { EventSystem::SetPixelDragThreshold(px); })
        .Static("IsPointerOverGameObject",
                [](std::optional<int> pointer) {
                    // Without an argument the question is about pointer 0, the same as passing 0.
                    return EventSystem::IsPointerOverGameObject(pointer.value_or(0));
                })
        .Static("RaycastTarget", [](engine::Vector2 screen) { return EventSystem::RaycastTarget(screen); });
    r.EndModule();
}

}  // namespace

// Registers the canvas classes before opening any module, so they land at the level where the
// caller's registry stands. Events and EventSystems open and close modules of their own beside UI.
void RegisterUiFaces(ClassRegistry& registry) {
    RegisterCanvases(registry);
    RegisterEvents(registry);
    // Everything up to the matching EndModule belongs to UI, including the Extensions module that
    // RegisterUiExtensionFaces opens and closes inside it. Begin and end calls must stay paired,
    // or the EventSystems module that follows would end up inside UI.
    registry.BeginModule("UI");
    RegisterGraphics(registry);
    RegisterSelectables(registry);
    RegisterLayout(registry);
    RegisterUiExtensionFaces(registry);
    registry.EndModule();
    RegisterEventSystems(registry);
}

}  // namespace hollin::script
