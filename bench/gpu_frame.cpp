// One frame of the demo's login panel and of its chat panel's paged view, drawn through the window's
// GPU path (SDL's renderer, on a virtual display when there is no other) against the software
// painters, in the same rounds: the painter before pixman (bench/legacy_painter.h), which the GPU
// path was built to beat, and the pixman painter that draws headless pictures now (a row without a
// target: under a virtual display the "GPU" is the CPU too). Every side lays out, builds the draw
// list and draws; the GPU side waits until its picture is finished (a pixel read back) before its
// clock stops.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "compare.h"
#include "demo_panel.h"
#include "engine/app/screen.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gpu_renderer.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/painter.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/ui_system.h"
#include "legacy_painter.h"
#include "support/virtual_display.h"
#include "views/view_types.h"
#include "views/widgets/widget_types.h"

namespace {

using namespace hollin::engine;
using namespace hollin::engine::ui;

constexpr int kWidth = 1280, kHeight = 720;

void CompareGpuWithSoftware(benchmark::State& state, const char* job, const char* path) {
    const std::string why = hollin::testing::VirtualDisplay::Ensure();
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_Window* window = video ? SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_HIDDEN) : nullptr;
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    if (!hollin::bench::Check(state, renderer != nullptr, "no accelerated renderer")) return;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_SetRenderTarget(renderer, target);
    RegisterEngineTypes();
    hollin::views::RegisterViewTypes();
    hollin::views::widgets::RegisterWidgetTypes();
    UiSystem::Install();
    hollin::bench::OpenDemoPanel(path);
    Screen::SetResolution(kWidth, kHeight);
    {
        GpuRenderer gpu(renderer);
        hollin::bench::Comparison against_legacy(job, "the painter before pixman", {"ms", 1e3, 1}, 0.2);
        hollin::bench::Comparison against_pixman(std::string(job) + " (today's painter)", "pixman painter",
                                                 {"ms", 1e3, 1}, std::nullopt);
        std::size_t items = 0;
        auto on_the_gpu = [&] {
            std::uint32_t pixel = 0;
            const double s = hollin::bench::Seconds([&] {
                LayoutPass::Run();
                const auto list = BuildDrawList();
                items = list.size();
                gpu.BeginFrame(kWidth, kHeight);
                PaintDrawList(gpu, list);
                gpu.EndFrame();
                const SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
                SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            });
            benchmark::DoNotOptimize(pixel);
            return s;
        };
        // A software side: a fresh picture, laid out, listed and painted by `paint`.
        auto in_software = [](auto paint) {
            return [paint] {
                RgbaImage img(kWidth, kHeight, Color{0, 0, 0, 1});
                const double s = hollin::bench::Seconds([&] {
                    LayoutPass::Run();
                    paint(img, BuildDrawList());
                });
                benchmark::DoNotOptimize(img.pixels.data());
                return s;
            };
        };
        auto legacy = in_software([](RgbaImage& img, const std::vector<DrawItem>& list) {
            hollin::bench::LegacyPainter target(img);
            PaintDrawList(target, list);
        });
        auto pixman = in_software([](RgbaImage& img, const std::vector<DrawItem>& list) {
            Painter painter(img);
            PainterTarget target(painter);
            PaintDrawList(target, list);
        });
        for (auto _ : state) {
            against_legacy.Round(on_the_gpu, legacy);
            against_pixman.Round(on_the_gpu, pixman);
        }
        if (!hollin::bench::Check(state, items > 5, "the panel drew next to nothing")) return;
        // The targeted row last: the console's counters are its figures.
        against_pixman.Report(state);
        against_legacy.Report(state);
    }
    UiSystem::Uninstall();
    World::Reset();
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

void BM_CompareLoginPanelFrameOnTheGpu(benchmark::State& state) {
    CompareGpuWithSoftware(state, "login panel frame, GPU path",
                           "demo-patch/Prefabs/login/LoginPanel.prefab");
}
BENCHMARK(BM_CompareLoginPanelFrameOnTheGpu)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_ComparePagedViewFrameOnTheGpu(benchmark::State& state) {
    CompareGpuWithSoftware(state, "paged view frame, GPU path", "demo/Prefabs/chat/ChatPanel.prefab");
}
BENCHMARK(BM_ComparePagedViewFrameOnTheGpu)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
