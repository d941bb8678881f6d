// The demo's chat panel drawn headless: a tab view on its world page with a rich-text chat line (a
// channel tag, the template's icon, an underlined clickable name, Chinese and Latin text wrapping onto a
// second line), against a kept reference picture; then the name is clicked and the other tab pressed.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_document.h"
#include "engine/ui/graphic.h"
#include "engine/ui/snapshot.h"
#include "support/snapshot_compare.h"
#include "ui_host_fixture.h"
#include "views/page_view.h"
#include "views/vantor_rich_text.h"

namespace hollin::views::testing {
namespace {

using engine::Ref;
using engine::SceneObject;

Ref<SceneObject> DemoTemplate(const std::string& path) {
    const fs::path source = fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/Prefabs" / path;
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    return engine::BuildTemplate(engine::ParseDocument(text.str(), source.string()));
}

TEST_F(UiHostTest, TheDemoChatPanelDrawsAsTheKeptReference) {
    VantorRichText::SetTextTemplate(DemoTemplate("common/text_for_rich.prefab"));
    auto root = MakeUiRoot();
    Ref<SceneObject> panel = engine::Instantiate(*DemoTemplate("chat/ChatPanel.prefab"), root->transform());
    Ref<PageView> tabs = panel->GetComponent<PageView>();
    Ref<VantorRichText> chat =
        panel->transform()->Find("window/page_world/chat")->gameObject()->GetComponent<VantorRichText>();
    ASSERT_TRUE(tabs && chat);
    Frame();
    EXPECT_EQ(tabs->Index(), 0);

    chat->AddText("[世界] ", {0.6f, 0.75f, 1, 1}, 16);
    chat->AddRect(panel->transform()->Find("window/page_world/coin")->gameObject());
    chat->AddText(" Commander_Wu", {1, 0.8f, 0.25f, 1}, 16, true, Recorder("name"));
    chat->AddText(": 今晚八点攻城，集合！ Siege at eight tonight, gather at the north gate with potions.",
                  {0.92f, 0.93f, 0.96f, 1}, 16);
    chat->DrawOrRefresh();
    EXPECT_EQ(chat->lineHeights().size(), 2u);
    Frame();
    const engine::ui::RgbaImage actual = engine::ui::Snapshot::Render(640, 360);
    const fs::path reference = fs::path(HOLLIN_SOURCE_DIR) / "tests/views/chat_panel.png";
    if (hollin::testing::RewriteReferenceIfAsked(actual, reference)) GTEST_SKIP() << "reference rewritten";
    hollin::testing::ExpectLooksLikeReference(actual, reference, "chat_panel.actual.png");

    // The name is a button: click its middle (found from the piece's screen rectangle).
    auto centre_of = [](const engine::RectTransform& t) {
        const engine::Rect r = t.rect();
        return t.TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    };
    const engine::Vector3 name = centre_of(*chat->elements()[2].rect);
    Click(name.x, name.y);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"name()"}));

    // The guild tab shows its page from the frame after the press.
    const engine::Vector3 guild =
        centre_of(*panel->transform()->Find("window/tab_guild")->gameObject()->rectTransform());
    Click(guild.x, guild.y);
    Frame();
    EXPECT_EQ(tabs->Index(), 1);
    EXPECT_FALSE(chat->gameObject()->activeInHierarchy());
    // The current page's tab is the bright one: the tab that cannot be pressed again shows as chosen,
    // the other dimmer as one that can be.
    auto drawn = [&](const char* tab) {
        const engine::Color c =
            panel->transform()->Find(tab)->gameObject()->GetComponent<engine::ui::Image>()->DrawnColor(1);
        return c.r + c.g + c.b;
    };
    EXPECT_GT(drawn("window/tab_guild"), drawn("window/tab_world"));
    const engine::Vector3 world =
        centre_of(*panel->transform()->Find("window/tab_world")->gameObject()->rectTransform());
    Click(world.x, world.y);
    Frame();
    EXPECT_EQ(tabs->Index(), 0);
    EXPECT_GT(drawn("window/tab_world"), drawn("window/tab_guild"));
}

}  // namespace
}  // namespace hollin::views::testing
