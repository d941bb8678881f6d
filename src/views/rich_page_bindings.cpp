/*
 * Exposes the rich text and the tab view to scripts. Each register function opens a class entry,
 * adds the properties that come from the type's field list, then chains the base class and the
 * methods, which are lambdas forwarding to the native object. The record reading specialised here
 * applies when a script table is turned into a tab.
 */
#include "views/rich_page_bindings.h"

#include <string>
#include <utility>

#include "binding/binding.h"
#include "binding/field_properties.h"
#include "views/view_fields.h"

namespace hollin::binding {

/// A tab crosses as a table {btn = button, page = scene object}; either may be nil, and a table with
/// a field of another type is no tab.
template <>
inline constexpr RecordReading kRecordReading<views::PageGroupData>{RecordMismatch::Refuse, "tab"};

}  // namespace hollin::binding

namespace hollin::views {

namespace {

using binding::FunctionRef;
using engine::Color;
using R = VantorRichText;

}  // namespace

void RegisterVantorRichTextBindings(binding::ClassRegistry& registry) {
    auto text = registry.Class<VantorRichText>("VantorRichText");
    binding::FieldProperties(text);
    // The four AddText forms take 5, 3, 4 and 2 arguments, so no two share a count; the shorter
    // ones leave the rest to AddText's own defaults. The two AddRect forms both take one argument
    // and differ only in its type.
    text.Base<engine::Component>()
        .Static("Init", [] { VantorRichText::Init(); })
        .Static("Create", [](float width) { return VantorRichText::Create(width); })
        .Method(
            "AddText",
            [](R& r, std::string text, Color color, int size, bool with_line, FunctionRef func) {
                // Here `text` is the string parameter, which hides the class entry of the same
                // name outside the lambda.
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
        // Not template fields: each layout pass sets them.
        .Property(
            "m_height", [](const R& r) { return r.m_height; }, [](R& r, float v) { r.m_height = v; })
        .Property(
            "max_width", [](const R& r) { return r.max_width; }, [](R& r, float v) { r.max_width = v; });
}

void RegisterPageViewBindings(binding::ClassRegistry& registry) {
    auto pages = registry.Class<PageView>("PageView");
    binding::FieldProperties(pages);
    // Index has a getter alone, so scripts change pages through SetIndex; assigning the m_index
    // property stores the number without switching.
    pages.Base<engine::Component>()
        .Method("RegIndexCallback",
                [](PageView& v, FunctionRef func) { v.RegIndexCallback(std::move(func)); })
        .Method("SetIndex", [](PageView& v, int index) { v.SetIndex(index); })
        .Method("SetEnable", [](PageView& v, bool val) { v.SetEnable(val); })
        .Property("Index", [](const PageView& v) { return v.Index(); });
}

}  // namespace hollin::views
