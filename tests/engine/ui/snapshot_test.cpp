// A small panel drawn headless and compared with a kept reference picture (support/snapshot_compare.h):
// an image with a texture, a button, Latin and Chinese text, a mask, an outline, a shadow and a faded
// canvas group, in sorting order; and a second one with gradients, a ring and a line.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <SDL.h>
#include "engine/bundles/asset_formats.h"
#include "engine/bundles/asset_ref.h"
#include "engine/ui/gradient.h"
#include "engine/ui/mask.h"
#include "engine/ui/png_codec.h"
#include "engine/ui/selectable.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_circle.h"
#include "engine/ui/ui_line.h"

#include "engine/app/screen.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gpu_renderer.h"
#include "engine/ui/layout_pass.h"
#include "support/picture_compare.h"
#include "support/snapshot_compare.h"
#include "support/virtual_display.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;
namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string t = s.str();
    return {t.begin(), t.end()};
}

class SnapshotTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        const auto png = ReadBytes(fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/Textures/icon/item_101.png");
        const PngInfo info = ReadPngInfo(png);
        icon_ = MakeRef<Texture2D>("Textures/icon/item_101.png", AssetBytesOf(png), info.width, info.height);
        resolver_ = AssetLookup::AddResolver([this](std::string_view name) {
            return name == icon_->Name() ? Ref<Asset>(icon_) : Ref<Asset>();
        });
    }
    void TearDown() override {
        AssetLookup::RemoveResolver(resolver_);
        UiTest::TearDown();
    }

    /// The panel: a dark window with a title, an icon, a button and a masked list, over a backdrop.
    void BuildPanel() {
        auto canvas = MakeCanvas("Canvas");
        MakeImage("Backdrop", canvas->transform(), {0, 0, 320, 200}, {0.12f, 0.14f, 0.2f, 1});
        auto window = MakeImage("Window", canvas->transform(), {10, 10, 300, 180}, {0.25f, 0.3f, 0.42f, 1});
        window->gameObject()->AddComponent<Shadow>()->effectDistance = {4, -4};

        auto title = MakeRect("Title", window->transform(), {10, 140, 280, 32})->AddComponent<Text>();
        title->text = "Hollin 登录";
        title->fontSize = 22;
        title->alignment = TextAnchor::MiddleCenter;
        title->color = {1, 0.95f, 0.8f, 1};
        title->gameObject()->AddComponent<Outline>()->effectColor = {0, 0, 0, 1};

        auto icon = MakeImage("Icon", window->transform(), {14, 76, 48, 48});
        icon->sprite.SetName("Textures/icon/item_101.png");

        auto button = MakeImage("Button", window->transform(), {80, 84, 120, 36}, {0.9f, 0.55f, 0.15f, 1});
        auto b = button->gameObject()->AddComponent<Button>();
        b->targetGraphic = button;
        auto label = MakeRect("Label", button->transform(), {0, 0, 120, 36})->AddComponent<Text>();
        label->text = "开始 Go";
        label->fontSize = 16;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = {0.1f, 0.05f, 0, 1};

        // A list clipped by its mask: the second row sticks out and is cut at the mask's edge.
        auto view = MakeImage("View", window->transform(), {14, 12, 200, 56}, {0.05f, 0.05f, 0.08f, 1});
        view->gameObject()->AddComponent<Mask>();
        for (int i = 0; i < 3; ++i) {
            auto row = MakeImage("Row" + std::to_string(i), view->transform(), {6, 30.0f - i * 24, 260, 20},
                                 {0.3f + 0.2f * i, 0.7f, 0.4f, 1});
            auto text = MakeRect("T", row->transform(), {4, 0, 250, 20})->AddComponent<Text>();
            text->text = "第" + std::to_string(i + 1) + "项 item row";
            text->fontSize = 13;
            text->alignment = TextAnchor::MiddleLeft;
            text->color = {0, 0, 0, 1};
        }

        // A faded badge on a canvas of its own that sorts above the window.
        auto badge_canvas = MakeCanvas("BadgeCanvas", 5, true, window->transform());
        auto badge = MakeImage("Badge", badge_canvas->transform(), {226, 60, 64, 64}, {1, 0.2f, 0.3f, 1});
        badge->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
        // Sorted above although it comes first in the tree: drawn after the window's own children.
        badge_canvas->transform()->SetAsFirstSibling();
    }

    /// Gradients on a plain image and on a textured one, a ring three quarters full with a shadow, a
    /// half-transparent polyline over them all and a graded title.
    void BuildShapes() {
        auto canvas = MakeCanvas("Canvas");
        MakeImage("Backdrop", canvas->transform(), {0, 0, 240, 120}, {0.1f, 0.1f, 0.14f, 1});
        auto panel = MakeImage("Panel", canvas->transform(), {8, 8, 70, 104});
        auto g = panel->gameObject()->AddComponent<Gradient>();
        g->vertex1 = {0.2f, 0.8f, 0.8f, 1};
        g->vertex2 = {0.4f, 0.1f, 0.6f, 1};

        auto icon = MakeImage("Icon", canvas->transform(), {20, 36, 48, 48});
        icon->sprite.SetName("Textures/icon/item_101.png");
        auto tinted = icon->gameObject()->AddComponent<Gradient>();
        tinted->vertex1 = {1, 0.3f, 0.3f, 1};
        tinted->vertex2 = {0.3f, 0.3f, 1, 1};
        tinted->direction = GradientDirection::DiagonalDown;

        auto ring = MakeRect("Ring", canvas->transform(), {96, 14, 92, 92})->AddComponent<UICircle>();
        ring->color = {1, 0.6f, 0.1f, 1};
        ring->fill = false;
        ring->thickness = 12;
        ring->fillPercent = 75;
        ring->gameObject()->AddComponent<Shadow>()->effectDistance = {3, -3};

        auto line = MakeRect("Line", canvas->transform(), {0, 0, 240, 120})->AddComponent<UILine>();
        line->color = {1, 1, 0.2f, 0.6f};
        line->lineThickness = 5;
        line->points = {{14, 20}, {60, 100}, {110, 40}, {150, 90}, {200, 20}, {228, 60}};

        auto title = MakeRect("Title", canvas->transform(), {190, 80, 48, 36})->AddComponent<Text>();
        title->text = "Hi";
        title->fontSize = 28;
        title->alignment = TextAnchor::MiddleCenter;
        auto graded = title->gameObject()->AddComponent<Gradient>();
        graded->vertex1 = {1, 1, 1, 1};
        graded->vertex2 = {0.2f, 0.9f, 0.3f, 1};
    }

    /// Draws the UI at width x height and compares it with tests/engine/ui/NAME.png.
    void ExpectDrawsAsReference(const std::string& name, int width, int height) {
        Frame();
        const RgbaImage actual = Snapshot::Render(width, height);
        const fs::path reference = fs::path(HOLLIN_SOURCE_DIR) / "tests/engine/ui" / (name + ".png");
        if (hollin::testing::RewriteReferenceIfAsked(actual, reference))
            GTEST_SKIP() << "reference rewritten";
        hollin::testing::ExpectLooksLikeReference(actual, reference, name + ".actual.png");
    }

    /// A sprite seen by an orthographic camera (one world unit a hundred pixels at this screen height),
    /// under a half-transparent canvas image.
    void BuildSprites(int height) {
        auto eye = SceneObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        auto camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = height / 200.0f;
        auto sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
        sprite->sprite.SetName("Textures/icon/item_101.png");
        sprite->color = {1, 0.9f, 0.8f, 1};
        auto behind = SceneObject::Create("Behind")->AddComponent<SpriteRenderer>();
        behind->sprite.SetName("Textures/icon/item_101.png");
        behind->transform()->SetPosition({0.3f, 0.2f, 0});
        behind->SetSortingOrder(-1);
        auto canvas = MakeCanvas("Canvas");
        MakeImage("Veil", canvas->transform(), {0, 0, 60, 60}, {0.2f, 0.4f, 1, 0.5f});
    }

    /// The UI drawn through the GPU path at width x height, offscreen in a hidden window; empty (and
    /// `why` says so) where no display can be had. The GL driver runs in a child process that leaves
    /// with _exit: the driver's threads crash the leak checker's stop-the-world at the end of a process
    /// now and then, and the child's end skips it while this process keeps its own leak check.
    std::optional<RgbaImage> DrawOnGpu(int width, int height, std::string& why) {
        why = hollin::testing::VirtualDisplay::Ensure();
        if (!why.empty()) return std::nullopt;
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe for the GPU child";
            return std::nullopt;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::string problem;
            bool skip = false;
            const std::optional<RgbaImage> image = DrawOnGpuHere(width, height, problem, skip);
            std::string message(1, image ? 'I' : skip ? 'S' : 'F');
            if (image) {
                message.append(reinterpret_cast<const char*>(image->pixels.data()), image->pixels.size());
            } else {
                message += problem;
            }
            for (size_t sent = 0; sent < message.size();) {
                const ssize_t n = ::write(fds[1], message.data() + sent, message.size() - sent);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string message;
        char buffer[65536];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (message.empty() || message[0] == 'F') {
            ADD_FAILURE() << "the GPU child failed: " << (message.empty() ? "it died" : message.substr(1));
            return std::nullopt;
        }
        if (message[0] == 'S') {
            why = message.substr(1);
            return std::nullopt;
        }
        RgbaImage out(width, height);
        if (message.size() - 1 != out.pixels.size()) {
            ADD_FAILURE() << "the GPU child sent " << message.size() - 1 << " bytes of pixels";
            return std::nullopt;
        }
        std::copy(message.begin() + 1, message.end(), out.pixels.begin());
        return out;
    }

    /// The drawing itself, in the child: the picture, or what went wrong (`skip` when no display server
    /// can be used, a failure otherwise).
    std::optional<RgbaImage> DrawOnGpuHere(int width, int height, std::string& problem, bool& skip) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem = std::string("no display server can be used: ") + SDL_GetError();
            skip = true;
            return std::nullopt;
        }
        SDL_Window* window = SDL_CreateWindow("gpu", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                   : nullptr;
        if (!renderer) {
            problem = std::string("no accelerated renderer: ") + SDL_GetError();
            return std::nullopt;
        }
        SDL_Texture* target =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        SDL_SetRenderTarget(renderer, target);
        Screen::SetResolution(width, height);
        LayoutPass::Run();
        GpuRenderer gpu(renderer);
        gpu.BeginFrame(width, height);
        PaintDrawList(gpu, BuildDrawList());
        gpu.EndFrame();
        return gpu.ReadPixels();
    }

    /// Draws the UI both ways and expects the pictures to agree (picture_compare.h).
    void ExpectBothPathsAgree(const std::string& name, int width, int height) {
        Frame();
        const RgbaImage software = Snapshot::Render(width, height);
        std::string why;
        const auto gpu = DrawOnGpu(width, height, why);
        if (!gpu) GTEST_SKIP() << why;
        const auto d = hollin::testing::Compare(software, *gpu);
        if (!hollin::testing::Agree(d)) {
            const fs::path out = fs::path(HOLLIN_BIN_DIR).parent_path();
            WritePngFile(out / (name + ".software.png"), software);
            WritePngFile(out / (name + ".gpu.png"), *gpu);
            ADD_FAILURE() << name << ": the two paths differ: " << d.Describe() << "; pictures in " << out;
        }
    }

    Ref<Texture2D> icon_;
    int resolver_ = 0;
};

