/*
 * Keeps a row of toggles in step with a pager. Waking installs a callback on the pager, and each
 * report from it first adds or removes toggles at the end of the list until there is one per page,
 * then switches on the toggle of the current page.
 */
#include "views/scroll_page_mark.h"

#include <stdexcept>

#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"

namespace hollin::views {

void ScrollPageMark::Attach() {
    if (!scrollPage) return;
    scrollPage->OnPageChanged = [self = engine::Ref<ScrollPageMark>(this)](int count, int index) {
        if (self) self->OnScrollPageChanged(count, index);
    };
}

engine::Ref<engine::ui::Toggle> ScrollPageMark::CreateToggle() {
    if (!togglePrefab) throw std::logic_error("ScrollPageMark: the toggle template is not set");
    engine::Transform* parent = toggleGroup ? toggleGroup->transform() : transform();
    engine::Ref<engine::SceneObject> copy = engine::Instantiate(*togglePrefab->gameObject(), parent);
    copy->SetActive(true);
    copy->transform()->SetLocalScale({1, 1, 1});
    copy->transform()->SetLocalPosition({0, 0, 0});
    return copy->GetComponent<engine::ui::Toggle>();
}

void ScrollPageMark::OnScrollPageChanged(int pageCount, int currentPageIndex) {
    while (static_cast<int>(toggleList.size()) < pageCount) toggleList.push_back(CreateToggle());
    while (static_cast<int>(toggleList.size()) > pageCount && !toggleList.empty()) {
        // This reference keeps the toggle reachable after its list entry is gone, so its object
        // can still be destroyed.
        engine::Ref<engine::ui::Toggle> last = toggleList.back();
        toggleList.pop_back();
        if (last) engine::DestroyImmediate(engine::Ref<engine::Object>(last->gameObject()));
    }
    // The pager's first report carries index 0 even when it has counted no pages; the list is then
    // empty and there is no mark to switch on.
    if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(toggleList.size())) return;
    if (const engine::Ref<engine::ui::Toggle>& mark = toggleList[static_cast<size_t>(currentPageIndex)])
        mark->SetIsOn(true);
}

}  // namespace hollin::views
