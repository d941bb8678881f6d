// The software painter, paired (compare.h):
//  - a translucent fill of the whole 1280 x 720 screen, against plain pixman compositing the same
//    solid colour over the same kind of image;
//  - a texture scaled bilinearly over the whole screen, against plain pixman compositing the same
//    premultiplied texture through the same scale;
//  - a 1280 x 720 picture of the demo's login panel (release 2's, the one in docs/demo) as a snapshot
//    draws it (layout, draw list, painting), against the painter this one replaced (legacy_painter.h)
//    painting the same draw list.
// Each side's picture is checked: the fill and the texture pixel for pixel against the other side,
// the login panel within the GPU comparisons' mean tolerance (the old painter draws the rotated badge
// upright and edges hard).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "compare.h"
#include "demo_panel.h"
#include "engine/app/screen.h"
#include "engine/bundles/asset_formats.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/draw_target.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/painter.h"
#include "engine/ui/png_codec.h"
#include "engine/ui/ui_system.h"
#include "legacy_painter.h"
#include "support/picture_compare.h"
#include "views/view_types.h"
#include "views/widgets/widget_types.h"

namespace {

using namespace hollin::engine;
using namespace hollin::engine::ui;
namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRounds = 40;
const Rect kScreen{0, 0, kWidth, kHeight};

struct PixmanUnref {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanUnref>;

/// A picture's bytes as plain pixman's fastest format: a8r8g8b8, whose byte order has blue first, so
/// plain pixman is given colours with red and blue in those places.
PixmanImage Wrap(RgbaImage& image) {
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, image.width, image.height,
                                                reinterpret_cast<std::uint32_t*>(image.pixels.data()),
                                                image.width * 4));
}

/// An opaque picture with something in it (so a blend is not a copy of one colour).
RgbaImage Backdrop() {
    RgbaImage image(kWidth, kHeight, {0, 0, 0, 1});
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<std::uint8_t>(i / 4 % 251);
        image.pixels[i + 1] = static_cast<std::uint8_t>(i / 4 / kWidth % 241);
    }
    return image;
}

void BM_CompareTranslucentFullScreenFill(benchmark::State& state) {
    hollin::bench::Comparison c("painter: translucent 1280x720 fill", "plain pixman", {"ms", 1e3, 1}, 1.2);
    const Color colour{0.3f, 0.6f, 0.9f, 0.5f};
    const RgbaImage backdrop = Backdrop();
    for (auto _ : state) {
        RgbaImage ours = backdrop, plain = backdrop;
        c.Round(
            [&] {
                Painter painter(ours);
                return hollin::bench::Seconds([&] { painter.FillRect(kScreen, colour, kScreen); });
            },
            [&] {
                PixmanImage dst = Wrap(plain);
                // The same colour as 8-bit premultiplied channels, widened the way pixman reads them,
                // in a8r8g8b8's order: the first byte (our red) is its blue.
                const pixman_color_t solid{
                    static_cast<std::uint16_t>(115 * 257), static_cast<std::uint16_t>(77 * 257),
                    static_cast<std::uint16_t>(38 * 257), static_cast<std::uint16_t>(128 * 257)};
                PixmanImage src(pixman_image_create_solid_fill(&solid));
                return hollin::bench::Seconds([&] {
                    pixman_image_composite32(PIXMAN_OP_OVER, src.get(), nullptr, dst.get(), 0, 0, 0, 0, 0, 0,
                                             kWidth, kHeight);
                });
            });
        if (!hollin::bench::Check(state, ours.pixels == plain.pixels, "the two fills differ")) break;
    }
    c.Report(state);
}
BENCHMARK(BM_CompareTranslucentFullScreenFill)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

