#include "views/rich_page_bindings.h"

#include <string>
#include <utility>

#include "binding/binding.h"
#include "views/page_view.h"
#include "views/vantor_rich_text.h"

namespace hollin::binding {

/// A tab crosses as a table {btn = button, page = scene object}; either may be nil.
template <>
struct Conv<views::PageGroupData> {
    static TypeShape Shape() { return TypeShape::Named("{btn: Engine.UI.Button?, page: Engine.SceneObject?}"); }
    static bool Test(lua_State* L, int i) {
        if (!lua_istable(L, i) || !lua_checkstack(L, 2)) return false;
        i = detail::AbsIndex(L, i);
        detail::RawGetField(L, i, "btn");
        bool ok = lua_isnil(L, -1) || Conv<engine::Ref<engine::ui::Button>>::Test(L, -1);
        lua_pop(L, 1);
        detail::RawGetField(L, i, "page");
        ok = ok && (lua_isnil(L, -1) || Conv<engine::Ref<engine::SceneObject>>::Test(L, -1));
        lua_pop(L, 1);
        return ok;
    }
    static views::PageGroupData Get(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        views::PageGroupData tab;
        detail::RawGetField(L, i, "btn");
        if (!lua_isnil(L, -1)) tab.btn = Conv<engine::Ref<engine::ui::Button>>::Get(L, -1);
        lua_pop(L, 1);
        detail::RawGetField(L, i, "page");
        if (!lua_isnil(L, -1)) tab.page = Conv<engine::Ref<engine::SceneObject>>::Get(L, -1);
        lua_pop(L, 1);
        return tab;
    }
    static int Push(lua_State* L, const views::PageGroupData& tab) {
        lua_createtable(L, 0, 2);
        Conv<engine::Ref<engine::ui::Button>>::Push(L, tab.btn);
        lua_setfield(L, -2, "btn");
        Conv<engine::Ref<engine::SceneObject>>::Push(L, tab.page);
        lua_setfield(L, -2, "page");
        return 1;
    }
};

}  // namespace hollin::binding

namespace hollin::views {

namespace {

using binding::FunctionRef;
using engine::Color;
using R = VantorRichText;

}  // namespace

void RegisterVantorRichTextBindings(binding::ClassRegistry& registry) {
    registry.Class<VantorRichText>("VantorRichText")
        .Base<engine::Component>()
        .Static("Init", [] { VantorRichText::Init(); })
        .Static("Create", [](float width) { return VantorRichText::Create(width); })
        .Method(
            "AddText",
            [](R& r, std::string text, Color color, int size, bool with_line, FunctionRef func) {
                r.AddText(std::move(text), color, size, with_line, std::move(func));
            },
            [](R& r, std::string text, Color color, int size) { r.AddText(std::move(text), color, size); },
            [](R& r, std::string text, Color color, int size, bool with_line) {
                r.AddText(std::move(text), color, size, with_line);
            },
            [](R& r, std::string text, int size) { r.AddText(std::move(text), size); })
        .Method(
            "AddRect", [](R& r, engine::SceneObject* obj) { r.AddRect(obj); },
            [](R& r, engine::RectTransform* rect) { r.AddRect(rect); })
        .Method("DrawOrRefresh", [](R& r) { r.DrawOrRefresh(); })
        .Method("Clear", [](R& r) { r.Clear(); })
        .Method("GetMaxWidth", [](const R& r) { return r.GetMaxWidth(); })
        .Property(
            "m_width", [](const R& r) { return r.m_width; }, [](R& r, float v) { r.m_width = v; })
        .Property(
            "mVertical", [](const R& r) { return r.mVertical; }, [](R& r, bool v) { r.mVertical = v; })
        .Property(
            "m_height", [](const R& r) { return r.m_height; }, [](R& r, float v) { r.m_height = v; })
        .Property(
            "max_width", [](const R& r) { return r.max_width; }, [](R& r, float v) { r.max_width = v; })
        .Property(
            "Rect", [](const R& r) { return r.Rect; },
            [](R& r, engine::RectTransform* rect) { r.Rect = engine::Ref<engine::RectTransform>(rect); })
        .Property(
            "MaxElement", [](const R& r) { return r.MaxElement; }, [](R& r, int v) { r.MaxElement = v; });
}

void RegisterPageViewBindings(binding::ClassRegistry& registry) {
    registry.Class<PageView>("PageView")
        .Base<engine::Component>()
        .Method("RegIndexCallback",
                [](PageView& v, FunctionRef func) { v.RegIndexCallback(std::move(func)); })
        .Method("SetIndex", [](PageView& v, int index) { v.SetIndex(index); })
        .Method("SetEnable", [](PageView& v, bool val) { v.SetEnable(val); })
        .Property("Index", [](const PageView& v) { return v.Index(); })
        .Property(
            "m_Pages", [](const PageView& v) { return v.m_Pages; },
            [](PageView& v, std::vector<PageGroupData> pages) { v.m_Pages = std::move(pages); })
        .Property(
            "m_index", [](const PageView& v) { return v.m_index; }, [](PageView& v, int i) { v.m_index = i; })
        .Property(
            "m_UseButtonHandler", [](const PageView& v) { return v.m_UseButtonHandler; },
            [](PageView& v, bool on) { v.m_UseButtonHandler = on; })
        .Property(
            "enable", [](const PageView& v) { return v.enable; },
            [](PageView& v, bool on) { v.enable = on; });
}

}  // namespace hollin::views
