#pragma once
// One element of a rich-text sequence: a styled text run (colour, size, underline, click function) or a
// UI rectangle placed as it is (an icon, a laid-out text piece).

#include <string>

#include "binding/function_ref.h"
#include "engine/base/math.h"
#include "engine/base/object.h"
#include "engine/scene/transform.h"

namespace hollin::views {

enum class RichType { Text = 0, Rect = 1 };

struct RichElementData {
    /// A rectangle element; its size now is the size every layout pass restores.
    static RichElementData FromRect(engine::Ref<engine::RectTransform> rect);
    /// A text run with the default style.
    static RichElementData FromText(std::string content);

    RichType type = RichType::Text;
    /// UTF-8: a run's text; for a laid-out piece (a Rect element) the part of its run it holds,
    /// with the spaces and line feed that end its line, so that later passes break around it by
    /// the same rules.
    std::string content;
    bool with_line = false;
    engine::Color color{1, 1, 1, 1};
    int font_size = 14;
    engine::Ref<engine::RectTransform> rect;
    engine::Vector2 original_size;
    binding::FunctionRef call_back;
};

inline RichElementData RichElementData::FromRect(engine::Ref<engine::RectTransform> rect) {
    RichElementData e;
    e.type = RichType::Rect;
    if (rect) {
        const engine::Rect r = rect->rect();
        e.original_size = {r.width, r.height};
    }
    e.rect = std::move(rect);
    return e;
}

inline RichElementData RichElementData::FromText(std::string content) {
    RichElementData e;
    e.type = RichType::Text;
    e.content = std::move(content);
    return e;
}

}  // namespace hollin::views
