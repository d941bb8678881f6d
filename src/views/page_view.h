#pragma once
// PageView: a tab control over a fixed list of (tab button, page object) pairs.
//
// Selecting a page shows it, hides the others, makes its own tab's button non-interactable and the
// others interactable, and first reports the new index to one script function. A tab press selects
// its page one frame later, and only while `enable` is on. Presses are seen either through the tab's
// ButtonHandler (the default: pointer down on an interactable tab, then up, with no exit between) or
// through the button's click event. The index callback's script errors are reported, and the pages
// are switched all the same. Main thread only.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "binding/function_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"

namespace hollin::views {

struct PageGroupData {
    engine::Ref<engine::ui::Button> btn;
    engine::Ref<engine::SceneObject> page;

    // Scripts see a tab as a table of these fields (templates read it leniently: rich_page_types.cpp).
    static constexpr auto kFieldRecord =
        std::make_tuple(std::pair{"btn", &PageGroupData::btn}, std::pair{"page", &PageGroupData::page});
};

class PageView : public engine::Component {
  public:
    std::string TypeName() const override { return "PageView"; }

    std::vector<PageGroupData> m_Pages;
    /// The current page; on a template, the initial one. Writing it switches nothing.
    int m_index = 0;
    bool m_UseButtonHandler = true;
    /// Tab presses are ignored while off.
    bool enable = true;

    /// Stores `func` as the index callback (the earlier one is replaced, not released) and calls it
    /// with the current index at once.
    void RegIndexCallback(binding::FunctionRef func);
    /// Selects a page; the index is clamped into the tabs (0 with none). Ignores `enable`.
    void SetIndex(int index);
    void SetEnable(bool val) { enable = val; }
    int Index() const { return m_index; }
    const binding::FunctionRef& callback() const { return callback_; }

    // Host-only wiring of tab `index`.
    /// Adds a click listener that selects the page next frame.
    void AddButtonClick(int index);
    /// Adds down/up/exit callbacks to the tab's ButtonHandler and prepares the tab's audio source.
    void AddDelegate(int index);
    /// Selects the page after one frame.
    void SetIndexDelay(int index);

  protected:
    /// Wires every tab, then applies m_index.
    void Start() override;
    void OnDestroyed() override;

  private:
    binding::FunctionRef callback_;
};

}  // namespace hollin::views
