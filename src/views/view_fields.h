#pragma once
// The field lists of the script-bound views that templates carry (see engine/scene/field_list.h), for
// the type registry (view_types.cpp, rich_page_types.cpp) and the script faces. Main thread only.

#include <tuple>

#include "engine/scene/field_list.h"
#include "views/lua_behaviour.h"
#include "views/page_view.h"
#include "views/vantor_rich_text.h"

namespace hollin::engine {

template <>
struct ComponentFields<views::LuaBehaviour> {
    static constexpr auto Fields() { return std::tuple{DeclareField("data", &views::LuaBehaviour::data)}; }
};

template <>
struct ComponentFields<views::VantorRichText> {
    using C = views::VantorRichText;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("Rect", &C::Rect), DeclareField("m_width", &C::m_width),
                          DeclareField("mVertical", &C::mVertical),
                          DeclareField("MaxElement", &C::MaxElement)};
    }
};

template <>
struct ComponentFields<views::PageView> {
    using C = views::PageView;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("m_Pages", &C::m_Pages), DeclareField("m_index", &C::m_index),
                          DeclareField("m_UseButtonHandler", &C::m_UseButtonHandler),
                          DeclareField("enable", &C::enable)};
    }
};

}  // namespace hollin::engine
