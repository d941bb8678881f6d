#pragma once
// Dropdowns: a caption showing the chosen option and, when clicked, a list of all options.
//
// The list is built from `template` (an inactive child prepared like the caption: a rectangle
// holding one item, a toggle with a text): a copy of it is shown above every other canvas, with one
// item per option (the chosen one switched on) stacked downwards, and a screen-wide blocker under it
// that closes the list when clicked outside. Choosing an item sets the value and closes the list.
// Every change of value fires onValueChanged with the new index (0-based). Without a template, a click
// shows nothing; the value can still be set. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/field_list.h"
#include "engine/scene/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace hollin::engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    std::string TypeName() const override { return "Dropdown"; }

    static constexpr size_t kMaxOptions = 4096;
    static constexpr int kListSortingOrder = 30000;

    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    /// The option texts, in order.
    std::vector<std::string> options;
    UiEvent<int> onValueChanged{"onValueChanged"};

    int value() const { return value_; }
    /// Clamps into the options; fires onValueChanged when the value changed.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    /// Appends options (up to kMaxOptions in all) and shows the caption.
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

  private:
    friend struct engine::ComponentFields<Dropdown>;  // its list names the private members
    void Set(int v, bool notify);

    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace hollin::engine::ui
