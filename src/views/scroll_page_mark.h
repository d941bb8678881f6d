#pragma once
// ScrollPageMark: the page indicator of a ScrollPage, one toggle per page copied from a template
// toggle under `toggleGroup`, the current page's toggle switched on (its group switches the others
// off). The marks change only when the pager reports a page change. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/toggle.h"
#include "views/scroll_page.h"

namespace hollin::views {

class ScrollPageMark : public engine::Component {
  public:
    std::string TypeName() const override { return "ScrollPageMark"; }

    engine::Ref<ScrollPage> scrollPage;
    engine::Ref<engine::ui::ToggleGroup> toggleGroup;
    engine::Ref<engine::ui::Toggle> togglePrefab;
    std::vector<engine::Ref<engine::ui::Toggle>> toggleList;

    /// Grows or shrinks the marks to `pageCount`, then switches the current page's mark on.
    void OnScrollPageChanged(int pageCount, int currentPageIndex);
    /// A new active copy of the template under the group's object.
    engine::Ref<engine::ui::Toggle> CreateToggle();
    /// Installs OnScrollPageChanged as the pager's handler, replacing any other (done on creation;
    /// again after setting scrollPage from code).
    void Attach();

  protected:
    void Awake() override { Attach(); }
};

}  // namespace hollin::views