TEST_F(SnapshotTest, TheGpuPathDrawsTheSamePanelShapesAndSpritesAsTheSoftwarePainter) {
    BuildPanel();
    ExpectBothPathsAgree("gpu_panel", 320, 200);
    World::Reset();
    BuildShapes();
    ExpectBothPathsAgree("gpu_shapes", 240, 120);
    World::Reset();
    BuildSprites(160);
    ExpectBothPathsAgree("gpu_sprites", 200, 160);
}

TEST_F(SnapshotTest, SpritesThatCamerasSeeDrawUnderTheCanvasesInSortingOrder) {
    BuildSprites(160);
    Frame();
    const RgbaImage img = Snapshot::Render(200, 160);
    auto px = [&](int x, int y) {
        const std::uint8_t* p = img.At(x, img.height - 1 - y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_NE(px(100, 80), (std::array<int, 3>{0, 0, 0})) << "the sprite at the camera's centre";
    EXPECT_NE(px(100 + 30, 80 + 20), (std::array<int, 3>{0, 0, 0})) << "the other one, 0.3 x 0.2 units away";
    EXPECT_EQ(px(100 + 60, 80), (std::array<int, 3>{0, 0, 0})) << "nothing beside them";
    EXPECT_GT(px(10, 10)[2], 90) << "the canvas image";
    const auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].sprite->gameObject()->Name(), "Behind") << "the lower sorting order first";
    EXPECT_EQ(list[1].sprite->gameObject()->Name(), "Sprite");
    EXPECT_NE(list[2].graphic, nullptr) << "the canvas over the sprites";
    // Without a camera nothing of the sprites is drawn.
    for (const auto& c : Camera::allCameras()) c->gameObject()->SetActive(false);
    Frame();
    const RgbaImage none = Snapshot::Render(200, 160);
    EXPECT_EQ(none.At(100, 80)[0], 0);
}

