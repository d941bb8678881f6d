/*
 * Exposes five widget classes to scripts. Each Register function opens its class in the registry,
 * names engine::Component as the base and adds methods as small lambdas that forward to the
 * widget. GameChooseRotation, PerspectiveUI and ColorGroup also go through
 * binding::FieldProperties, which works from the lists in widget_fields.h. The kRecordReading
 * specialisation sets how a parallax layer table is read.
 */
#include "views/widgets/widget_bindings.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "binding/field_properties.h"
#include "views/widgets/ani_event_handler.h"
#include "views/widgets/widget_fields.h"

namespace hollin::binding {

/// A parallax layer crosses as a table {m_UITransform, m_Offset, m_Factor, m_InitPosition}; fields a
/// script leaves out keep their defaults, and a field of another type is refused ("bad layer field").
template <>
inline constexpr RecordReading kRecordReading<views::widgets::PerspectiveUI::Item>{RecordMismatch::Raise,
                                                                                   "layer"};

}  // namespace hollin::binding

namespace hollin::views::widgets {

void RegisterGameChooseRotationBindings(binding::ClassRegistry& registry) {
    using G = GameChooseRotation;
    // Kept in a variable because FieldProperties needs the class object itself before the method
    // chain starts.
    auto rotation = registry.Class<G>("GameChooseRotation");
    binding::FieldProperties(rotation);
    rotation.Base<engine::Component>()
        .Method("SetIndex", [](G& g, std::int32_t index) { g.SetIndex(index); })
        .Method("SetChildCount", [](G& g, float count) { g.SetChildCount(count); })
        .Method("GetSingleAngle", [](const G& g) { return g.GetSingleAngle(); })
        .Method("SetAngle", [](G& g, float val) { g.SetAngle(val); });
}

// The lambda receives its function reference by value and moves it on to the handler. The script
// name AniEventCallBack maps to CallBackRaising, so search for both when changing either.
void RegisterAniEventHandlerBindings(binding::ClassRegistry& registry) {
    registry.Class<AniEventHandler>("AniEventHandler")
        .Base<engine::Component>()
        .Method("RegCallback",
                [](AniEventHandler& h, binding::FunctionRef func) { h.RegCallback(std::move(func)); })
        .Method("AniEventCallBack",
                [](AniEventHandler& h, std::int32_t event_type) { h.CallBackRaising(event_type); });
}

void RegisterClosePopupOnBgBindings(binding::ClassRegistry& registry) {
    // Its fields are not for scripts (widget_fields.h says why).
    registry.Class<ClosePopupOnBg>("ClosePopupOnBg")
        .Base<engine::Component>()
        .Method("SetEnable", [](ClosePopupOnBg& c, bool val) { c.SetEnable(val); });
}

void RegisterPerspectiveUIBindings(binding::ClassRegistry& registry) {
    using P = PerspectiveUI;
    // The kRecordReading specialisation has to stay ahead of this function: C++ requires an
    // explicit specialisation to be declared before the first use that would instantiate it.
    auto parallax = registry.Class<P>("PerspectiveUI");
    binding::FieldProperties(parallax);
    parallax.Base<engine::Component>().Method("SetOffset",
                                              [](P& p, engine::Vector2 offset) { p.SetOffset(offset); });
}

void RegisterColorGroupBindings(binding::ClassRegistry& registry) {
    auto group = registry.Class<ColorGroup>("ColorGroup");
    // These properties stand for the bare fields, whose values reach the children at the next
    // OnEnable. SetColor and SetInteractable act on the children at once.
    binding::FieldProperties(group);
    group.Base<engine::Component>()
        .Method("SetColor", [](ColorGroup& g, engine::Color c) { g.SetColor(c); })
        .Method("SetInteractable", [](ColorGroup& g, bool value) { g.SetInteractable(value); });
}

}  // namespace hollin::views::widgets
