/*
 * Keeps a chosen index with its caption, and on a click builds a temporary list of options from a
 * template. Show creates a blocker and a list, whose callbacks lead back to SetValue and Hide;
 * Hide destroys both. The reference to the list doubles as the expanded state, so a second Show
 * does nothing until Hide has cleared it.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"

namespace hollin::engine::ui {

namespace {
// Gives the object its own place in the sorting, reusing a canvas it already has. The raycaster is
// needed because graphics take pointer input only when their canvas has one.
void OnTop(SceneObject& o, int order) {
    Ref<Canvas> c = o.GetComponent<Canvas>();
    if (!c) c = o.AddComponent<Canvas>();
    c->overrideSorting = true;
    c->SetSortingOrder(order);
    if (!o.GetComponent<GraphicRaycaster>()) o.AddComponent<GraphicRaycaster>();
}
}  // namespace

void Dropdown::Set(int v, bool notify) {
    const int n = static_cast<int>(options.size());
    // With no options the range would be inverted, which std::clamp does not allow, so 0 is used.
    // With three options, 5 becomes 2.
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    if (v == value_) {
        // The option texts are public and may have changed under the same index.
        RefreshShownValue();
        return;
    }
    // Stored before the event fires, so listeners already read the new value.
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(this, v);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
        if (options.size() >= kMaxOptions) break;
        options.push_back(t);
    }
    RefreshShownValue();
}

// Resets the index to 0 without firing onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    const size_t i = static_cast<size_t>(std::max(0, value_));
    captionText->text = i < options.size() ? options[i] : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !templateRect || !gameObject() || options.empty()) return;
    SceneObject* self = gameObject();
    Canvas* canvas = FindCanvas(*self);
    if (!canvas) return;

    // The blocker: clicks outside the list close it.
    Ref<SceneObject> blocker = SceneObject::Create("Blocker", TransformKind::Rect);
    blocker->transform()->SetParent(canvas->rootCanvas()->transform(), false);
    RectTransform& br = *blocker->rectTransform();
    br.SetAnchorMin({0, 0});
    br.SetAnchorMax({1, 1});
    br.SetSizeDelta({0, 0});
    br.SetAnchoredPosition({0, 0});
    // One below the list, so a click on an item reaches the item and not the blocker.
    OnTop(*blocker, kListSortingOrder - 1);
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
    blocker_ = blocker;

    Ref<SceneObject> list = Instantiate(*templateRect->gameObject(), self->transform());
    list->SetName("Dropdown List");
    list->SetActive(true);
    OnTop(*list, kListSortingOrder);
    list_ = list;

    Ref<Toggle> item = list->GetComponentInChildren<Toggle>(true);
    // The list and blocker stay up here, and a click on the blocker still closes them.
    if (!item) return;
    RectTransform* item_rect = item->gameObject()->rectTransform();
    Transform* item_parent = item->transform()->parent();
    const float height = item_rect ? item_rect->rect().height : 20;
    const Vector2 first = item_rect ? item_rect->anchoredPosition() : Vector2{};
    for (size_t i = 0; i < options.size(); ++i) {
        Ref<SceneObject> copy = Instantiate(*item->gameObject(), item_parent);
        copy->SetName("Item " + std::to_string(i) + ": " + options[i]);
        copy->SetActive(true);
        // Screen y points up, so items step downwards: from -10 with height 20, item 2 lies at
        // -50.
        if (RectTransform* r = copy->rectTransform())
            r->SetAnchoredPosition({first.x, first.y - height * static_cast<float>(i)});
        if (Ref<Text> label = copy->GetComponentInChildren<Text>(true)) label->text = options[i];
        Ref<Toggle> t = copy->GetComponent<Toggle>();
        t->SetGroup({});
        // Set silently and before the listener is added, so marking the current option does not
        // count as a choice.
        t->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        const int index = static_cast<int>(i);
        // The new state is ignored: clicking the option already chosen switches its toggle off,
        // yet still closes the list, with no change event.
        t->onValueChanged.AddListener([this, index](bool) {
            SetValue(index);
            Hide();
        });
    }
    item->gameObject()->SetActive(false);
    // The item's parent holds the items (the content of the list's scroll view): it grows with them.
    if (auto* content = dynamic_cast<RectTransform*>(item_parent);
        content && content != list->rectTransform())
        content->SetSizeDelta({content->sizeDelta().x, height * static_cast<float>(options.size())});
}

void Dropdown::Hide() {
    for (Ref<SceneObject>* o : {&list_, &blocker_}) {
        if (*o) {
            (*o)->SetActive(false);
            Destroy(*o);
        }
        *o = {};
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDestroyed() {
    onValueChanged.RemoveAllListeners();
    Selectable::OnDestroyed();
}

// The blocker sits under the root canvas, not under this object, so it would stay on screen if it
// were not removed here.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace hollin::engine::ui
