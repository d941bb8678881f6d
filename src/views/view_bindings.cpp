#include "views/view_bindings.h"

#include <optional>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "binding/field_properties.h"
#include "core/manager.h"
#include "core/view.h"
#include "views/lua_behaviour.h"
#include "views/panel_manager.h"
#include "views/view_fields.h"

namespace hollin::views {

namespace {

using binding::FunctionRef;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
namespace eui = engine::ui;

/// A pointer registration as a script method: (view, object, function).
template <void (LuaBehaviour::*Register)(SceneObject*, FunctionRef)>
auto PointerRegistration() {
    return [](LuaBehaviour& view, SceneObject* obj, FunctionRef func) {
        (view.*Register)(obj, std::move(func));
    };
}

/// A value-event registration as a script method: (view, widget, function).
template <class W, void (LuaBehaviour::*Register)(const Ref<W>&, FunctionRef)>
auto ValueRegistration() {
    return [](LuaBehaviour& view, const Ref<W>& widget, FunctionRef func) {
        (view.*Register)(widget, std::move(func));
    };
}

}  // namespace

void RegisterLuaBehaviourBindings(binding::ClassRegistry& registry) {
    using B = eui::Button;
    auto behaviour = registry.Class<LuaBehaviour>("LuaBehaviour");
    binding::FieldProperties(behaviour);
    behaviour.Base<core::View>()
        .StaticProperty(
            "interactable", [] { return LuaBehaviour::interactable; },
            [](bool on) { LuaBehaviour::interactable = on; })
        .Method("SetSelf", [](LuaBehaviour& v, binding::TableRef self) { v.SetSelf(std::move(self)); })
        // The three short forms are the general one with no clip and sound, as not given.
        .Method(
            "AddClick",
            [](LuaBehaviour& v, const Ref<B>& btn, FunctionRef func) { v.AddClick(btn, std::move(func)); },
            [](LuaBehaviour& v, const Ref<B>& btn, FunctionRef func, bool no_sound) {
                v.AddClick(btn, std::move(func), {}, no_sound);
            },
            [](LuaBehaviour& v, const Ref<B>& btn, FunctionRef func, const Ref<engine::AudioClip>& clip) {
                v.AddClick(btn, std::move(func), clip);
            },
            [](LuaBehaviour& v, const Ref<B>& btn, FunctionRef func, const Ref<engine::AudioClip>& clip,
               bool no_sound) { v.AddClick(btn, std::move(func), clip, no_sound); })
        .Method("AddPress", [](LuaBehaviour& v, const Ref<B>& btn, FunctionRef func, float begin_time,
                               float interval) { v.AddPress(btn, std::move(func), begin_time, interval); })
        .Method("AddPointDown", PointerRegistration<&LuaBehaviour::AddPointDown>())
        .Method("AddBeginDrag", PointerRegistration<&LuaBehaviour::AddBeginDrag>())
        .Method("AddPointMove", PointerRegistration<&LuaBehaviour::AddPointMove>())
        .Method("AddPointUp", PointerRegistration<&LuaBehaviour::AddPointUp>())
        .Method("AddPointEnter", PointerRegistration<&LuaBehaviour::AddPointEnter>())
        .Method("AddPointExit", PointerRegistration<&LuaBehaviour::AddPointExit>())
        .Method("AddButtonClick", ValueRegistration<B, &LuaBehaviour::AddButtonClick>())
        .Method("AddToggleListen", ValueRegistration<eui::Toggle, &LuaBehaviour::AddToggleListen>())
        .Method("InputAddValueListen",
                ValueRegistration<eui::InputField, &LuaBehaviour::InputAddValueListen>())
        .Method("InputAddFinishListen",
                ValueRegistration<eui::InputField, &LuaBehaviour::InputAddFinishListen>())
        .Method("SliderAddValueListen", ValueRegistration<eui::Slider, &LuaBehaviour::SliderAddValueListen>())
        .Method("ScorollAddValueListen",
                ValueRegistration<eui::ScrollRect, &LuaBehaviour::ScorollAddValueListen>())
        .Method("DropDownAddListen", ValueRegistration<eui::Dropdown, &LuaBehaviour::DropDownAddListen>())
        .Method("DropDownAddOption",
                [](LuaBehaviour& v, const Ref<eui::Dropdown>& dropdown,
                   const std::vector<std::string>& texts) { v.DropDownAddOption(dropdown, texts); })
        .Method("ClearToggleListen",
                [](LuaBehaviour& v, const Ref<eui::Toggle>& toggle) { v.ClearToggleListen(toggle); });
}

void RegisterPanelManagerBindings(binding::ClassRegistry& registry) {
    using Template = Ref<SceneObject>;
    registry.Class<PanelManager>("PanelManager")
        .Base<core::Manager>()
        .Property("Parent", [](PanelManager& m) { return m.Parent(); })
        .Property("Parent3D", [](PanelManager& m) { return m.Parent3D(); })
        .Method("CreatePanel",
                [](PanelManager& m, const std::string& name, FunctionRef func, bool is_single,
                   Transform* parent) { m.CreatePanel(name, std::move(func), is_single, parent); })
        .Method("SetTop", [](PanelManager& m, Transform* trans) { m.SetTop(trans); })
        .Method("SetPanelActive", [](PanelManager& m, const std::string& name,
                                     bool isActive) { m.SetPanelActive(name, isActive); })
        .Method("ClosePanel", [](PanelManager& m, Transform* trans) { m.ClosePanel(trans); })
        .Method(
            "CreateEffect",
            [](PanelManager& m, Transform* p, const Template& t) { return m.CreateEffect(p, t); },
            [](PanelManager& m, Transform* p, const Template& t, bool in_pool) {
                return m.CreateEffect(p, t, in_pool);
            })
        .Method(
            "CreateParticle",
            [](PanelManager& m, Transform* p, const Template& t) { return m.CreateParticle(p, t); },
            [](PanelManager& m, Transform* p, const Template& t, bool in_pool) {
                return m.CreateParticle(p, t, in_pool);
            })
        .Method("CreateFish",
                [](PanelManager& m, Transform* p, const Template& t) { return m.CreateFish(p, t); })
        .Method("CollectEffect", [](PanelManager& m, const Template& go) { m.CollectEffect(go); })
        .Method("CollectAllChildren",
                [](PanelManager& m, SceneObject* parent) { m.CollectAllChildren(parent); })
        .Method("ClearAllEffect", [](PanelManager& m) { m.ClearAllEffect(); })
        .Method("GetCacheCount", [](const PanelManager& m) { return m.GetCacheCount(); })
        .Method("BackgroundMusicVolume", [](PanelManager& m, float vol) { m.BackgroundMusicVolume(vol); });
}

}  // namespace hollin::views
