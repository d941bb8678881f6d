// The shaper and the line breaking on any input, as rich text and as a text component lay it out.
//
// The input is rich-text markup: records separated by 0x1E. A record whose first byte is 'I' is an
// icon, its width and height the next two bytes; any other record is a text run, its font size
// 4 + (first byte % 60), underlined when bit 6 of that byte is set, its text the bytes after it (any
// bytes: ill-formed UTF-8 included). The first byte of the input chooses the wrapping
// width (0..255 pixels), the second the element cap. The runs and icons go into a rich text, which is
// laid out twice (the second pass re-places the pieces); the whole input also goes into a wrapping
// text component, which is measured and drawn into a small picture, upright and turned.
//
// Checked: nothing escapes but the rich text's documented refusals; every anchor is a number; the
// lines stack to the content height; a piece is never cut inside a character (when every run is
// well-formed UTF-8, so is every piece).
// Fonts fall back within the two default faces (the machine's fonts are not asked: a question to
// fontconfig a character would make the run too slow to explore much).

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
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_target.h"
#include "engine/ui/font.h"
#include "engine/ui/painter.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "views/vantor_rich_text.h"

namespace {

using namespace hollin::engine;
using hollin::views::VantorRichText;

constexpr std::size_t kMaxInput = 4096;
constexpr char kRecord = '\x1E';

constexpr const char* kTemplate = R"json({
  "name": "text_for_rich", "rect": {"sizeDelta": [300, 30]},
  "components": [{"type": "Text", "fields": {"fontSize": 14, "alignment": 3, "horizontalOverflow": 1}}]
})json";

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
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
        for (const hollin::views::RichElementData& e : rich->elements()) {
            if (!e.rect) continue;
            if (!Finite(e.rect->anchorMin()) || !Finite(e.rect->anchorMax())) std::abort();
            const Ref<ui::Text> text = e.rect->gameObject()->GetComponent<ui::Text>();
            if (!text) continue;
            if (all_valid && !utf8::IsValid(text->text)) std::abort();
        }
    }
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
    const ui::PaintContext upright{{0, 0, width, 64}, {0, 0, 48, 32}, 1, false};
    text->PaintShape(target, upright, {}, {1, 1, 1, 1});
    ui::DrawTarget::TransformScope turned(target, ui::Affine2D{0.8, 0.6, -0.6, 0.8, 10, -5});
    text->PaintShape(target, ui::PaintContext{{0, 0, width, 64}, {0, 0, 48, 32}, 1, true}, {}, {1, 1, 1, 1});
}

}  // namespace

// fontconfig's reading of the machine's configuration (once, below) keeps a little memory the leak
// checker cannot find a pointer to; nothing of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Once, before the inputs: the default fonts are found through fontconfig.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEnabled(false);
    RegisterEngineTypes();
    ui::RegisterUiTypes();
    ui::Fonts::SetMachineFallback(false);
    ui::Fonts::Default();
    VantorRichText::SetTextTemplate(BuildTemplate(ParseDocument(kTemplate, "text_for_rich")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > kMaxInput) return 0;
    const float width = data[0];
    const int cap = data[1] % 16;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    LayOutRichText(input, width, cap);
    DrawText(input, width);
    // Everything the input made goes, with what waits for a frame that never comes (starts, destroys).
    World::Reset();
    return 0;
}
