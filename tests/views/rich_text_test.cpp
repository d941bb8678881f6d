// Rich text: breaking runs by their shaped advances and the line-breaking rules across elements,
// wrapping, vertical centring, the element cap, underlines, clicks on pieces, the template's arrival
// and the script face.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_document.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "ui_host_fixture.h"
#include "views/vantor_rich_text.h"

namespace hollin::views::testing {
namespace {

using engine::RectTransform;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
namespace eui = engine::ui;

constexpr float kTol = 1e-4f;

std::string DemoTemplateText() {
    const fs::path source = fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/Prefabs/common/text_for_rich.prefab";
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The advance of one letter at a size; a word of them is as wide as their sum (no kerning between them).
float Advance(char c, int size) {
    const float one = eui::Fonts::Default().MeasureAdvance(std::string(1, c), size);
    EXPECT_EQ(eui::Fonts::Default().MeasureAdvance(std::string(10, c), size), 10 * one);
    return one;
}

class RichTextTest : public UiHostTest {
  protected:
    void SetUp() override {
        UiHostTest::SetUp();
        VantorRichText::SetTextTemplate(
            engine::BuildTemplate(engine::ParseDocument(DemoTemplateText(), "tmpl")));
        ASSERT_TRUE(VantorRichText::TextTemplate());
    }

    /// A rich text of `width` under a root canvas, its container's top-left corner at (0, 720).
    Ref<VantorRichText> MakeRich(float width) {
        canvas_ = MakeUiRoot();
        Ref<VantorRichText> rich = VantorRichText::Create(width);
        RectTransform& r = *rich->Rect;
        r.SetParent(canvas_->transform(), false);
        r.SetAnchorMin({0, 1});
        r.SetAnchorMax({0, 1});
        r.SetPivot({0, 1});
        r.SetAnchoredPosition({0, 0});
        return rich;
    }
    static Ref<SceneObject> Icon(float w, float h) {
        Ref<SceneObject> o = SceneObject::Create("icon", engine::TransformKind::Rect);
        o->rectTransform()->SetSizeDelta({w, h});
        return o;
    }
    /// A placed rectangle's size in pixels, from its anchors and the container.
    static Vector2 PlacedSize(const VantorRichText& rich, const RectTransform& r) {
        const engine::Rect c = rich.Rect->rect();
        return {(r.anchorMax().x - r.anchorMin().x) * c.width,
                (r.anchorMax().y - r.anchorMin().y) * c.height};
    }
    static std::string TextOfPiece(const RectTransform& r) {
        return r.gameObject()->GetComponent<eui::Text>()->text;
    }

    Ref<SceneObject> canvas_;
};

TEST_F(RichTextTest, AWordOfTenLettersInRoomForEightAndAHalfMakesEightAndTwo) {
    const float a = Advance('m', 20);
    const float width = 8.5f * a;
    Ref<VantorRichText> rich = MakeRich(width);
    rich->AddText(std::string(10, 'm'), {1, 1, 1, 1}, 20);
    rich->DrawOrRefresh();

    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{28, 28}));
    EXPECT_FLOAT_EQ(rich->m_height, 56);
    EXPECT_FLOAT_EQ(rich->GetMaxWidth(), 8 * a);
    EXPECT_FLOAT_EQ(rich->Rect->sizeDelta().y, 56);  // the container follows the content
    ASSERT_EQ(rich->elements().size(), 2u);
    const RectTransform& first = *rich->elements()[0].rect;
    const RectTransform& second = *rich->elements()[1].rect;
    EXPECT_EQ(TextOfPiece(first), std::string(8, 'm'));
    EXPECT_EQ(TextOfPiece(second), std::string(2, 'm'));
    EXPECT_EQ(rich->elements()[0].type, RichType::Rect);
    // First line: x 0..8a of 8.5a, y 28..56 of 56 from the bottom; second line 0..2a, 0..28.
    EXPECT_NEAR(first.anchorMin().x, 0, kTol);
    EXPECT_NEAR(first.anchorMax().x, 8 / 8.5f, kTol);
    EXPECT_NEAR(first.anchorMin().y, 0.5f, kTol);
    EXPECT_NEAR(first.anchorMax().y, 1.0f, kTol);
    EXPECT_NEAR(second.anchorMax().x, 2 / 8.5f, kTol);
    EXPECT_NEAR(second.anchorMin().y, 0.0f, kTol);
    EXPECT_NEAR(second.anchorMax().y, 0.5f, kTol);
    EXPECT_EQ(first.pivot(), (Vector2{0, 0.5f}));
    EXPECT_NEAR(PlacedSize(*rich, second).x, 2 * a, kTol);
    EXPECT_NEAR(PlacedSize(*rich, second).y, 28, kTol);
    // What is measured is what the piece's text draws at.
    EXPECT_EQ(first.gameObject()->GetComponent<eui::Text>()->preferredWidth(), 8 * a);

