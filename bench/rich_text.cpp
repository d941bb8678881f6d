// Rich text under load: laying out 10,000 characters (a chat log of 100 runs of 100 characters, Latin
// and Chinese, every fourth run underlined and clickable, an icon before every tenth) into a 300-px
// container, from the sequence to the anchored pieces. Checked: the pieces hold every character once,
// their widths add up to the glyph advances, and the lines stack to the content height.
// Baseline: summing the 10,000 glyph advances from the font cache alone (what any layout by advances
// must at least do), checked to give the same total.

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/app/screen.h"
#include "engine/base/time.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "views/vantor_rich_text.h"

namespace {

using namespace hollin::engine;
using hollin::views::VantorRichText;

constexpr int kRuns = 100;
constexpr int kRunLength = 100;  // characters
constexpr int kSize = 16;

constexpr const char* kTemplate = R"json({
  "name": "text_for_rich", "rect": {"sizeDelta": [300, 30]},
  "components": [{"type": "Text", "fields": {"fontSize": 14, "alignment": 3, "horizontalOverflow": 1}}]
})json";

/// Run `i`: 100 characters, one in five Chinese.
std::string Run(int i) {
    static const char* const kLatin = "The quick brown fox jumps over the lazy dog ";
    static const char* const kChinese[] = {"你", "好", "世", "界", "龙"};
    std::string s;
    for (int k = 0; k < kRunLength; ++k) {
        if ((k + i) % 5 == 0)
            s += kChinese[(k + i) % 25 / 5];
        else
            s += kLatin[(k + i) % 44];
    }
    return s;
}

struct Corpus {
    std::vector<std::string> runs;
    long long advances = 0;  // sum over every character
    size_t characters = 0;
};

const Corpus& TheCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        for (int i = 0; i < kRuns; ++i) c.runs.push_back(Run(i));
        ui::FontFamily& font = ui::Fonts::Default();
        for (const std::string& r : c.runs) {
            for (size_t i = 0; i < r.size();) {
                c.advances += font.Lookup(ui::NextCodePoint(r, i), kSize).advance;
                ++c.characters;
            }
        }
        return c;
    }();
    return corpus;
}

void SetUpEngine() {
    World::Reset();
    Time::Reset();
    Screen::SetResolution(1280, 720);
    RegisterEngineTypes();
    ui::UiSystem::Install();
    VantorRichText::SetTextTemplate(BuildTemplate(ParseDocument(kTemplate, "text_for_rich")));
}

/// Whether the pass kept every character once, at its advance, in lines stacking to the height.
bool Checked(const VantorRichText& rich, const Corpus& corpus) {
    size_t characters = 0;
    float text_width = 0;
    for (const hollin::views::RichElementData& e : rich.elements()) {
        const Ref<ui::Text> text = e.rect->gameObject()->GetComponent<ui::Text>();
        if (!text) continue;  // an icon
        const std::string& s = text->text;
        for (size_t i = 0; i < s.size(); ui::NextCodePoint(s, i)) ++characters;
        text_width += e.original_size.x;
    }
    const float heights = std::accumulate(rich.lineHeights().begin(), rich.lineHeights().end(), 0.0f);
    return characters == corpus.characters && static_cast<long long>(text_width) == corpus.advances &&
           heights == rich.m_height && rich.lineHeights().size() > 1;
}

void BM_RichTextLayoutOf10000Characters(benchmark::State& state) {
    SetUpEngine();
    const Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        state.PauseTiming();
        Ref<VantorRichText> rich = VantorRichText::Create(300);
        for (int i = 0; i < kRuns; ++i) {
            if (i % 10 == 0) {
                Ref<SceneObject> icon = SceneObject::Create("icon", TransformKind::Rect);
                icon->rectTransform()->SetSizeDelta({20, 20});
                rich->AddRect(icon.get());
            }
            const bool name = i % 4 == 0;
            rich->AddText(corpus.runs[static_cast<size_t>(i)], {1, 1, 1, 1}, kSize, name, {});
        }
        state.ResumeTiming();
        rich->DrawOrRefresh();
        state.PauseTiming();
        if (!Checked(*rich, corpus)) state.SkipWithError("the layout lost or mis-measured characters");
        DestroyImmediate(Ref<Object>(rich->gameObject()));
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(corpus.characters);
}
BENCHMARK(BM_RichTextLayoutOf10000Characters)->Unit(benchmark::kMicrosecond);

void BM_BaselineSumOf10000Advances(benchmark::State& state) {
    SetUpEngine();
    const Corpus& corpus = TheCorpus();
    ui::FontFamily& font = ui::Fonts::Default();
    for (auto _ : state) {
        long long total = 0;
        for (const std::string& r : corpus.runs)
            for (size_t i = 0; i < r.size();) total += font.Lookup(ui::NextCodePoint(r, i), kSize).advance;
        benchmark::DoNotOptimize(total);
        if (total != corpus.advances) state.SkipWithError("the baseline's total differs");
    }
}
BENCHMARK(BM_BaselineSumOf10000Advances)->Unit(benchmark::kMicrosecond);

}  // namespace
