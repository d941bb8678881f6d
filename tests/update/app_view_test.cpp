// The loading view: the text and progress it mirrors each frame until UpdateProgress freezes them, and
// the loading panel it opens from the demo's template under the UI root, once.

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "assets/resource_manager.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/manager_name.h"
#include "core/noti_const.h"
#include "engine/app/application.h"
#include "engine/scene/layers.h"
#include "engine/ui/ui_fixture.h"
#include "update/app_view.h"

namespace hollin::update::testing {
namespace {

namespace fs = std::filesystem;
using engine::Ref;
using engine::SceneObject;
using engine::ui::Slider;
using engine::ui::Text;

// Each test gets its own temporary project folder, a resource manager, one plain view and one
// empty canvas. The tests call the view directly, run frames, and then look at the canvas and at
// the view's own fields.
class AppViewTest : public engine::ui::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // mkdtemp overwrites the six X characters in place, so the string has to be writable, and
        // it holds the real folder name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "hollin-appview-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        project_ = tmpl;
        engine::Application::SetDataPath(project_.string());
        engine::DontDestroyOnLoad(*SceneObject::Create(core::Facade::kRootObjectName));
        // The tests supply the panel's template as a loose JSON file under the data path and build
        // no bundle. The setting is a static, so it is made before the resource manager is added.
        core::AppConst::EidtorNotUseBundle = true;
        core::AppFacade::Instance().AddManager<assets::ResourceManager>(core::ManagerName::Resource);
        view_ = SceneObject::Create("AppView")->AddComponent<AppView>();
        root_ = MakeCanvas("GuiCanvas");
        // The canvas has both the name and the tag. The panel tests count this object's children
        // to see whether a panel was opened.
        root_->SetTag("GuiCanvas");
    }
    void TearDown() override {
        UiTest::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(project_, ec);
    }

    void UseTemplate(const std::string& json) {
        // An output stream does not make missing folders, so they come first. The stream is a
        // temporary that closes at the end of its statement, which leaves the file complete before
        // any panel is opened.
        fs::create_directories(project_ / "Prefabs/loading");
        std::ofstream(project_ / "Prefabs/loading/LoadingPanel.prefab") << json;
    }
    void UseDemoTemplate() {
        fs::create_directories(project_ / "Prefabs/loading");
        // Copying the demo's own file means the object paths checked below are tested against the
        // real template. The copy throws if the target exists, so it can be used once per project
        // folder.
        fs::copy_file(fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/Prefabs/loading/LoadingPanel.prefab",
                      project_ / "Prefabs/loading/LoadingPanel.prefab");
    }
    // The panel is looked at only after two frames, which gives a load that finishes after the
    // call time to attach it.
    void OpenAndWait() {
        view_->OpenLoadingPanel(nullptr);
        engine::FrameLoop::RunSettledFrame(1.0f / 60);
        engine::FrameLoop::RunSettledFrame(1.0f / 60);
    }

    fs::path project_;
    Ref<AppView> view_;
    Ref<SceneObject> root_;
};

class ListeningAppView : public AppView {
  public:
    // The override replaces the view's handling with a record of the names, in the order they
    // arrive.
    void OnMessage(core::IMessage& message) override { heard.push_back(message.Name()); }
    std::vector<std::string> heard;
};

TEST_F(AppViewTest, TheViewListensForTheUpdateNotificationsOnceEachAndIgnoresThem) {
    auto listening = SceneObject::Create("Listening")->AddComponent<ListeningAppView>();
    auto text = MakeRect("Text", root_->transform(), {0, 0, 100, 20})->AddComponent<Text>();
    view_->loading_text = text;
    // The list is copied and one more name added, so exactly one of the names sent is outside what
    // the view says it listens for.
    std::vector<std::string> sent = AppView::MessageList();
    sent.push_back(core::NotiConst::UPDATE_DOWNLOAD);
    for (const std::string& name : sent)
        core::AppFacade::Instance().SendMessageCommand(name, LoadingMessage{"from " + name, 0.5f});
    // Without a frame the text would stay empty even if the view had taken a message, since the
    // display is only refreshed per frame.
    Frame();
    // Comparing whole vectors checks the order and the count too: a name delivered twice would
    // make the record longer.
    EXPECT_EQ(listening->heard, AppView::MessageList()) << "each name once; UpdateDownload is not heard";
    EXPECT_EQ(view_->message(), "") << "the plain view takes nothing from a notification";
    EXPECT_FLOAT_EQ(view_->percent, 0);
    EXPECT_EQ(text->text, "");
}