    // A second pass re-places the pieces whole, on the same lines.
    rich->DrawOrRefresh();
    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{28, 28}));
    ASSERT_EQ(rich->lines().size(), 2u);
    EXPECT_EQ(rich->lines()[0].size(), 1u);
    EXPECT_EQ(TextOfPiece(*rich->lines()[1][0]), std::string(2, 'm'));
    EXPECT_NEAR(rich->elements()[0].rect->anchorMax().x, 8 / 8.5f, kTol);
}
TEST_F(RichTextTest, AnIconAndTextShareALineAndAreCentredOnIt) {
    Ref<VantorRichText> rich = MakeRich(300);
    Ref<SceneObject> icon = Icon(40, 40);
    rich->AddRect(icon.get());
    rich->AddText("hi", {1, 1, 1, 1}, 20);
    rich->DrawOrRefresh();

    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{40}));
    ASSERT_EQ(rich->lines().size(), 1u);
    ASSERT_EQ(rich->lines()[0].size(), 2u);
    const RectTransform& piece = *rich->lines()[0][1];
    const float text_width = eui::Fonts::Default().MeasureAdvance("hi", 20);
    // The icon fills the line; the 28-high piece sits with its centre on the line's centre.
    EXPECT_NEAR(icon->rectTransform()->anchorMin().y, 0, kTol);
    EXPECT_NEAR(icon->rectTransform()->anchorMax().y, 1, kTol);
    EXPECT_NEAR(piece.anchorMin().y, 6.0f / 40, kTol);
    EXPECT_NEAR(piece.anchorMax().y, 34.0f / 40, kTol);
    EXPECT_NEAR(piece.anchorMin().x, 40.0f / 300, kTol);
    EXPECT_NEAR(piece.anchorMax().x, (40 + text_width) / 300, kTol);
    EXPECT_FLOAT_EQ(rich->GetMaxWidth(), 40 + text_width);
    EXPECT_EQ(icon->transform()->parent(), rich->Rect.get());
}

TEST_F(RichTextTest, ARectangleWiderThanTheLineGoesAloneOnTheNextLine) {
    Ref<VantorRichText> rich = MakeRich(100);
    Ref<SceneObject> wide = Icon(150, 30);
    rich->AddRect(wide.get());
    rich->AddRect(Icon(20, 10).get());
    rich->DrawOrRefresh();

    // An empty line of height 0 is recorded before it; it overhangs the width; the next one wraps.
    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{0, 30, 10}));
    EXPECT_FLOAT_EQ(rich->GetMaxWidth(), 150);
    EXPECT_FLOAT_EQ(rich->m_height, 40);
    EXPECT_NEAR(wide->rectTransform()->anchorMax().x, 1.5f, kTol);
    EXPECT_NEAR(wide->rectTransform()->anchorMax().y, 1.0f, kTol);
    EXPECT_NEAR(wide->rectTransform()->anchorMin().y, 10.0f / 40, kTol);
}

TEST_F(RichTextTest, TheCapDestroysTheOldestPiecesAtTheNextPass) {
    Ref<VantorRichText> rich = MakeRich(500);
    for (const char* line : {"one", "two", "three", "four", "five"}) rich->AddText(line, 16);
    rich->DrawOrRefresh();
    ASSERT_EQ(rich->elements().size(), 5u);
    std::vector<Ref<RectTransform>> pieces;
    for (const RichElementData& e : rich->elements()) pieces.push_back(e.rect);

    rich->MaxElement = 3;
    rich->DrawOrRefresh();
    ASSERT_EQ(rich->elements().size(), 3u);
    EXPECT_EQ(TextOfPiece(*rich->elements()[0].rect), "three");
    EXPECT_EQ(pieces[0]->parent(), nullptr);  // detached at once
    Frame();
    EXPECT_FALSE(pieces[0]);
    EXPECT_FALSE(pieces[1]);
    EXPECT_TRUE(pieces[2]);
    EXPECT_EQ(rich->Rect->childCount(), 3);
    EXPECT_NEAR(rich->elements()[0].rect->anchorMin().x, 0, kTol);  // the survivors move to the front

    // No cap for 0 or less.
    rich->MaxElement = -1;
    rich->AddText("six", 16);
    rich->DrawOrRefresh();
    EXPECT_EQ(rich->elements().size(), 4u);
}

