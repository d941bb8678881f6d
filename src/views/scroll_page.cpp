/*
 * Turns a scroll view's free movement into page steps. Once the start delay has passed, each frame
 * recounts the active children, then eases the view towards the target position unless a drag is
 * under way. The end of a drag and a changed page count both go through the same snapping step,
 * which picks the current page and its target and reports a change to the handler.
 */
#include "views/scroll_page.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/scene/transform.h"

namespace hollin::views {

void ScrollPage::Start() {
    rect = gameObject()->GetComponent<engine::ui::ScrollRect>();
    startime = engine::Time::time();
}

void ScrollPage::OnDestroyed() {
    OnPageChanged = nullptr;
    Component::OnDestroyed();
}

void ScrollPage::Update() {
    if (engine::Time::time() < startime + delay) return;
    UpdatePages();
    if (!isDrag && !pages.empty() && rect) {
        // The factor is capped at 1 so a long frame lands on the target instead of overshooting
        // it. With smooting 4, a 0.05 s frame covers 0.2 of the remaining distance, and frames
        // from 0.25 s on cover all of it.
        const float t = std::min(engine::Time::deltaTime() * smooting, 1.0f);
        const float now = rect->horizontalNormalizedPosition();
        rect->SetHorizontalNormalizedPosition(now + (targethorizontal - now) * t);
    }
}

void ScrollPage::UpdatePages() {
    int n = 0;
    if (rect && rect->content) {
        const engine::Transform& content = *rect->content;
        for (int i = 0; i < content.childCount(); ++i)
            if (content.GetChild(i)->gameObject()->activeSelf()) ++n;
    }
    // A single page is left out because the divisor would be 0; page_width then keeps its earlier
    // value.
    if (n != 1) page_width = 1.0f / static_cast<float>(n - 1);
    if (n != static_cast<int>(pages.size())) {
        if (n > 0) {
            pages.assign(static_cast<size_t>(n), 0.0f);
            for (int i = 0; i < n; ++i)
                pages[static_cast<size_t>(i)] =
                    n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        } else {
            pages.clear();
        }
        if (!pages.empty() && currentPageIndex >= static_cast<int>(pages.size())) {
            currentPageIndex = static_cast<int>(pages.size()) - 1;
            // Before the first report this stays silent, since the initial notification further
            // down follows in the same call.
            if (isInit) Notify(currentPageIndex);
        }
        SnapToPage();
    }
    if (!isInit) {
        Notify(0);
        isInit = true;
    }
}

void ScrollPage::OnBeginDrag(engine::ui::PointerEventData&) {
    isDrag = true;
}

void ScrollPage::OnEndDrag(engine::ui::PointerEventData&) {
    SnapToPage();
}

void ScrollPage::SnapToPage() {
    isDrag = false;
    const int count = static_cast<int>(pages.size());
    // No page to aim at, or none yet counted: nothing to snap to.
    if (count == 0 || !rect || currentPageIndex < 0 || currentPageIndex >= count) return;
    // A negative distance means the content stands past the current page, towards later ones. With
    // five pages, page_width is 0.25 and the threshold 0.05: from page 1 (0.25), a release at 0.32
    // gives -0.07 and moves to page 2, while 0.28 gives -0.03 and stays.
    const float d = pages[static_cast<size_t>(currentPageIndex)] - rect->horizontalNormalizedPosition();
    const float threshold = page_width * ratio;
    if (currentPageIndex <= 0 && d > 0) return;
    int index = currentPageIndex;
    if (d < 0) {
        if (currentPageIndex >= count - 1) return;
        if (d < -threshold) index = currentPageIndex + 1;
    }
    if (d > 0 && d > threshold) index = currentPageIndex - 1;
    if (index != currentPageIndex) {
        currentPageIndex = index;
        Notify(index);
    }
    targethorizontal = pages[static_cast<size_t>(index)];
}

void ScrollPage::Notify(int index) {
    if (OnPageChanged) OnPageChanged(static_cast<int>(pages.size()), index);
}

}  // namespace hollin::views