/// The demo's icon texture, decoded.
RgbaImage Icon() {
    std::ifstream in(fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/Textures/icon/item_101.png",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    return DecodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void BM_CompareFullScreenScaledTexture(benchmark::State& state) {
    hollin::bench::Comparison c("painter: texture scaled to 1280x720, bilinear", "plain pixman",
                                {"ms", 1e3, 1}, 1.2);
    const RgbaImage texture = Icon();
    // Plain pixman's source: the texture premultiplied once, scaled by a transform, edges held.
    std::vector<std::uint8_t> premultiplied(texture.pixels);
    for (size_t i = 0; i < premultiplied.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            premultiplied[i + k] =
                static_cast<std::uint8_t>((premultiplied[i + k] * premultiplied[i + 3] + 127) / 255);
    PixmanImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, texture.width, texture.height,
                                             reinterpret_cast<std::uint32_t*>(premultiplied.data()),
                                             texture.width * 4));
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(texture.width) / kWidth),
                                pixman_double_to_fixed(static_cast<double>(texture.height) / kHeight));
    pixman_image_set_transform(src.get(), &scale);
    pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
    const RgbaImage backdrop = Backdrop();
    for (auto _ : state) {
        RgbaImage ours = backdrop, plain = backdrop;
        c.Round(
            [&] {
                Painter painter(ours);
                return hollin::bench::Seconds([&] {
                    painter.DrawTexture(kScreen, texture, {0, 0, 1, 1}, {1, 1, 1, 1}, kScreen);
                });
            },
            [&] {
                PixmanImage dst = Wrap(plain);
                return hollin::bench::Seconds([&] {
                    pixman_image_composite32(PIXMAN_OP_OVER, src.get(), nullptr, dst.get(), 0, 0, 0, 0, 0, 0,
                                             kWidth, kHeight);
                });
            });
        // The same picture within a level (the two maps round their last bit differently).
        const auto d = hollin::testing::Compare(ours, plain);
        if (!hollin::bench::Check(state, d.mean_levels < 0.5 && d.outlier_share == 0,
                                  "the two pictures differ"))
            break;
    }
    c.Report(state);
}
BENCHMARK(BM_CompareFullScreenScaledTexture)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void BM_CompareLoginPanelSnapshot(benchmark::State& state) {
    hollin::bench::Comparison c("snapshot: demo login panel 1280x720", "the painter before pixman",
                                {"ms", 1e3, 1}, 0.2);
    RegisterEngineTypes();
    hollin::views::RegisterViewTypes();
    hollin::views::widgets::RegisterWidgetTypes();
    UiSystem::Install();
    hollin::bench::OpenDemoPanel("demo-patch/Prefabs/login/LoginPanel.prefab");  // release 2's
    Screen::SetResolution(kWidth, kHeight);
    // A frame through each first, so that both find the glyphs and textures made.
    auto draw = [](auto&& paint) {
        RgbaImage image(kWidth, kHeight, Color{0, 0, 0, 1});
        const double s = hollin::bench::Seconds([&] {
            LayoutPass::Run();
            paint(image, BuildDrawList());
        });
        return std::make_pair(s, std::move(image));
    };
    auto ours = [](RgbaImage& image, const std::vector<DrawItem>& list) {
        Painter painter(image);
        PainterTarget target(painter);
        PaintDrawList(target, list);
    };
    auto legacy = [](RgbaImage& image, const std::vector<DrawItem>& list) {
        hollin::bench::LegacyPainter target(image);
        PaintDrawList(target, list);
    };
    draw(ours);
    draw(legacy);
    for (auto _ : state) {
        RgbaImage a, b;
        c.Round(
            [&] {
                auto [s, image] = draw(ours);
                a = std::move(image);
                return s;
            },
            [&] {
                auto [s, image] = draw(legacy);
                b = std::move(image);
                return s;
            });
        // The old painter draws the release badge upright and its edges hard: the pictures agree on
        // average, and but for the badge's area pixel by pixel.
        const auto d = hollin::testing::Compare(a, b);
        state.counters["mean_levels"] = d.mean_levels;
        state.counters["outliers"] = d.outlier_share;
        if (!hollin::bench::Check(state,
                                  d.mean_levels <= hollin::testing::kMeanLevels && d.outlier_share < 0.02,
                                  "the two painters drew different panels"))
            break;
    }
    c.Report(state);
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_CompareLoginPanelSnapshot)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