TEST_F(RichTextTest, ClearKeepsTheMaxWidthAndEmptyTextMakesNothing) {
    Ref<VantorRichText> rich = MakeRich(200);
    Ref<SceneObject> icon = Icon(30, 30);
    rich->AddRect(icon.get());
    rich->AddText("", 20);
    rich->DrawOrRefresh();
    EXPECT_EQ(rich->elements().size(), 1u);
    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{30}));

    rich->Clear();
    EXPECT_FLOAT_EQ(rich->GetMaxWidth(), 30);
    EXPECT_FLOAT_EQ(rich->m_height, 30);
    EXPECT_TRUE(rich->elements().empty());
    EXPECT_TRUE(rich->lineHeights().empty());
    EXPECT_EQ(icon->transform()->parent(), nullptr);
    Frame();
    EXPECT_FALSE(icon);
}

TEST_F(RichTextTest, UnderlinesCountWholeUnderscoresOfTheTextWidth) {
    Ref<VantorRichText> rich = MakeRich(1000);
    const std::string name = "Commander_Wu";
    rich->AddText(name, {1, 0.8f, 0, 1}, 18, true);
    rich->AddText("plain", 18);
    rich->DrawOrRefresh();
    ASSERT_EQ(rich->elements().size(), 2u);

    eui::FontFamily& font = eui::Fonts::Default();
    const int expected = static_cast<int>(font.MeasureAdvance(name, 18) / font.MeasureAdvance("_", 18));
    ASSERT_GT(expected, 1);
    const RectTransform& piece = *rich->elements()[0].rect;
    ASSERT_EQ(piece.childCount(), 1);
    const auto* line = dynamic_cast<const RectTransform*>(piece.GetChild(0));
    ASSERT_NE(line, nullptr);
    const Ref<eui::Text> underline = line->gameObject()->GetComponent<eui::Text>();
    EXPECT_EQ(underline->text, std::string(static_cast<size_t>(expected), '_'));
    EXPECT_EQ(underline->alignment, eui::TextAnchor::MiddleCenter);
    EXPECT_EQ(underline->color, (engine::Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(line->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(line->anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(line->sizeDelta(), (Vector2{0, 0}));
    EXPECT_EQ(rich->elements()[1].rect->childCount(), 0);
}

TEST_F(RichTextTest, ClickingAnyPieceOfARunCallsItsFunction) {
    const float a = Advance('m', 20);
    Ref<VantorRichText> rich = MakeRich(8.5f * a);
    rich->AddText(std::string(10, 'm'), {1, 1, 1, 1}, 20, true, Recorder("name"));
    rich->AddText("x", {1, 1, 1, 1}, 20);
    rich->DrawOrRefresh();
    Frame();
    // The container's top-left corner is the screen's (0, 720); lines are 28 high.
    Click(4 * a, 720 - 14);  // first piece
    Click(a, 720 - 42);      // second piece, next line
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"name()", "name()"}));
    Click(2 * a + 3, 720 - 42);  // inside "x", which follows the second piece
    EXPECT_TRUE(TakeCalls().empty());

    // The handle lives with the pieces' buttons: once they are gone, nothing calls it.
    rich->Clear();
    Frame();
    Click(4 * a, 720 - 14);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(RichTextTest, AWordThatDoesNotFitAfterAnIconMovesWholeToTheNextLine) {
    const float a = Advance('m', 20);
    Ref<VantorRichText> rich = MakeRich(8.5f * a);
    rich->AddRect(Icon(8 * a, 10).get());
    rich->AddText("mmm mm", {1, 1, 1, 1}, 20);
    rich->DrawOrRefresh();
    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{10, 28}));
    ASSERT_EQ(rich->elements().size(), 2u);
    EXPECT_EQ(TextOfPiece(*rich->elements()[1].rect), "mmm mm");
}