TEST_F(SnapshotTest, APanelDrawsAsTheKeptReference) {
    BuildPanel();
    ExpectDrawsAsReference("snapshot_panel", 320, 200);
}

TEST_F(SnapshotTest, GradientsAndShapesDrawAsTheKeptReference) {
    BuildShapes();
    ExpectDrawsAsReference("snapshot_shapes", 240, 120);
}

TEST_F(SnapshotTest, DrawingOrderMasksAndGroupAlphaShowInPixels) {
    BuildPanel();
    Frame();
    const RgbaImage img = Snapshot::Render(320, 200);
    auto px = [&](int x, int y) {  // screen coordinates, y up
        const std::uint8_t* p = img.At(x, img.height - 1 - y);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(2, 198), (std::array<int, 4>{31, 36, 51, 255})) << "the backdrop colour";
    // The masked row reaches x = 14 + 6 + 260 = 280 but the mask ends at 214: the window shows there.
    EXPECT_EQ(px(250, 25), (std::array<int, 4>{64, 77, 107, 255}));
    EXPECT_NE(px(100, 25), (std::array<int, 4>{64, 77, 107, 255})) << "inside the mask the row shows";
    // The badge (red, half transparent) over the window: half way between the two colours.
    const auto badge = px(280, 70);
    EXPECT_NEAR(badge[0], (255 + 64) / 2, 2);
    EXPECT_NEAR(badge[1], (51 + 77) / 2, 2);
    // The shadow lies to the lower right of the window.
    EXPECT_LT(px(312, 8)[0], 31) << "shadow darkens the backdrop";
}

TEST_F(SnapshotTest, PngFilesRoundTripAndBadSizesAreRefused) {
    BuildPanel();
    const fs::path out = fs::path(::testing::TempDir()) / "hollin_snapshot.png";
    Snapshot::WritePng(out, 160, 100);
    const RgbaImage back = DecodePng(ReadBytes(out));
    EXPECT_EQ(back.width, 160);
    EXPECT_EQ(back.height, 100);
    EXPECT_EQ(Screen::width(), 1280) << "the screen size is back after the snapshot";
    fs::remove(out);
    EXPECT_THROW(Snapshot::Render(0, 10), std::invalid_argument);
    EXPECT_THROW(Snapshot::Render(9000, 10), std::invalid_argument);

    std::vector<std::uint8_t> damaged = EncodePng(RgbaImage(4, 4, {1, 0, 0, 1}));
    damaged.resize(damaged.size() - 20);
    EXPECT_THROW(DecodePng(damaged), PngError);
    EXPECT_THROW(DecodePng(std::vector<std::uint8_t>{1, 2, 3}), PngError);
}

}  // namespace
}  // namespace hollin::engine::ui
