// The rich text that the server's chat lines become: a run of any bytes (the line as the server sent
// it) is broken into pieces that fit the wrapping width and laid out, never a crash. The first bytes
// choose the width, the size (one of a few, as a game's), an underline and an icon between runs; the
// rest, cut at 0x1F, are the runs. The pieces, in order, hold exactly the bytes of the runs.

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/engine_types.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "views/vantor_rich_text.h"
#include "views/view_types.h"

namespace {

using namespace hollin;

// The demo's text template (examples/demo/Prefabs/common/text_for_rich.prefab).
constexpr const char* kTemplate = R"({
  "name": "text_for_rich",
  "rect": {"sizeDelta": [300, 30]},
  "components": [
    {"type": "Text", "fields": {"fontSize": 14, "alignment": 3, "horizontalOverflow": 1, "color": [1, 1, 1, 1]}}
  ]
})";

bool Setup() {
    engine::Log::SetEnabled(false);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::RegisterEngineTypes();
    engine::ui::UiSystem::Install();
    views::RegisterViewTypes();
    views::VantorRichText::SetTextTemplate(engine::BuildTemplate(engine::ParseDocument(kTemplate, "tmpl")));
    return views::VantorRichText::TextTemplate() != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    if (!ready) std::abort();
    if (size < 3) return 0;
    const float width = 1.0f + static_cast<float>(data[0]) * 4;
    // A game's few text sizes: the measuring font keeps each glyph it has measured, by size.
    constexpr int kSizes[] = {1, 12, 14, 20, 28, 64};
    const int font_size = kSizes[data[1] % std::size(kSizes)];
    const bool with_line = (data[2] & 1) != 0;
    const bool icons = (data[2] & 2) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);

    engine::Ref<views::VantorRichText> rich = views::VantorRichText::Create(width);
    std::string all;
    std::size_t start = 0;
    for (int run = 0; run < 8 && start <= rest.size(); ++run) {
        const std::size_t end = std::min(rest.find('\x1f', start), rest.size());
        const std::string text(rest.substr(start, end - start));
        all += text;
        rich->AddText(text, {1, 1, 1, 1}, font_size, with_line);
        if (icons) {
            engine::Ref<engine::SceneObject> icon =
                engine::SceneObject::Create("icon", engine::TransformKind::Rect);
            icon->rectTransform()->SetSizeDelta(
                {static_cast<float>(font_size), static_cast<float>(font_size)});
            rich->AddRect(icon.get());
        }
        start = end + 1;
    }
    rich->DrawOrRefresh();
    std::string laid_out;
    for (const views::RichElementData& e : rich->elements()) {
        if (!e.rect) std::abort();
        if (const auto text = e.rect->gameObject()->GetComponent<engine::ui::Text>()) laid_out += text->text;
    }
    if (laid_out != all) std::abort();
    engine::DestroyImmediate(engine::Ref<engine::Object>(rich->gameObject()));
    // A frame lets the world and the UI toolkit drop what was destroyed, as in a game.
    engine::FrameLoop::RunFrame(1.0f / 60);
    return 0;
}