// Line breaking sees the text of the whole sequence: where two elements meet, the rules of the
// characters on both sides hold, and spaces at a wrap take no room.
TEST_F(RichTextTest, TheBreakingRulesHoldWhereElementsMeet) {
    eui::FontFamily& font = eui::Fonts::Default();
    const float em = font.MeasureAdvance("你", 16);
    auto texts = [](const VantorRichText& rich) {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : rich.lines()) {
            lines.emplace_back();
            for (const auto& piece : line) {
                const auto text = piece->gameObject()->GetComponent<eui::Text>();
                lines.back().push_back(text ? text->text : "[icon]");
            }
        }
        return lines;
    };
    {
        // "！" may not start a line, even as the first character of its own element: "好" goes with it.
        Ref<VantorRichText> rich = MakeRich(2.5f * em);
        rich->AddText("你好", {1, 1, 1, 1}, 16);
        rich->AddText("！世界", {1, 0, 0, 1}, 16);
        rich->DrawOrRefresh();
        EXPECT_EQ(texts(*rich), (std::vector<std::vector<std::string>>{{"你"}, {"好", "！"}, {"世界"}}));
    }
    {
        // An opening bracket in front of an icon stays with it; the line breaks after the space, which
        // takes no room there.
        // Room for "ab cd「" but not for the icon after it, and for "cd「", the icon and "」".
        const float width = font.MeasureAdvance("cd「", 16) + 20 + em + 4;
        ASSERT_LT(font.MeasureAdvance("ab cd「", 16), width);
        ASSERT_GT(font.MeasureAdvance("ab cd「", 16) + 20, width);
        Ref<VantorRichText> rich = MakeRich(width);
        rich->AddText("ab cd「", {1, 1, 1, 1}, 16);
        rich->AddRect(Icon(20, 20).get());
        rich->AddText("」", {1, 1, 1, 1}, 16);
        rich->DrawOrRefresh();
        const std::vector<std::vector<std::string>> expected{{"ab"}, {"cd「", "[icon]", "」"}};
        EXPECT_EQ(texts(*rich), expected);
        EXPECT_FLOAT_EQ(PlacedSize(*rich, *rich->lines()[0][0]).x, font.MeasureAdvance("ab", 16));
        // A later pass re-places the pieces on the same lines, by the same rules.
        rich->DrawOrRefresh();
        EXPECT_EQ(texts(*rich), expected);
    }
    {
        // A line feed ends its line and is not drawn; an empty line keeps the height of its text.
        Ref<VantorRichText> rich = MakeRich(500);
        rich->AddText("one\n\ntwo", {1, 1, 1, 1}, 16);
        rich->AddText(" three", {1, 1, 1, 1}, 16);
        rich->DrawOrRefresh();
        EXPECT_EQ(rich->lineHeights(), (std::vector<float>{24, 24, 24}));
        EXPECT_EQ(texts(*rich), (std::vector<std::vector<std::string>>{{"one"}, {}, {"two", " three"}}));
    }
    {
        // A mark the shaper joins to a line feed keeps its cluster drawn, and the line still ends there.
        Ref<VantorRichText> rich = MakeRich(500);
        rich->AddText("one\n\u0301", {1, 1, 1, 1}, 16);
        rich->AddText("two", {1, 1, 1, 1}, 16);
        rich->DrawOrRefresh();
        EXPECT_EQ(texts(*rich), (std::vector<std::vector<std::string>>{{"one\n\u0301"}, {"two"}}));
    }
}

TEST_F(RichTextTest, CharactersOutsideThePlaneAreNeverSplit) {
    Ref<VantorRichText> rich = MakeRich(1);  // every character overflows
    rich->AddText(
        "a\xF0\x9F\x98\x80"
        "b",
        20);
    rich->DrawOrRefresh();
    ASSERT_EQ(rich->elements().size(), 3u);
    EXPECT_EQ(TextOfPiece(*rich->elements()[1].rect), "\xF0\x9F\x98\x80");
}

TEST_F(RichTextTest, SingleLineModeMakesOnePieceAndNeverWraps) {
    Ref<VantorRichText> rich = MakeRich(50);
    rich->mVertical = false;
    rich->AddText("a long text that is wider than fifty pixels", 14);
    rich->AddRect(Icon(30, 30).get());
    rich->DrawOrRefresh();
    EXPECT_EQ(rich->elements().size(), 2u);
    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{30}));
    EXPECT_FLOAT_EQ(rich->Rect->sizeDelta().x, 50);
}

