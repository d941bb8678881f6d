// The UI toolkit under load: a frame with 1,000 buttons laid out by a grid and clicked through
// injected input, the raycast that finds the button under the pointer (on the draw list kept while
// nothing changes), a build of that list from scratch, and a 1280 x 720 snapshot.
// Baselines, each checked to give the same answer: a plain reverse scan over the buttons' screen
// rectangles (the least a hit test can do), and one full-screen fill (touching every pixel once).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/screen.h"
#include "engine/base/time.h"
#include "engine/frame_loop.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/painter.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace hollin::engine;
using namespace hollin::engine::ui;

// The benchmarks pick buttons with a step of 37, which reaches all of them only while this count
// is not a multiple of 37, and the cell sizes in Build() are chosen to fit this many.
constexpr int kButtons = 1000;

struct Scene {
    // Kept in creation order, so an index here is also the number on the button's label and the
    // index of its rectangle in the reverse scan baseline.
    std::vector<Ref<Button>> buttons;
    int clicks = 0;
};

/// 1,000 buttons with labels in a 40-column grid filling a 1280 x 720 canvas.
Scene Build() {
    // These systems hold process-wide state, and the benchmark library may call one benchmark
    // function several times while it settles on an iteration count, so every scene starts from a
    // reset.
    World::Reset();
    Time::Reset();
    Input::Reset();
    EventSystem::Reset();
    Screen::SetResolution(1280, 720);
    UiSystem::Install();
    Scene s;
    Ref<SceneObject> canvas = SceneObject::Create("Canvas", TransformKind::Rect);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    auto grid = canvas->AddComponent<GridLayoutGroup>();
    grid->cellSize = {30, 26};
    grid->spacing = {2, 2};
    grid->constraint = GridConstraint::FixedColumnCount;
    // With 40 columns the 1000 buttons make 25 rows: 40 * 30 + 39 * 2 = 1278 of 1280 pixels across
    // and 25 * 26 + 24 * 2 = 698 of 720 down, so each button lies on the screen and none overlap.
    grid->constraintCount = 40;
    for (int i = 0; i < kButtons; ++i) {
        Ref<SceneObject> b = SceneObject::Create("Button" + std::to_string(i), TransformKind::Rect);
        b->transform()->SetParent(canvas->transform(), false);
        auto image = b->AddComponent<Image>();
        image->color = {0.2f + (i % 7) * 0.1f, 0.4f, 0.6f, 1};
        auto button = b->AddComponent<Button>();
        button->targetGraphic = image;
        button->onClick.AddListener([&s] { ++s.clicks; });
        Ref<SceneObject> label = SceneObject::Create("Label", TransformKind::Rect);
        label->transform()->SetParent(b->transform(), false);
        RectTransform& r = *label->rectTransform();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({1, 1});
        r.SetSizeDelta({0, 0});
        r.SetAnchoredPosition({0, 0});
        auto text = label->AddComponent<Text>();
        text->text = std::to_string(i);
        text->fontSize = 12;
        text->alignment = TextAnchor::MiddleCenter;
        // The label is stretched over the whole button, so as a raycast target it could be hit in
        // the button's place, and the raycast benchmark expects the button's own object.
        text->raycastTarget = false;
        s.buttons.push_back(button);
    }
    // Some benchmarks read screen rectangles or the draw list without running a frame of their
    // own, so one frame runs here, once the whole tree exists.
    FrameLoop::RunFrame(1.0f / 60);
    return s;
}

