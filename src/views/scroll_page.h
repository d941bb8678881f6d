#pragma once
// ScrollPage: turns a horizontal scroll view into a pager.
//
// The pages are the active children of the scroll view's content, at evenly spaced horizontal
// normalised positions (0 for the first, 1 for the last). When a drag ends, the pager moves at most one
// page: to the next one when the content was pulled more than `ratio` of a page's span (strictly) past
// the current page towards later pages, to the previous one likewise towards earlier pages, else it
// stays; pulling past the first or the last page keeps it. Between drags the view glides towards the
// target page's position, by (frame time x smooting) of the remaining distance per frame. The first
// `delay` seconds of game time after start it does nothing. OnPageChanged hears (page count, current
// page) at the first count and at each change of page. When pages disappear so that the current page
// no longer exists, the current page becomes the last one (and is reported). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/scroll_rect.h"

namespace hollin::views {

class ScrollPage : public engine::Component,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IEndDragHandler {
  public:
    std::string TypeName() const override { return "ScrollPage"; }

    engine::Ref<engine::ui::ScrollRect> rect;
    std::vector<float> pages;
    int currentPageIndex = 0;
    float ratio = 0.2f;
    float page_width = 1;
    float smooting = 4;
    float targethorizontal = 0;
    bool isDrag = false;
    bool isInit = false;
    std::function<void(int pageCount, int currentPageIndex)> OnPageChanged;
    double startime = 0;
    float delay = 0.1f;

    /// Recounts the active pages; rebuilds the positions when the count changed.
    void UpdatePages();

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

  protected:
    void Start() override;
    void Update() override;
    /// Lets the handler go (it holds the mark, which holds this pager).
    void OnDestroyed() override;

  private:
    /// The snapping rule, at the end of a drag and when the page count changes.
    void SnapToPage();
    void Notify(int index);
};

}  // namespace hollin::views
