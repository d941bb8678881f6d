// The gradient effect as drawn: its colours at the ends of each direction, across the graphic or the
// screen, multiplying or replacing the graphic's colour, over textures and text alike, and never on
// shadows or when disabled.

#include <array>

#include "engine/ui/gradient.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;
using Rgb = std::array<int, 3>;

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

class GradientTest : public UiTest {
  protected:
    /// A 100 x 100 image at (x, y) on a 200 x 100 screen, with a red-to-blue gradient.
    Ref<Gradient> MakeGraded(GradientDirection direction, float x = 0, Color color = {1, 1, 1, 1}) {
        if (!canvas_) canvas_ = MakeCanvas("Canvas");
        auto image = MakeImage("Image", canvas_->transform(), {x, 0, 100, 100}, color);
        auto g = image->gameObject()->AddComponent<Gradient>();
        g->vertex1 = kRed;
        g->vertex2 = kBlue;
        g->direction = direction;
        return g;
    }
    RgbaImage Draw() {
        Frame();
        return Snapshot::Render(200, 100);
    }
    /// The colour at a screen pixel (y up).
    static Rgb At(const RgbaImage& img, int x, int y) {
        const std::uint8_t* p = img.At(x, img.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(Rgb actual, Rgb expected, const char* where) {
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(actual[ch], expected[ch], 4) << where << " channel " << ch;
    }

    Ref<SceneObject> canvas_;
};

constexpr Rgb kR{255, 0, 0}, kB{0, 0, 255}, kMid{128, 0, 128};

TEST_F(GradientTest, EachDirectionRunsFromVertex1ToVertex2) {
    struct Case {
        GradientDirection direction;
        Rgb top_left, top_right, bottom_left, bottom_right;
    };
    const Case cases[] = {
        {GradientDirection::Vertical, kR, kR, kB, kB},
        {GradientDirection::Horizontal, kR, kB, kR, kB},
        {GradientDirection::DiagonalDown, kR, kMid, kMid, kB},
        {GradientDirection::DiagonalUp, kMid, kB, kR, kMid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        MakeGraded(c.direction);
        const RgbaImage img = Draw();
        ExpectNear(At(img, 0, 99), c.top_left, "top left");
        ExpectNear(At(img, 99, 99), c.top_right, "top right");
        ExpectNear(At(img, 0, 0), c.bottom_left, "bottom left");
        ExpectNear(At(img, 99, 0), c.bottom_right, "bottom right");
        ExpectNear(At(img, 49, 49), kMid, "middle");
        canvas_->SetActive(false);
        canvas_ = Ref<SceneObject>();
    }
}

TEST_F(GradientTest, GlobalModeRunsAcrossTheScreenAndLocalAcrossTheGraphic) {
    // The image covers the right half of the screen: globally its left edge is half way already.
    auto g = MakeGraded(GradientDirection::Horizontal, 100);
    g->mode = GradientMode::Global;
    RgbaImage img = Draw();
    ExpectNear(At(img, 100, 50), kMid, "global, the screen's middle");
    ExpectNear(At(img, 199, 50), kB, "global, the screen's right edge");
    g->mode = GradientMode::Local;
    img = Draw();
    ExpectNear(At(img, 100, 50), kR, "local, the image's left edge");
}

TEST_F(GradientTest, ItMultipliesTheColourOrReplacesItsRgbAndKeepsItsAlpha) {
    auto g = MakeGraded(GradientDirection::Vertical, 0, {0, 1, 0, 1});  // green x red = black
    RgbaImage img = Draw();
    ExpectNear(At(img, 50, 99), {0, 0, 0}, "multiplied");
    g->overwriteAllColor = true;
    img = Draw();
    ExpectNear(At(img, 50, 99), kR, "replaced");
    g->gameObject()->GetComponent<Image>()->color = {0, 1, 0, 0.5f};
    img = Draw();
    ExpectNear(At(img, 50, 99), {128, 0, 0}, "replaced, the graphic's alpha kept");
}

TEST_F(GradientTest, TextIsGradedShadowsKeepTheirColourAndADisabledGradientDoesNothing) {
    auto canvas = MakeCanvas("Canvas");
    auto text = MakeRect("Label", canvas->transform(), {0, 0, 200, 100})->AddComponent<Text>();
    text->text = "██";  // full blocks: solid glyph pixels at the top and the bottom of the line
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    auto g = text->gameObject()->AddComponent<Gradient>();
    g->vertex1 = kRed;
    g->vertex2 = kBlue;
    g->mode = GradientMode::Global;
    RgbaImage img = Draw();
    // Somewhere in the glyphs the top is redder than the bottom.
    int reddest_top = 0, bluest_bottom = 0;
    for (int x = 0; x < 200; ++x) {
        reddest_top = std::max(reddest_top, At(img, x, 75)[0] - At(img, x, 75)[2]);
        bluest_bottom = std::max(bluest_bottom, At(img, x, 25)[2] - At(img, x, 25)[0]);
    }
    EXPECT_GT(reddest_top, 60);
    EXPECT_GT(bluest_bottom, 60);

    // A shadow beside the graphic stays green.
    canvas->SetActive(false);
    auto graded = MakeGraded(GradientDirection::Vertical, 0);
    auto s = graded->gameObject()->AddComponent<Shadow>();
    s->effectColor = {0, 1, 0, 1};
    s->effectDistance = {50, 0};
    img = Draw();
    ExpectNear(At(img, 140, 90), {0, 255, 0}, "the shadow");
    graded->SetEnabled(false);
    img = Draw();
    ExpectNear(At(img, 10, 90), {255, 255, 255}, "a disabled gradient leaves the image white");
}

}  // namespace
}  // namespace hollin::engine::ui
