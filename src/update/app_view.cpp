/*
 * Shows start-up progress on a loading panel. The update methods store a text and a value, and
 * Show copies them to the widgets: every frame from Update at first, and after the first
 * UpdateProgress only when that method is called again. OpenLoadingPanel loads the panel's
 * template and PlacePanel puts it under the canvas and finds the widgets, so data may arrive
 * before there is anything to draw on. RegisterFirstSceneWithAppView adds the component to the
 * first scene.
 */
#include "update/app_view.h"

#include <nlohmann/json.hpp>

#include "assets/resource_manager.h"
#include "core/app_const.h"
#include "core/first_scene.h"
#include "core/manager.h"
#include "core/noti_const.h"
#include "engine/base/log.h"
#include "engine/scene/component_types.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_manager.h"

namespace hollin::update {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

constexpr const char* kTemplate = "loading/LoadingPanel";
constexpr const char* kPanelName = "LoadingPanel";

}  // namespace

AppView::AppView() = default;
AppView::~AppView() = default;

const std::vector<std::string>& AppView::MessageList() {
    static const std::vector<std::string> names = {
        core::NotiConst::UPDATE_LOADING,  core::NotiConst::UPDATE_MESSAGE, core::NotiConst::UPDATE_EXTRACT,
        core::NotiConst::UPDATE_PROGRESS, core::NotiConst::UPDATE_FINISH,  core::NotiConst::UPDATE_TIMEOUT};
    return names;
}

void AppView::Awake() {
    // Removing first keeps a repeated Awake from registering the same names twice.
    RemoveMessage(*this, MessageList());
    RegisterMessage(*this, MessageList());
}

// Messages delivered this way change nothing; the view's data comes in through the update methods
// below.
void AppView::OnMessage(core::IMessage& /*message*/) {}

// Only stores the data, so it works before the panel exists.
void AppView::Take(const LoadingMessage& data) {
    message_ = data.message;
    percent = data.value;
}

void AppView::UpdateMessage(const LoadingMessage& data) {
    Take(data);
}
void AppView::UpdateExtract(const LoadingMessage& data) {
    Take(data);
}
void AppView::UpdateDownload(const LoadingMessage& data) {
    Take(data);
}

// Setting `failed` stops the refresh in Update, so this method has to call Show itself or its data
// would not appear.
void AppView::UpdateProgress(const LoadingMessage& data) {
    failed = true;
    Take(data);
    Show();
}

// Either widget may be missing, before the panel is placed or when the template lacks it; the
// other is still updated.
void AppView::Show() {
    if (loading_text) loading_text->text = message_;
    if (loading_img) loading_img->SetValue(percent);
}

void AppView::Update() {
    if (!failed) Show();
}

void AppView::OpenLoadingPanel(GameManager* /*manager*/) {
    Ref<SceneObject> root = SceneObject::FindWithTag("GuiCanvas");
    if (!root) {
        engine::Log::Error("AppView.OpenLoadingPanel: no object is tagged GuiCanvas");
        return;
    }
    Ref<assets::ResourceManager> resources = ResMgr<assets::ResourceManager>();
    if (!resources) {
        engine::Log::Error("AppView.OpenLoadingPanel: no resource manager is registered");
        return;
    }
    Ref<Transform> parent(root->transform());
    Ref<AppView> self(this);
    // The callback holds its own references and tests them again, since the view or the canvas may
    // be gone by the time it runs.
    resources->LoadPrefab(kTemplate, [self, parent](const assets::AssetArray& objs) {
        if (objs.empty() || !objs.front() || !self || !parent) return;
        if (Ref<SceneObject> prefab = engine::RefCast<SceneObject>(objs.front()))
            self->PlacePanel(*prefab, *parent.get());
    });
}

void AppView::PlacePanel(const SceneObject& prefab, Transform& parent) {
    Ref<SceneObject> panel;
    // Reuses a child that already has the panel's name, so opening twice does not stack two
    // panels. SetName below gives a new instance the name this search looks for.
    for (int i = 0; i < parent.childCount() && !panel; ++i)
        if (SceneObject* child = parent.GetChild(i)->gameObject(); child->Name() == kPanelName)
            panel = Ref<SceneObject>(child);
    if (!panel) panel = engine::Instantiate(prefab);
    Transform& t = *panel->transform();
    if (Transform* info = t.Find("background/info"))
        loading_text = info->gameObject()->GetComponent<engine::ui::Text>();
    panel->SetName(kPanelName);
    panel->SetLayer(engine::LayerMask::NameToLayer("UI"));
    t.SetParent(&parent, true);
    // Scale, offsets and position are set after SetParent, since attaching to a new parent can
    // change the local values.
    t.SetLocalScale({1, 1, 1});
    if (engine::RectTransform* rect = panel->rectTransform()) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    t.SetLocalPosition({0, 0, 0});
    Transform* slider = t.Find("background/Slider");
    // A panel without a slider stays in place and still shows its text.
    if (!slider) return;
    loading_img = slider->gameObject()->GetComponent<engine::ui::Slider>();
    Transform* fill = slider->Find("Fill Area/Fill/loading");
    auto* slider_rect = dynamic_cast<engine::RectTransform*>(slider);
    auto* fill_rect = dynamic_cast<engine::RectTransform*>(fill);
    // Takes the width from the slider and keeps the graphic's own y: a slider 600 wide gives (600,
    // y). If either cast yields null, the size is left alone.
    if (slider_rect && fill_rect)
        fill_rect->SetSizeDelta({slider_rect->rect().width, fill_rect->sizeDelta().y});
}

void RegisterAppViewType() {
    engine::DefineComponent<AppView>("AppView")
        .Field("loading_obj", &AppView::loading_obj)
        .Field("loading_text", &AppView::loading_text)
        .Field("loading_img", &AppView::loading_img)
        .Field("loading_size_x", &AppView::loading_size_x)
        .Field("max_width", &AppView::max_width)
        .Register();
}

// The type is registered even when the scene already exists and false is returned. An existing
// scene is left as it is.
bool RegisterFirstSceneWithAppView() {
    RegisterAppViewType();
    if (engine::SceneManager::HasScene(core::AppConst::FirstSceneName)) return false;
    engine::Json document = core::AppEnterSceneDocument();
    // Json::array is spelled out because nested braces holding a string pair could otherwise be
    // read as an object.
    document["objects"].push_back(
        {{"name", "AppView"}, {"components", engine::Json::array({{{"type", "AppView"}}})}});
    engine::SceneManager::RegisterScene(core::AppConst::FirstSceneName, std::move(document));
    return true;
}

}  // namespace hollin::update
