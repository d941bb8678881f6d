#include "views/widgets/widget_bindings.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "views/widgets/ani_event_handler.h"
#include "views/widgets/close_popup_on_bg.h"
#include "views/widgets/color_group.h"
#include "views/widgets/game_choose_rotation.h"
#include "views/widgets/perspective_ui.h"

namespace hollin::binding {

/// A parallax layer crosses as a table {m_UITransform, m_Offset, m_Factor, m_InitPosition}; fields a
/// script leaves out keep their defaults.
template <>
struct Conv<views::widgets::PerspectiveUI::Item> {
    static TypeShape Shape() { return TypeShape::Named("{m_UITransform: Engine.Transform?, m_Offset: Vector3, m_Factor: Vector2, m_InitPosition: Vector3}"); }
    using Item = views::widgets::PerspectiveUI::Item;
    // Raw reads: no metamethod runs.
    static bool Test(lua_State* L, int i) { return lua_istable(L, i); }
    static Item Get(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        Item item;
        ReadField(L, i, "m_UITransform", item.m_UITransform);
        ReadField(L, i, "m_Offset", item.m_Offset);
        ReadField(L, i, "m_Factor", item.m_Factor);
        ReadField(L, i, "m_InitPosition", item.m_InitPosition);
        return item;
    }
    static int Push(lua_State* L, const Item& item) {
        lua_createtable(L, 0, 4);
        Conv<engine::Ref<engine::Transform>>::Push(L, item.m_UITransform);
        lua_setfield(L, -2, "m_UITransform");
        detail::PushVector3(L, item.m_Offset);
        lua_setfield(L, -2, "m_Offset");
        detail::PushVector2(L, item.m_Factor);
        lua_setfield(L, -2, "m_Factor");
        detail::PushVector3(L, item.m_InitPosition);
        lua_setfield(L, -2, "m_InitPosition");
        return 1;
    }

  private:
    template <class V>
    static void ReadField(lua_State* L, int table, const char* name, V& out) {
        detail::RawGetField(L, table, name);
        const bool given = !lua_isnil(L, -1);
        if (given && !Conv<V>::Test(L, -1)) {
            lua_pop(L, 1);
            throw HostError(std::string("bad layer field ") + name);
        }
        if (given) out = Conv<V>::Get(L, -1);
        lua_pop(L, 1);
    }
};

}  // namespace hollin::binding

namespace hollin::views::widgets {

void RegisterGameChooseRotationBindings(binding::ClassRegistry& registry) {
    using G = GameChooseRotation;
    registry.Class<G>("GameChooseRotation")
        .Base<engine::Component>()
        .Method("SetIndex", [](G& g, std::int32_t index) { g.SetIndex(index); })
        .Method("SetChildCount", [](G& g, float count) { g.SetChildCount(count); })
        .Method("GetSingleAngle", [](const G& g) { return g.GetSingleAngle(); })
        .Method("SetAngle", [](G& g, float val) { g.SetAngle(val); })
        .Property(
            "angle", [](const G& g) { return g.angle; }, [](G& g, float v) { g.angle = v; })
        .Property(
            "obj", [](const G& g) { return g.obj; },
            [](G& g, const engine::Ref<engine::SceneObject>& o) { g.obj = o; })
        .Property(
            "child_count", [](const G& g) { return g.child_count; },
            [](G& g, std::int32_t n) { g.child_count = n; });
}

void RegisterAniEventHandlerBindings(binding::ClassRegistry& registry) {
    registry.Class<AniEventHandler>("AniEventHandler")
        .Base<engine::Component>()
        .Method("RegCallback",
                [](AniEventHandler& h, binding::FunctionRef func) { h.RegCallback(std::move(func)); })
        .Method("AniEventCallBack",
                [](AniEventHandler& h, std::int32_t event_type) { h.CallBackRaising(event_type); });
}

void RegisterClosePopupOnBgBindings(binding::ClassRegistry& registry) {
    registry.Class<ClosePopupOnBg>("ClosePopupOnBg")
        .Base<engine::Component>()
        .Method("SetEnable", [](ClosePopupOnBg& c, bool val) { c.SetEnable(val); });
}

void RegisterPerspectiveUIBindings(binding::ClassRegistry& registry) {
    using P = PerspectiveUI;
    registry.Class<P>("PerspectiveUI")
        .Base<engine::Component>()
        .Method("SetOffset", [](P& p, engine::Vector2 offset) { p.SetOffset(offset); })
        .Property(
            "m_Offset", [](const P& p) { return p.m_Offset; },
            [](P& p, engine::Vector2 v) { p.m_Offset = v; })
        .Property(
            "m_FollowScroll", [](const P& p) { return p.m_FollowScroll; },
            [](P& p, const engine::Ref<engine::ui::ScrollRect>& s) { p.m_FollowScroll = s; })
        .Property(
            "m_useGyro", [](const P& p) { return p.m_useGyro; }, [](P& p, bool on) { p.m_useGyro = on; })
        .Property(
            "m_GyroOffsetMax", [](const P& p) { return p.m_GyroOffsetMax; },
            [](P& p, engine::Vector2 v) { p.m_GyroOffsetMax = v; })
        .Property(
            "m_GyroTransform", [](const P& p) { return p.m_GyroTransform; },
            [](P& p, const engine::Ref<engine::Transform>& t) { p.m_GyroTransform = t; })
        .Property(
            "m_UILayers", [](const P& p) { return p.m_UILayers; },
            [](P& p, std::vector<P::Item> layers) { p.m_UILayers = std::move(layers); });
}

void RegisterColorGroupBindings(binding::ClassRegistry& registry) {
    registry.Class<ColorGroup>("ColorGroup")
        .Base<engine::Component>()
        .Method("SetColor", [](ColorGroup& g, engine::Color c) { g.SetColor(c); })
        .Method("SetInteractable", [](ColorGroup& g, bool value) { g.SetInteractable(value); })
        .Property(
            "m_Color", [](const ColorGroup& g) { return g.m_Color; },
            [](ColorGroup& g, engine::Color c) { g.m_Color = c; })
        .Property(
            "m_interactable", [](const ColorGroup& g) { return g.m_interactable; },
            [](ColorGroup& g, bool on) { g.m_interactable = on; });
}

}  // namespace hollin::views::widgets
