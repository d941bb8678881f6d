// The rich text that the server's chat lines become, and the shaper and line breaking under it, on
// any input: laid out by the rich text and by a text component, never a crash.
//
// The input is rich-text markup: records separated by 0x1E. A record whose first byte is 'I' is an
// icon, its width and height the next two bytes; any other record is a text run, its font size
// 4 + (first byte % 60), underlined when bit 6 of that byte is set, its text the bytes after it (any
// bytes: ill-formed UTF-8 included). The first byte of the input chooses the wrapping width (0..255
// pixels), the second the element cap (none for half the inputs). The runs and icons go into a rich
// text, which is laid out twice (the second pass re-places the pieces); the whole input also goes
// into a wrapping text component, which is measured and drawn into a small picture, upright and
// turned.
//
// Checked: nothing escapes but the rich text's documented refusals; every anchor is a number; the
// lines stack to the content height; the pieces, in order, hold the characters of the runs but for
// the spaces and line ends left out where lines end (when no cap drops elements); and a piece is
// never cut inside a character (when every run is well-formed UTF-8, so is every piece). Fonts fall
// back within the two default faces (the machine's fonts are not asked: a question to fontconfig a
// character would make the run too slow to explore much).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/engine_types.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_target.h"
#include "engine/ui/font.h"
#include "engine/ui/line_breaks.h"
#include "engine/ui/painter.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "views/vantor_rich_text.h"
#include "views/view_types.h"

namespace {

using namespace hollin::engine;
using hollin::views::VantorRichText;

constexpr std::size_t kMaxInput = 4096;
constexpr char kRecord = '\x1E';

// The demo's text template (examples/demo/Prefabs/common/text_for_rich.prefab).
constexpr const char* kTemplate = R"json({
  "name": "text_for_rich", "rect": {"sizeDelta": [300, 30]},
  "components": [{"type": "Text", "fields": {"fontSize": 14, "alignment": 3, "horizontalOverflow": 1,
                                             "color": [1, 1, 1, 1]}}]
})json";

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// The characters of a text that lines do not leave out at their ends.
std::u32string Kept(std::string_view text) {
    std::u32string out = utf8::Decode(text);
    std::erase_if(out, [](char32_t c) { return ui::HangsAtLineEnd(c); });
    return out;
}

void LayOutRichText(std::string_view input, float width, int cap) {
    Ref<VantorRichText> rich = VantorRichText::Create(width);
    rich->MaxElement = cap;
    std::vector<std::string> runs;
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find(kRecord, start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view record = input.substr(start, end - start);
        start = end + 1;
        if (record.empty()) continue;
        const auto head = static_cast<std::uint8_t>(record[0]);
        if (record[0] == 'I' && record.size() >= 3) {
            Ref<SceneObject> icon = SceneObject::Create("icon", TransformKind::Rect);
            icon->rectTransform()->SetSizeDelta({static_cast<float>(static_cast<std::uint8_t>(record[1])),
                                                 static_cast<float>(static_cast<std::uint8_t>(record[2]))});
            rich->AddRect(icon.get());
        } else {
            runs.emplace_back(record.substr(1));
            rich->AddText(runs.back(), {1, 1, 1, 1}, 4 + head % 60, (head & 0x40) != 0, {});
        }
    }
    const bool all_valid =
        std::all_of(runs.begin(), runs.end(), [](const std::string& run) { return utf8::IsValid(run); });
    for (int pass = 0; pass < 2; ++pass) {
        rich->DrawOrRefresh();
        const float heights = std::accumulate(rich->lineHeights().begin(), rich->lineHeights().end(), 0.0f);
        if (std::abs(heights - rich->m_height) > 1e-3f * std::max(1.0f, heights)) std::abort();
        std::u32string laid_out;  // each piece decoded on its own, as it is drawn
        for (const hollin::views::RichElementData& e : rich->elements()) {
            if (!e.rect) std::abort();
            if (!Finite(e.rect->anchorMin()) || !Finite(e.rect->anchorMax())) std::abort();
            const Ref<ui::Text> text = e.rect->gameObject()->GetComponent<ui::Text>();
            if (!text) continue;
            if (all_valid && !utf8::IsValid(text->text)) std::abort();
            laid_out += Kept(text->text);
        }
        if (cap == 0) {
            std::u32string all;
            for (const std::string& run : runs) all += Kept(run);
            if (laid_out != all) std::abort();
        }
    }
    DestroyImmediate(Ref<Object>(rich->gameObject()));
}

void DrawText(std::string_view input, float width) {
    Ref<SceneObject> canvas = SceneObject::Create("Canvas", TransformKind::Rect);
    canvas->AddComponent<ui::Canvas>();
    Ref<SceneObject> object = SceneObject::Create("Text", TransformKind::Rect);
    object->transform()->SetParent(canvas->transform(), false);
    object->rectTransform()->SetSizeDelta({width, 64});
    Ref<ui::Text> text = object->AddComponent<ui::Text>();
    text->text = std::string(input);
    text->fontSize = 4 + (input.empty() ? 0 : static_cast<std::uint8_t>(input.back()) % 40);
    const auto lines = text->Lines(width);
    if (lines.empty() || !std::isfinite(text->preferredWidth()) || !std::isfinite(text->preferredHeight()))
        std::abort();
    for (const ui::TextLine& l : lines)
        if (l.begin > l.end || l.end > text->text.size() || !std::isfinite(l.width)) std::abort();
    ui::RgbaImage image(48, 32, {0, 0, 0, 1});
    ui::Painter painter(image);
    ui::PainterTarget target(painter);
    text->PaintShape(target, ui::PaintContext{{0, 0, width, 64}, {0, 0, 48, 32}, 1, false}, {}, {1, 1, 1, 1});
    ui::DrawTarget::TransformScope turned(target, ui::Affine2D{0.8, 0.6, -0.6, 0.8, 10, -5});
    text->PaintShape(target, ui::PaintContext{{0, 0, width, 64}, {0, 0, 48, 32}, 1, true}, {}, {1, 1, 1, 1});
    DestroyImmediate(Ref<Object>(canvas.get()));
}

}  // namespace

// fontconfig's reading of the machine's configuration (once, below) keeps a little memory the leak
// checker cannot find a pointer to; nothing of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Once, before the inputs: the types, the template, and the default fonts found through fontconfig.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, std::string_view) {});
    RegisterEngineTypes();
    ui::UiSystem::Install();
    hollin::views::RegisterViewTypes();
    ui::Fonts::SetMachineFallback(false);
    ui::Fonts::Default();
    VantorRichText::SetTextTemplate(BuildTemplate(ParseDocument(kTemplate, "text_for_rich")));
    if (!VantorRichText::TextTemplate()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > kMaxInput) return 0;
    const float width = data[0];
    const int cap = data[1] < 128 ? 0 : data[1] % 16;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    LayOutRichText(input, width, cap);
    DrawText(input, width);
    // A frame lets the world and the UI toolkit drop what was destroyed (and what a cap let go), as in
    // a game.
    FrameLoop::RunFrame(1.0f / 60);
    return 0;
}
