/*
 * Registers four components and defines how a tab is stored in a template. The codec stands before
 * the registering function because a template specialisation must be declared before its first
 * use. Two components take their fields from a shared list through Fields(), while the other two
 * name theirs here.
 */
#include "views/rich_page_types.h"

#include "engine/scene/component_types.h"
#include "views/page_view.h"
#include "views/scroll_page.h"
#include "views/scroll_page_mark.h"
#include "views/vantor_rich_text.h"
#include "views/view_fields.h"

namespace hollin::engine {

/// A tab as a template writes it: {"btn": reference to the button, "page": reference to the page}.
/// Templates read it more leniently than a plain record: other names are ignored, as they always were.
template <>
struct FieldCodec<::hollin::views::PageGroupData> {
    // Both keys are written even for an empty reference, which reaches ctx.Write as a null
    // pointer.
    static Json Save(const ::hollin::views::PageGroupData& v, const RefContext& ctx) {
        return Json{{"btn", ctx.Write(v.btn.get())}, {"page", ctx.Write(v.page.get())}};
    }
    static void Load(::hollin::views::PageGroupData& v, const Json& j, const RefContext& ctx) {
        // Thrown before either member changes, so a malformed tab leaves `v` as it was.
        if (!j.is_object()) throw FieldError("a tab is an object with \"btn\" and \"page\", not " + j.dump());
        // A missing key clears the member, so no earlier reference survives a load.
        v.btn = j.contains("btn") ? RefCast<ui::Button>(ctx.Resolve(j["btn"])) : Ref<ui::Button>();
        v.page = j.contains("page") ? RefCast<SceneObject>(ctx.Resolve(j["page"])) : Ref<SceneObject>();
    }
    static void Copy(::hollin::views::PageGroupData& dst, const ::hollin::views::PageGroupData& src,
                     const RefContext& ctx) {
        // Passes ctx to the reference codecs, which a plain struct assignment would bypass.
        FieldCodec<Ref<ui::Button>>::Copy(dst.btn, src.btn, ctx);
        FieldCodec<Ref<SceneObject>>::Copy(dst.page, src.page, ctx);
    }
};

}  // namespace hollin::engine

namespace hollin::views {

void RegisterRichTextAndPageTypes() {
    engine::DefineComponent<VantorRichText>("VantorRichText").Fields().Register();
    engine::DefineComponent<PageView>("PageView").Fields().Register();
    engine::DefineComponent<ScrollPage>("ScrollPage")
        .Field("ratio", &ScrollPage::ratio)
        .Field("smooting", &ScrollPage::smooting)
        .Field("delay", &ScrollPage::delay)
        .Register();
    engine::DefineComponent<ScrollPageMark>("ScrollPageMark")
        .Field("scrollPage", &ScrollPageMark::scrollPage)
        .Field("toggleGroup", &ScrollPageMark::toggleGroup)
        .Field("togglePrefab", &ScrollPageMark::togglePrefab)
        .Register();
}

}  // namespace hollin::views
