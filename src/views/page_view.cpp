/*
 * Wires tab buttons to pages and switches between them. Start gives every tab one of two input
 * routes, then applies the stored index. Both routes end in SetIndexDelay, whose task calls
 * SetIndex a frame later. SetIndex stores the index, reports it to the script callback and then
 * updates the buttons and pages.
 */
#include "views/page_view.h"

#include <memory>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/scene/task.h"
#include "views/button_handler.h"
#include "views/script_calls.h"

namespace hollin::views {

namespace {

using engine::Ref;

// The Ref is tested after the wait, since the view can be destroyed in between.
engine::Task SelectNextFrame(Ref<PageView> view, int index) {
    co_await engine::NextFrame{};
    if (view) view->SetIndex(index);
}

}  // namespace

void PageView::Start() {
    for (int i = 0; i < static_cast<int>(m_Pages.size()); ++i) {
        if (m_UseButtonHandler)
            AddDelegate(i);
        else
            AddButtonClick(i);
    }
    SetIndex(m_index);
}

void PageView::OnDestroyed() {
    callback_.Release();
    Component::OnDestroyed();
}

void PageView::RegIndexCallback(binding::FunctionRef func) {
    callback_ = std::move(func);
    if (callback_) {
        const binding::FunctionRef call = callback_;  // the callback may replace itself
        ReportingScriptErrors([&] { call.Invoke(m_index); });
    }
}

void PageView::SetIndex(int index) {
    const int count = static_cast<int>(m_Pages.size());
    // With three tabs, 7 becomes 2 and -4 becomes 0. With none, this test gives -1 or less and the
    // next lifts it to 0, so their order matters.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    m_index = index;
    if (callback_) {
        const binding::FunctionRef func = callback_;  // the callback may replace itself
        ReportingScriptErrors([&] { func.Invoke(index); });
    }
    for (int i = 0; i < count; ++i) {
        const PageGroupData& tab = m_Pages[static_cast<size_t>(i)];
        if (tab.btn) tab.btn->SetInteractable(i != index);
        if (tab.page) tab.page->SetActive(i == index);
    }
}

void PageView::SetIndexDelay(int index) {
    StartTask(SelectNextFrame(Ref<PageView>(this), index));
}

void PageView::AddButtonClick(int index) {
    const Ref<engine::ui::Button>& btn = m_Pages.at(static_cast<size_t>(index)).btn;
    if (!btn) return;
    btn->onClick.AddListener([self = Ref<PageView>(this), index] {
        if (self && self->enable) self->SetIndexDelay(index);
    });
}

void PageView::AddDelegate(int index) {
    const Ref<engine::ui::Button> btn = m_Pages.at(static_cast<size_t>(index)).btn;
    if (!btn) return;
    engine::SceneObject& obj = *btn->gameObject();
    Ref<ButtonHandler> handler = ButtonHandler::Get(obj);
    Ref<engine::AudioSource> audio = obj.GetComponent<engine::AudioSource>();
    if (!audio) {
        audio = obj.AddComponent<engine::AudioSource>();
        // Set only on a source added here; the two mixing values below also overwrite those of an
        // existing source.
        audio->playOnAwake = false;
    }
    audio->reverbZoneMix = 0;
    audio->spatialBlend = 0.5f;

    // The three closures share this one flag, so an exit between down and up cancels the press.
    auto is_pressing = std::make_shared<bool>(false);
    const Ref<PageView> self(this);
    handler->onDown.Add([btn, is_pressing](engine::Vector2) {
        if (btn && btn->IsInteractable()) *is_pressing = true;
    });
    handler->onUp.Add([self, index, is_pressing](engine::Vector2) {
        if (*is_pressing && self && self->enable) self->SetIndexDelay(index);
        *is_pressing = false;
    });
    handler->onExit.Add([is_pressing](engine::Vector2) { *is_pressing = false; });
}

}  // namespace hollin::views
