// Rich text under load: laying out 10,000 characters (a chat log of 100 runs of 100 characters, Latin
// and Chinese, every fourth run underlined, an icon before every tenth) into a 300-px container, from
// the sequence to the anchored pieces: shaping, line breaking, filling, one text object per piece.
// Checked: the pieces hold every character once, the lines stack to the content height, and the
// pieces' widths add up to the shaped width less the spaces that hang at wraps.
// Baseline, paired (compare.h): HarfBuzz alone shaping the same 100 runs with the same two fonts
// (each run cut into runs of one font by glyph coverage), checked to give the same total advance.

#include <benchmark/benchmark.h>
#include <hb-ot.h>
#include <hb.h>

#include <numeric>
#include <string>
#include <vector>

#include "compare.h"
#include "engine/app/screen.h"
#include "engine/base/time.h"
#include "engine/base/utf8.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_shaper.h"
#include "engine/ui/ui_system.h"
#include "views/vantor_rich_text.h"

namespace {

using namespace hollin::engine;
using hollin::views::VantorRichText;

constexpr int kRuns = 100;
constexpr int kRunLength = 100;  // characters
constexpr int kSize = 16;
constexpr int kRounds = 30;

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

/// HarfBuzz on its own: the two default fonts, read from their files, and one buffer.
class PlainShaper {
  public:
    PlainShaper() {
        for (const auto& path : ui::Fonts::DefaultFiles()) {
            hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
            if (!blob) std::abort();
            hb_face_t* face = hb_face_create(blob, 0);
            hb_blob_destroy(blob);
            hb_font_t* font = hb_font_create(face);
            hb_face_destroy(face);
            hb_font_set_scale(font, kSize * 64, kSize * 64);
            fonts_.push_back(font);
        }
        buffer_ = hb_buffer_create();
    }
    ~PlainShaper() {
        for (hb_font_t* f : fonts_) hb_font_destroy(f);
        hb_buffer_destroy(buffer_);
    }
    /// The advance of a run in 1/64 pixel: cut into runs of the first font with each glyph.
    long long Shape(const std::u32string& text) {
        long long total = 0;
        std::vector<int> font(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            hb_codepoint_t glyph = 0;
            font[i] = hb_font_get_nominal_glyph(fonts_[0], text[i], &glyph) ? 0 : 1;
        }
        for (size_t start = 0; start < text.size();) {
            size_t end = start + 1;
            while (end < text.size() && font[end] == font[start]) ++end;
            hb_buffer_clear_contents(buffer_);
            hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()),
                                static_cast<int>(text.size()), static_cast<unsigned>(start),
                                static_cast<int>(end - start));
            hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buffer_);
            hb_shape(fonts_[static_cast<size_t>(font[start])], buffer_, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
            for (unsigned g = 0; g < n; ++g) total += pos[g].x_advance;
            start = end;
        }
        return total;
    }

  private:
    std::vector<hb_font_t*> fonts_;
    hb_buffer_t* buffer_ = nullptr;
};

struct Corpus {
    std::vector<std::string> runs;
    std::vector<std::u32string> decoded;
    long long advance = 0;  // the shaped runs, in 1/64 pixel
    size_t characters = 0;
};

const Corpus& TheCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        for (int i = 0; i < kRuns; ++i) {
            c.runs.push_back(Run(i));
            c.decoded.push_back(utf8::Decode(c.runs.back()));
            c.characters += c.decoded.back().size();
            c.advance += ui::Shape(ui::Fonts::Default(), c.runs.back(), kSize).width;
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

Ref<VantorRichText> Filled(const Corpus& corpus) {
    Ref<VantorRichText> rich = VantorRichText::Create(300);
    for (int i = 0; i < kRuns; ++i) {
        if (i % 10 == 0) {
            Ref<SceneObject> icon = SceneObject::Create("icon", TransformKind::Rect);
            icon->rectTransform()->SetSizeDelta({20, 20});
            rich->AddRect(icon.get());
        }
        rich->AddText(corpus.runs[static_cast<size_t>(i)], {1, 1, 1, 1}, kSize, i % 4 == 0, {});
    }
    return rich;
}

/// Whether the pass kept every character once, in lines stacking to the height, no wider than shaped.
bool Checked(const VantorRichText& rich, const Corpus& corpus) {
    size_t characters = 0;
    float text_width = 0;
    for (const hollin::views::RichElementData& e : rich.elements()) {
        if (!e.rect->gameObject()->GetComponent<ui::Text>()) continue;  // an icon
        characters += utf8::CodePointCount(e.content);
        text_width += e.original_size.x;
    }
    const float heights = std::accumulate(rich.lineHeights().begin(), rich.lineHeights().end(), 0.0f);
    const float shaped = ui::ToPixels(static_cast<std::int32_t>(corpus.advance));
    return characters == corpus.characters && text_width <= shaped && text_width > shaped * 0.95f &&
           heights == rich.m_height && rich.lineHeights().size() > 1;
}

void BM_CompareRichTextLayoutOf10000Characters(benchmark::State& state) {
    SetUpEngine();
    const Corpus& corpus = TheCorpus();
    PlainShaper plain;
    hollin::bench::Comparison c("rich text: lay out 10,000 characters", "HarfBuzz shaping them alone",
                                {"us", 1e6, 1}, 1.5);
    for (auto _ : state) {
        bool laid_out = false;
        long long total = 0;
        c.Round(
            [&] {
                Ref<VantorRichText> rich = Filled(corpus);
                const double t = hollin::bench::Seconds([&] { rich->DrawOrRefresh(); });
                laid_out = Checked(*rich, corpus);
                DestroyImmediate(Ref<Object>(rich->gameObject()));
                return t;
            },
            [&] {
                return hollin::bench::Seconds([&] {
                    for (const std::u32string& run : corpus.decoded) total += plain.Shape(run);
                });
            });
        if (!hollin::bench::Check(state, laid_out, "the layout lost or mis-measured characters") ||
            !hollin::bench::Check(state, total == corpus.advance, "plain shaping gave another total advance"))
            break;
    }
    c.Report(state);
    state.counters["characters"] = static_cast<double>(corpus.characters);
}
BENCHMARK(BM_CompareRichTextLayoutOf10000Characters)->Iterations(kRounds)->Unit(benchmark::kMicrosecond);

}  // namespace
