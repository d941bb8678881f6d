// The panel manager: panels opened from loose templates under the UI roots, their depth orders through
// SetTop, hiding, showing and closing, single-instance reuse, and the effect pools with their reuse
// order and the scene switch that empties them.

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/spatial/renderer.h"
#include "support/wav_files.h"
#include "ui_host_fixture.h"
#include "views/ui_depth.h"

namespace hollin::views::testing {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

constexpr const char* kPanel = R"({"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}})";

class PanelManagerTest : public UiHostTest {
  protected:
    void SetUp() override {
        UiHostTest::SetUp();
        panels_ = AddPanelManager();
        root_ = MakeUiRoot();
        for (const char* name : {"ui/Bag", "ui/Shop", "ui/Mail"}) {
            std::string doc = kPanel;
            doc.replace(doc.find("Panel"), 5, std::string(name).substr(3));
            WriteTemplate(name, doc);
        }
    }

    /// Opens a panel and waits for it.
    Ref<SceneObject> Open(const std::string& name, bool is_single = false, Transform* parent = nullptr) {
        const int before = Count();
        panels_->CreatePanel(name, Recorder("opened"), is_single, parent);
        SettledFrames(2);
        EXPECT_GE(Count(), before);
        Transform* under = parent ? parent : root_->transform();
        return Ref<SceneObject>(under->GetChild(under->childCount() - 1)->gameObject());
    }
    int Count() const { return root_->transform()->childCount(); }

    /// "name:order" for each child of the UI root in sibling order, with the order applied to its canvas.
    std::vector<std::string> Orders() const {
        std::vector<std::string> out;
        for (int i = 0; i < Count(); ++i) {
            SceneObject& child = *root_->transform()->GetChild(i)->gameObject();
            auto canvas = child.GetComponent<engine::ui::Canvas>();
            out.push_back(child.Name() + ":" + (canvas ? std::to_string(canvas->sortingOrder) : "-"));
        }
        return out;
    }

    Ref<PanelManager> panels_;
    Ref<SceneObject> root_;
};

TEST_F(PanelManagerTest, PanelsAreOrderedBySiblingPosition) {
    Ref<SceneObject> bag = Open("ui/Bag");
    EXPECT_EQ(bag->Name(), "Bag") << "named after the part after the last slash";
    EXPECT_EQ(bag->layer(), engine::LayerMask::NameToLayer("UI"));
    EXPECT_EQ(bag->rectTransform()->offsetMin(), (engine::Vector2{0, 0})) << "stretched over the root";
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"opened(Bag)"});
    Open("ui/Shop");
    Open("ui/Mail");
    EXPECT_EQ(Orders(), (std::vector<std::string>{"Bag:0", "Shop:100", "Mail:200"}));

    panels_->SetTop(bag->transform());
    Frame();
    EXPECT_EQ(Orders(), (std::vector<std::string>{"Shop:0", "Mail:100", "Bag:200"}));

    panels_->SetPanelActive("ui/Shop", false);
    EXPECT_FALSE(root_->transform()->GetChild(0)->gameObject()->activeSelf());
    panels_->SetPanelActive("Shop", true);
    EXPECT_TRUE(root_->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_THROW(panels_->SetPanelActive("ui/Missing", true), std::invalid_argument);

    panels_->ClosePanel(root_->transform()->GetChild(1));  // Mail
    EXPECT_EQ(Count(), 3) << "destroyed at the end of the frame";
    Frame();
    EXPECT_EQ(Orders(), (std::vector<std::string>{"Shop:0", "Bag:200"})) << "closing re-orders nothing";
    Open("ui/Mail");
    EXPECT_EQ(Orders(), (std::vector<std::string>{"Shop:0", "Bag:100", "Mail:200"}));
    panels_->ClosePanel(nullptr);
    panels_->ClosePanel(root_->transform());  // the root has no parent: nothing happens
    Frame();
    EXPECT_TRUE(root_);
}