TEST_F(AppViewTest, TheDisplayFollowsEachFrameUntilUpdateProgressFreezesIt) {
    auto text = MakeRect("Text", root_->transform(), {0, 0, 100, 20})->AddComponent<Text>();
    auto slider = MakeRect("Slider", root_->transform(), {0, 40, 100, 20})->AddComponent<Slider>();
    view_->loading_text = text;
    view_->loading_img = slider;

    view_->UpdateMessage({"解压资源", 0.25f});
    EXPECT_EQ(text->text, "") << "shown on the next frame";
    Frame();
    EXPECT_EQ(text->text, "解压资源");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Two updates arrive before one frame. The second overwrites the first, so "extract" is never
    // shown.
    view_->UpdateExtract({"extract", 0.5f});
    view_->UpdateDownload({"download", 0.6f});
    Frame();
    EXPECT_EQ(text->text, "download");

    // Unlike the other updates, this one writes to the text and slider itself, without waiting for
    // a frame, and sets the flag that stops the mirroring.
    view_->UpdateProgress({"更新失败", 0.75f});
    EXPECT_TRUE(view_->failed);
    EXPECT_EQ(text->text, "更新失败") << "shown at once";
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // After the freeze an update still changes the stored message and percent, but two further
    // frames leave the text and slider at the failure's values.
    view_->UpdateMessage({"later", 1.0f});
    Frame();
    Frame();
    EXPECT_EQ(view_->message(), "later");
    EXPECT_FLOAT_EQ(view_->percent, 1.0f);
    EXPECT_EQ(text->text, "更新失败") << "frozen";
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST_F(AppViewTest, TheLoadingPanelOpensOnceFromTheDemoTemplate) {
    UseDemoTemplate();
    OpenAndWait();
    ASSERT_EQ(root_->transform()->childCount(), 1);
    // The reference is kept across the second opening below, so the last check compares against
    // the first panel's object and not a new one.
    SceneObject& panel = *root_->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(panel.Name(), "LoadingPanel");
    EXPECT_EQ(panel.layer(), engine::LayerMask::NameToLayer("UI"));
    ASSERT_TRUE(view_->loading_text);
    ASSERT_TRUE(view_->loading_img);
    EXPECT_EQ(view_->loading_text->gameObject(), panel.transform()->Find("background/info")->gameObject());
    // The fill image is as wide as the slider (its mask shows the part up to the value).
    auto* fill =
        panel.transform()->Find("background/Slider/Fill Area/Fill/loading")->gameObject()->rectTransform();
    auto* bar = panel.transform()->Find("background/Slider")->gameObject()->rectTransform();
    // The fill keeps the full width of the bar at any value; were it sized to the value, the
    // picture would be squeezed instead of cut off.
    EXPECT_FLOAT_EQ(fill->sizeDelta().x, bar->rect().width);

    view_->UpdateMessage({"正在加载", 0.5f});
    Frame();
    EXPECT_EQ(view_->loading_text->text, "正在加载");
    EXPECT_FLOAT_EQ(view_->loading_img->value(), 0.5f);

    OpenAndWait();
    EXPECT_EQ(root_->transform()->childCount(), 1) << "the panel is reused";
    EXPECT_EQ(view_->loading_text->gameObject(), panel.transform()->Find("background/info")->gameObject());
}

TEST_F(AppViewTest, APanelWithoutASliderSetsTheTextOnly) {
    // This template has the text at the usual path but no slider. The slider reference then stays
    // empty, and a frame with a progress of 0.9 must still update the text.
    UseTemplate(R"({"name": "LoadingPanel", "rect": {}, "children": [
        {"name": "background", "rect": {}, "children": [
          {"name": "info", "rect": {}, "components": [{"type": "Text"}]}]}]})");
    OpenAndWait();
    ASSERT_TRUE(view_->loading_text);
    EXPECT_FALSE(view_->loading_img);
    view_->UpdateMessage({"only text", 0.9f});
    Frame();
    EXPECT_EQ(view_->loading_text->text, "only text");
}

// No template was written to this test's project folder, so the canvas stays without children and
// the text reference stays unset.
TEST_F(AppViewTest, AMissingTemplateOpensNothing) {
    OpenAndWait();
    EXPECT_EQ(root_->transform()->childCount(), 0);
    EXPECT_FALSE(view_->loading_text);
}

}  // namespace
}  // namespace hollin::update::testing
