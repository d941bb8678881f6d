#include "views/widgets/click_effect.h"

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/input/input.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/transform.h"

namespace hollin::views::widgets {

namespace {

// Shared by every ClickEffect; a destroyed object reads as empty and is looked up again.
struct GuiObjects {
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<engine::Camera> camera;
};
GuiObjects& Gui() {
    static engine::ProcessLocal<GuiObjects> gui{engine::ProcessState::Stage::Host};
    return *gui;
}

}  // namespace

engine::Ref<engine::SceneObject> ClickEffect::GuiCanvas() {
    auto& canvas = Gui().canvas;
    if (!canvas) canvas = engine::SceneObject::FindWithTag("GuiCanvas");
    return canvas;
}

engine::Ref<engine::Camera> ClickEffect::GuiCamera() {
    auto& camera = Gui().camera;
    if (!camera) {
        if (auto obj = engine::SceneObject::FindWithTag("GuiCamera"))
            camera = obj->GetComponent<engine::Camera>();
    }
    return camera;
}

void ClickEffect::Update() {
    using engine::Input;
    engine::Vector2 screen;
    if (Input::GetMouseButtonDown(0)) {
        const engine::Vector3 m = Input::mousePosition();
        screen = {m.x, m.y};
    } else if (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began) {
        screen = Input::GetTouch(0).position;
    } else {
        return;
    }
    const engine::Ref<engine::Camera> camera = GuiCamera();
    if (!camera) {
        engine::Log::Warning("ClickEffect: no camera on an object tagged GuiCamera; no effect placed");
        return;
    }
    PlayEffect(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

void ClickEffect::PlayEffect(engine::Vector3 pos) {
    const engine::Ref<engine::SceneObject> canvas = GuiCanvas();
    if (!canvas) {
        engine::Log::Warning("ClickEffect: no object tagged GuiCanvas; no effect placed");
        return;
    }
    engine::Ref<engine::SceneObject> instance;
    while (!stack_.empty() && !instance) {
        instance = stack_.back();  // an instance destroyed by someone else is dropped
        stack_.pop_back();
    }
    if (!instance && effect) instance = engine::Instantiate(*effect);
    if (!instance) return;
    // The original may be an inactive object kept only to be copied; every instance shows.
    instance->SetActive(true);
    engine::Transform& t = *instance->transform();
    t.SetParent(canvas->transform());
    t.SetLocalScale({1, 1, 1});
    t.SetPosition({pos.x, pos.y, canvas->transform()->position().z});
    StartTask(Collect(instance));
}

engine::Task ClickEffect::Collect(engine::Ref<engine::SceneObject> obj) {
    co_await engine::Seconds{delay_time};
    if (!obj) co_return;
    obj->transform()->SetParent(nullptr);
    obj->SetActive(false);
    stack_.push_back(obj);
}

}  // namespace hollin::views::widgets