TEST_F(PanelManagerTest, SingleInstancePanelsAreReusedAndOthersAreCopied) {
    Ref<SceneObject> first = Open("ui/Bag", true);
    first->rectTransform()->SetOffsetMin({5, 5});
    Ref<SceneObject> second = Open("ui/Bag", true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(first->rectTransform()->offsetMin(), (engine::Vector2{0, 0})) << "placed again";
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"opened(Bag)", "opened(Bag)"}));
    Ref<SceneObject> third = Open("ui/Bag", false);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->Name(), "Bag");
    EXPECT_EQ(Count(), 2);
}

TEST_F(PanelManagerTest, APanelUnderAnotherParentTakesItsNearestDepth) {
    Ref<SceneObject> bag = Open("ui/Bag");
    Ref<SceneObject> shop = Open("ui/Shop");
    Frame();
    Ref<SceneObject> inner = Open("ui/Mail", false, shop->transform());
    Frame();
    Frame();
    EXPECT_EQ(inner->GetComponent<engine::ui::Canvas>(), nullptr) << "a panel without a depth gets none";
    EXPECT_EQ(Orders(), (std::vector<std::string>{"Bag:0", "Shop:100"})) << "the siblings keep theirs";

    WriteTemplate("ui/Deep", R"({"name": "Deep", "rect": {},
        "components": [{"type": "UIDepth", "fields": {"order": 5}}]})");
    Ref<SceneObject> deep = Open("ui/Deep", false, shop->transform());
    EXPECT_EQ(deep->GetComponent<UIDepth>()->order, 105);
    Frame();
    EXPECT_EQ(deep->GetComponent<engine::ui::Canvas>()->sortingOrder, 105);
}

TEST_F(PanelManagerTest, AMissingTemplateIsLoggedAndCallsNothing) {
    engine::LogCapture log;
    panels_->CreatePanel("ui/Nowhere", Recorder("opened"), false, nullptr);
    SettledFrames(2);
    EXPECT_TRUE(log.Contains("ui/Nowhere 界面找不到！！"));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Count(), 0);
}

class EffectPoolTest : public PanelManagerTest {
  protected:
    void SetUp() override {
        PanelManagerTest::SetUp();
        panel_ = Open("ui/Bag");
        UIDepth::AddDepth(panel_.get(), 300);
        fx_ = SceneObject::CreateTemplate("Fx", engine::TransformKind::Rect);
        fx_->AddComponent<engine::ParticleSystemRenderer>()->SetSortingOrder(4);
        Frame();
    }
    Ref<SceneObject> panel_, fx_;
};

TEST_F(EffectPoolTest, PooledEffectsAreReusedLastCollectedFirst) {
    Transform* p = panel_->transform();
    Ref<SceneObject> a = panels_->CreateEffect(p, fx_, true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->transform()->parent(), p);
    EXPECT_EQ(a->GetComponent<engine::Renderer>()->sortingOrder(), 300) << "ordered onto the panel";
    Ref<SceneObject> b = panels_->CreateEffect(p, fx_, true);
    EXPECT_EQ(panels_->GetCacheCount(), 0);
    panels_->CollectEffect(a);
    EXPECT_EQ(panels_->GetCacheCount(), 1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), nullptr) << "idle instances wait at the scene root";
    panels_->CollectEffect(b);
    EXPECT_EQ(panels_->GetCacheCount(), 2);
    EXPECT_EQ(panels_->CreateEffect(p, fx_, true), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(panels_->CreateEffect(p, fx_, true), a);
    EXPECT_EQ(panels_->GetCacheCount(), 0);

    // An unpooled copy is destroyed when collected.
    Ref<SceneObject> loose = panels_->CreateEffect(p, fx_);
    panels_->CollectEffect(loose);
    EXPECT_EQ(panels_->GetCacheCount(), 0);
    Frame();
    EXPECT_FALSE(loose);

    // Fish are always pooled and keep their own order; particles use the plain transform.
    Ref<SceneObject> fish = panels_->CreateFish(p, fx_);
    EXPECT_EQ(fish->GetComponent<engine::Renderer>()->sortingOrder(), 4);
    panels_->CollectEffect(fish);
    EXPECT_EQ(panels_->CreateFish(p, fx_), fish);
    Ref<SceneObject> plain = SceneObject::CreateTemplate("Plain");
    EXPECT_THROW(panels_->CreateEffect(p, plain), std::invalid_argument) << "an effect is a UI element";
    EXPECT_TRUE(panels_->CreateParticle(p, plain, true));
    EXPECT_FALSE(panels_->CreateEffect(nullptr, fx_));
    EXPECT_FALSE(panels_->CreateEffect(p, {}));
}

