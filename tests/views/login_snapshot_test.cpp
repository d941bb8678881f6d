// The demo's login panel drawn headless, with Latin and Chinese text, typed text in its fields and the
// password shown masked, against a kept reference picture.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_document.h"
#include "engine/ui/input_field.h"
#include "engine/ui/snapshot.h"
#include "support/snapshot_compare.h"
#include "ui_host_fixture.h"
#include "views/lua_behaviour.h"

namespace hollin::views::testing {
namespace {

using engine::Ref;
using engine::SceneObject;

// Reads the login prefab from the source tree, builds a template from it and draws an instance
// with both fields filled in, then compares the picture with the stored one. The script path is
// checked on the template, before an instance exists.
TEST_F(UiHostTest, TheDemoLoginPanelDrawsAsTheKeptReference) {
    const fs::path source = fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/Prefabs/login/LoginPanel.prefab";
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    const Ref<SceneObject> tmpl = engine::BuildTemplate(engine::ParseDocument(text.str(), source.string()));
    EXPECT_EQ(tmpl->GetComponent<LuaBehaviour>()->data, "UI/Login/LoginPanel");

    auto root = MakeUiRoot();
    Ref<SceneObject> panel = engine::Instantiate(*tmpl, root->transform());
    // Paths start below the panel's root and must match the prefab's node names, since the lookup
    // is not checked here.
    auto field = [&](const char* path) {
        return panel->transform()->Find(path)->gameObject()->GetComponent<engine::ui::InputField>();
    };
    field("window/account")->SetText("hollin_player");
    field("window/password")->SetText("secret");
    // Runs a frame after the text is set and before the picture is taken.
    Frame();
    const engine::ui::RgbaImage actual = engine::ui::Snapshot::Render(640, 360);
    const fs::path reference = fs::path(HOLLIN_SOURCE_DIR) / "tests/views/login_panel.png";
    // A reference just rewritten from this picture would match it trivially, so the test counts as
    // skipped, not passed.
    if (hollin::testing::RewriteReferenceIfAsked(actual, reference)) GTEST_SKIP() << "reference rewritten";
    hollin::testing::ExpectLooksLikeReference(actual, reference, "login_panel.actual.png");
}

}  // namespace
}  // namespace hollin::views::testing