// The centre is in screen coordinates, as injected input and the raycast take them: a 30 x 26
// rectangle at (32, 0) gives (47, 13).
Vector2 CentreOf(const Button& b) {
    const Rect r = ScreenRect(*b.gameObject()->rectTransform());
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void Queue(InputEvent::Kind kind, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    Input::Queue(e);
}

void BM_FrameWith1000ButtonsAndAClick(benchmark::State& state) {
    Scene s = Build();
    int i = 0;
    for (auto _ : state) {
        // Since 37 and 1000 share no factor, 1000 iterations in a row visit each button once, in
        // scattered order: 0, 37, 74, and after 999 at i = 27 comes 1036 % 1000 = 36.
        const Vector2 at = CentreOf(*s.buttons[static_cast<size_t>(i++ * 37 % kButtons)]);
        // Press and release are queued at one point before the frame runs, so each iteration
        // supplies one whole click.
        Queue(InputEvent::Kind::PointerDown, at);
        Queue(InputEvent::Kind::PointerUp, at);
        FrameLoop::RunFrame(1.0f / 60);
    }
    // Each iteration queued one click and raised i by one, so the two counts must agree once the
    // last frame has run.
    if (s.clicks != i) state.SkipWithError("a click was lost");
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_FrameWith1000ButtonsAndAClick)->Unit(benchmark::kMicrosecond);

void BM_LayoutPass1000Buttons(benchmark::State& state) {
    Scene s = Build();
    // Nothing changes between passes, so this times the pass over a tree that is already laid out.
    for (auto _ : state) LayoutPass::Run();
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_LayoutPass1000Buttons)->Unit(benchmark::kMicrosecond);

void BM_RaycastAmong1000Buttons(benchmark::State& state) {
    Scene s = Build();
    int i = 0;
    for (auto _ : state) {
        const Button& b = *s.buttons[static_cast<size_t>(i++ * 37 % kButtons)];
        Ref<SceneObject> hit = EventSystem::RaycastTarget(CentreOf(b));
        if (hit.get() != b.gameObject()) state.SkipWithError("the raycast missed the button");
        benchmark::DoNotOptimize(hit);
    }
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_RaycastAmong1000Buttons)->Unit(benchmark::kMicrosecond);

// What a raycast costs after a change: the whole draw list built again.
void BM_DrawListBuildOf1000Buttons(benchmark::State& state) {
    Scene s = Build();
    // Taken once before timing starts; the loop compares only the number of items with it, not
    // their contents.
    const size_t expected = CurrentDrawList().size();
    for (auto _ : state) {
        const std::vector<DrawItem> list = BuildDrawList();
        if (list.size() != expected) state.SkipWithError("the build differs from the kept list");
        benchmark::DoNotOptimize(list.data());
    }
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_DrawListBuildOf1000Buttons)->Unit(benchmark::kMicrosecond);

void BM_BaselineReverseScanOf1000Rects(benchmark::State& state) {
    Scene s = Build();
    std::vector<Rect> rects;
    for (const auto& b : s.buttons) rects.push_back(ScreenRect(*b->gameObject()->rectTransform()));
    int i = 0;
    for (auto _ : state) {
        const size_t want = static_cast<size_t>(i++ * 37 % kButtons);
        const Vector2 at = CentreOf(*s.buttons[want]);
        size_t found = rects.size();
        // The index is tested before it is lowered, so the unsigned k runs from 999 down to 0
        // without wrapping. For button 37 the scan makes 963 tests, from 999 to 37.
        for (size_t k = rects.size(); k-- > 0;)
            if (rects[k].Contains(at)) {
                found = k;
                break;
            }
        // If nothing contains the point, found keeps the value rects.size(), which no wanted index
        // can equal.
        if (found != want) state.SkipWithError("the baseline missed the button");
        benchmark::DoNotOptimize(found);
    }
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_BaselineReverseScanOf1000Rects)->Unit(benchmark::kMicrosecond);

void BM_Snapshot1280x720(benchmark::State& state) {
    Scene s = Build();
    for (auto _ : state) {
        RgbaImage img = Snapshot::Render(1280, 720);
        benchmark::DoNotOptimize(img.pixels.data());
    }
    UiSystem::Uninstall();
    World::Reset();
}
BENCHMARK(BM_Snapshot1280x720)->Unit(benchmark::kMillisecond);

void BM_BaselineOneFullScreenFill(benchmark::State& state) {
    for (auto _ : state) {
        // The image is created inside the loop because Snapshot::Render also hands back an image
        // per iteration; the timing therefore covers making it as well as the fill.
        RgbaImage img(1280, 720, Color{0, 0, 0, 1});
        Painter p(img);
        p.FillRect({0, 0, 1280, 720}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 1280, 720});
        benchmark::DoNotOptimize(img.pixels.data());
    }
}
BENCHMARK(BM_BaselineOneFullScreenFill)->Unit(benchmark::kMillisecond);

}  // namespace