TEST_F(EffectPoolTest, CollectingAllChildrenEmptiesTheParent) {
    Transform* p = panel_->transform();
    Ref<SceneObject> pooled = panels_->CreateEffect(p, fx_, true);
    Ref<SceneObject> loose = panels_->CreateEffect(p, fx_);
    panels_->CollectAllChildren(panel_.get());
    EXPECT_EQ(p->childCount(), 0);
    EXPECT_EQ(panels_->GetCacheCount(), 1);
    Frame();
    EXPECT_TRUE(pooled);
    EXPECT_FALSE(loose);
}

TEST_F(EffectPoolTest, ForgottenPoolsNoLongerTakeTheirInstances) {
    Transform* p = panel_->transform();
    Ref<SceneObject> a = panels_->CreateEffect(p, fx_, true);
    Ref<SceneObject> b = panels_->CreateEffect(p, fx_, true);
    panels_->CollectEffect(a);
    panels_->ClearAllEffect();
    EXPECT_EQ(panels_->GetCacheCount(), 0);
    EXPECT_TRUE(a) << "nothing is destroyed";
    EXPECT_NE(panels_->CreateEffect(p, fx_, true), a);
    panels_->CollectEffect(b);
    Frame();
    EXPECT_FALSE(b) << "its record was forgotten: collecting destroys it";
}

TEST_F(EffectPoolTest, ASceneSwitchEmptiesThePools) {
    engine::SceneManager::RegisterScene("city",
                                        engine::Json{{"name", "city"}, {"objects", engine::Json::array()}});
    Ref<SceneObject> a = panels_->CreateEffect(panel_->transform(), fx_, true);
    panels_->CollectEffect(a);
    EXPECT_EQ(panels_->GetCacheCount(), 1);
    auto resources =
        core::AppFacade::Instance().GetManager<assets::ResourceManager>(core::ManagerName::Resource);
    resources->LoadSceneSync("city", {}, {});
    SettledFrames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "city");
    EXPECT_EQ(panels_->GetCacheCount(), 0);
    EXPECT_FALSE(panels_->Parent()) << "the old UI root went with its scene";
    auto root = MakeUiRoot();
    EXPECT_EQ(panels_->Parent(), root->transform()) << "and a new one is found";
}

TEST_F(PanelManagerTest, MusicVolumeStopsAtZeroAndStartsAStoppedSourceAtItsVolume) {
    panels_->BackgroundMusicVolume(0.5f);  // no source on the root: nothing
    auto music = root_->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->clip.Set(engine::RefCast<engine::AudioClip>(engine::AssetDecoders::Decode(
        "bgm.wav",
        engine::AssetBytesOf(hollin::testing::WavBytes(1, 8000, 16, hollin::testing::Constant(4000, 100))))));
    music->Play();
    SettledFrames(3);
    panels_->BackgroundMusicVolume(0);
    EXPECT_FALSE(music->isPlaying()) << "0 stops the music";
    panels_->BackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->isPlaying()) << "a stopped source starts again";
    SettledFrames(3);
    const float position = music->time();
    panels_->BackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    EXPECT_FLOAT_EQ(music->time(), position) << "a playing source goes on where it is";
    panels_->BackgroundMusicVolume(-1);
    EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace hollin::views::testing