TEST_F(RichTextTest, AZeroWidthOrHeightGivesFiniteAnchors) {
    // Nothing to divide by: a container of width 0, and content of height 0.
    Ref<VantorRichText> rich = MakeRich(0);
    Ref<SceneObject> icon = Icon(20, 20);
    rich->AddRect(icon.get());
    rich->DrawOrRefresh();
    EXPECT_EQ(rich->lineHeights(), (std::vector<float>{0, 20}));
    EXPECT_TRUE(std::isfinite(icon->rectTransform()->anchorMin().x));
    EXPECT_TRUE(std::isfinite(icon->rectTransform()->anchorMax().x));

    Ref<VantorRichText> flat = MakeRich(100);
    Ref<SceneObject> line = Icon(80, 0);
    flat->AddRect(line.get());
    flat->AddRect(Icon(80, 0).get());  // wraps, finishing a line of height 0
    flat->DrawOrRefresh();
    EXPECT_EQ(flat->lineHeights(), (std::vector<float>{0}));
    EXPECT_FLOAT_EQ(flat->m_height, 0);
    EXPECT_TRUE(std::isfinite(line->rectTransform()->anchorMin().y));
    EXPECT_TRUE(std::isfinite(line->rectTransform()->anchorMax().y));
}

TEST_F(RichTextTest, AbsentRectanglesAndAMissingTemplateAreRefused) {
    Ref<VantorRichText> rich = MakeRich(100);
    EXPECT_THROW(rich->AddRect(static_cast<SceneObject*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(rich->AddRect(static_cast<RectTransform*>(nullptr)), std::invalid_argument);
    std::vector<std::string> logged;
    engine::Log::SetEnabled(true);
    engine::Log::SetSink([&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    rich->AddRect(SceneObject::Create("plain").get());
    engine::Log::SetSink({});
    EXPECT_EQ(logged, (std::vector<std::string>{"rect上的RectTransform 为空"}));
    EXPECT_TRUE(rich->elements().empty());

    VantorRichText::SetTextTemplate(SceneObject::Create("no text", engine::TransformKind::Rect));
    EXPECT_FALSE(VantorRichText::TextTemplate());  // nothing to copy pieces from
    rich->AddText("text", 14);
    EXPECT_THROW(rich->DrawOrRefresh(), std::logic_error);
}

TEST_F(RichTextTest, InitTakesTheTemplateFromTheResourcesWhenItArrives) {
    VantorRichText::SetTextTemplate({});
    AddPanelManager();
    WriteTemplate("common/text_for_rich", DemoTemplateText());
    VantorRichText::Init();
    EXPECT_FALSE(VantorRichText::TextTemplate());
    SettledFrames(3);
    ASSERT_TRUE(VantorRichText::TextTemplate());
    EXPECT_TRUE(VantorRichText::TextTemplate()->GetComponent<eui::Text>());
}

TEST_F(RichTextTest, ScriptsBuildAndReadARichText) {
    const auto out = lua().DoString(R"lua(
local r = VantorRichText.Create(100)
r:AddText("ab", {r = 1, g = 0, b = 0, a = 1}, 20)
r:AddText("cd", {r = 1, g = 1, b = 1, a = 1}, 20, true)
r:AddText("ef", {r = 1, g = 1, b = 1, a = 1}, 20, false, function() end)
r:AddText("gh", 20)
r:DrawOrRefresh()
local ok, err = pcall(function() r:AddText(1, 2, 3, 4, 5, 6) end)
local ok2, err2 = pcall(function() r:AddRect(nil) end)
r.max_width = 7
return r.m_height, #tostring(r.Rect), err, err2, r:GetMaxWidth(), r.mVertical, r.MaxElement
)lua");
    ASSERT_EQ(out.size(), 7u);
    EXPECT_GT(out[0].Number(), 0);
    EXPECT_NE(out[2].String().find("invalid arguments to method: VantorRichText.AddText"), std::string::npos);
    EXPECT_NE(out[3].String().find("VantorRichText.AddRect"), std::string::npos);
    EXPECT_EQ(out[4].Number(), 7);
    EXPECT_TRUE(out[5].Truthy());
    EXPECT_EQ(out[6].Number(), 0);
}

}  // namespace
}  // namespace hollin::views::testing
