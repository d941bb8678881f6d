#include "views/vantor_rich_text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "assets/resource_manager.h"
#include "core/app_facade.h"
#include "core/manager_name.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/base/utf8.h"
#include "engine/scene/scene_document.h"
#include "engine/ui/line_breaks.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_shaper.h"
#include "views/script_calls.h"

namespace hollin::views {

namespace {

using engine::RectTransform;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
namespace eui = engine::ui;

/// The shared text template and the font pieces are measured with, once per run.
struct SharedTemplate {
    Ref<SceneObject> object;
    engine::AssetRef<engine::Font> font;
};
SharedTemplate& Shared() {
    static engine::ProcessLocal<SharedTemplate> shared{engine::ProcessState::Stage::Host};
    return *shared;
}

eui::FontFamily& MeasuringFamily() {
    if (Ref<engine::Font> f = Shared().font.get()) return eui::Fonts::ForAsset(*f);
    return eui::Fonts::Default();
}

/// A size as the glyph cache keeps it.
int GlyphSize(int size) {
    return std::clamp(size, 1, eui::FontFamily::kMaxSize);
}

/// An anchor fraction; a zero extent (nothing laid out along it) divides as 1 so no anchor is NaN.
float Fraction(float value, float extent) {
    return value / (extent != 0 ? extent : 1.0f);
}

Ref<eui::Text> TextOf(const SceneObject& obj) {
    return obj.GetComponent<eui::Text>();
}

}  // namespace

// ---- The shared template ----

void VantorRichText::Init() {
    Ref<assets::ResourceManager> resources =
        core::AppFacade::Instance().GetManager<assets::ResourceManager>(core::ManagerName::Resource);
    if (!resources) throw std::runtime_error("VantorRichText.Init: no resource manager is registered");
    resources->LoadPrefab(kTextTemplatePath, [](const assets::AssetArray& loaded) {
        SetTextTemplate(loaded.empty() ? Ref<SceneObject>() : engine::RefCast<SceneObject>(loaded.front()));
    });
}

void VantorRichText::SetTextTemplate(const Ref<SceneObject>& tmpl) {
    SharedTemplate& shared = Shared();
    shared.object = tmpl;
    shared.font = {};
    if (tmpl) {
        if (Ref<eui::Text> text = TextOf(*tmpl))
            shared.font = text->font;
        else {
            engine::Log::Error("VantorRichText: the text template \"" + tmpl->Name() +
                               "\" has no text component");
            shared.object = {};  // nothing to copy pieces from
        }
    }
}

const Ref<SceneObject>& VantorRichText::TextTemplate() {
    return Shared().object;
}

Ref<VantorRichText> VantorRichText::Create(float width) {
    Ref<SceneObject> obj = SceneObject::Create("VantorRichText", engine::TransformKind::Rect);
    obj->rectTransform()->SetSizeDelta({width, 0});
    Ref<VantorRichText> rich = obj->AddComponent<VantorRichText>();
    rich->m_width = width;
    rich->mVertical = true;
    rich->Rect = Ref<RectTransform>(obj->rectTransform());
    return rich;
}

void VantorRichText::Start() {
    if (Rect) return;
    Rect = Ref<RectTransform>(gameObject()->rectTransform());
    if (!Rect) return;
    const engine::Rect r = Rect->rect();
    if (mVertical)
        m_width = r.width;
    else
        m_height = r.height;
}

void VantorRichText::OnDestroyed() {
    for (RichElementData& e : element_list_) e.call_back.Release();
    Component::OnDestroyed();
}

// ---- The sequence ----

void VantorRichText::AddText(std::string text, engine::Color color, int size, bool with_line,
                             binding::FunctionRef func) {
    RichElementData e = RichElementData::FromText(std::move(text));
    e.color = color;
    e.font_size = size;
    e.with_line = with_line;
    e.call_back = std::move(func);
    element_list_.push_back(std::move(e));
}

void VantorRichText::AddRect(SceneObject* obj) {
    if (!obj || obj->IsDestroyed())
        throw std::invalid_argument("VantorRichText.AddRect: the object is nil or destroyed");
    RectTransform* rect = obj->rectTransform();
    if (!rect) {
        engine::Log::Error("rect上的RectTransform 为空");
        return;
    }
    AddRect(rect);
}

void VantorRichText::AddRect(RectTransform* rect) {
    if (!rect || rect->IsDestroyed())
        throw std::invalid_argument("VantorRichText.AddRect: the rectangle is nil or destroyed");
    element_list_.push_back(RichElementData::FromRect(Ref<RectTransform>(rect)));
}

void VantorRichText::DestroyElement(RichElementData& element) {
    if (element.rect) {
        element.rect->SetParent(nullptr, false);
        engine::Destroy(Ref<engine::Object>(element.rect->gameObject()));
    }
    element.call_back.Release();
}

void VantorRichText::Clear() {
    for (RichElementData& e : element_list_) DestroyElement(e);
    element_list_.clear();
    line_heights_.clear();
    children_.clear();
    cur_line_children_.clear();
}

// ---- The layout pass ----

void VantorRichText::DrawOrRefresh() {
    const bool has_text = std::any_of(element_list_.begin(), element_list_.end(),
                                      [](const RichElementData& e) { return e.type == RichType::Text; });
    if (has_text && !Shared().object)
        throw std::logic_error(
            "VantorRichText.DrawOrRefresh: the text template has not arrived (call Init first)");
    if (!Rect) throw std::logic_error("VantorRichText.DrawOrRefresh: the container rectangle is not set");

    cur_line_height_ = 0;
    line_heights_.clear();
    next_put_pos_ = {0, 0, 0};
    m_height = 0;
    children_.clear();
    cur_line_children_.clear();
    std::vector<RichElementData> result;
    result.reserve(element_list_.size());  // about one each: cut runs add pieces, empty ones none

    if (MaxElement > 0 && element_list_.size() > static_cast<size_t>(MaxElement)) {
        const auto drop = static_cast<std::ptrdiff_t>(element_list_.size() - static_cast<size_t>(MaxElement));
        for (auto it = element_list_.begin(); it != element_list_.begin() + drop; ++it) DestroyElement(*it);
        element_list_.erase(element_list_.begin(), element_list_.begin() + drop);
    }

    LayOut(result);
    if (cur_line_height_ > 0) ChangeLine();
    element_list_ = std::move(result);
    AdjustPos();
}

namespace {

/// The character a rectangle stands for in the text the lines are broken by: an ideograph, so an icon
/// breaks the way a CJK character or an emoji does (a line may end before and after it, except where
/// the marks beside it forbid: an opening bracket before it, closing punctuation after it). The object
/// replacement character would be Unicode's own choice, but the line breaker of this machine lets a
/// line end between an opening bracket and it.
constexpr char32_t kIconStandIn = U'\u4E00';

/// What the line filling sees of one element: a text run's clusters, or one unit for a rectangle.
struct ElementUnits {
    std::vector<eui::Cluster> clusters;  // a text run's; empty for a rectangle or an empty run
    size_t first_unit = 0;
};

/// The sequence as the line filling sees it.
struct SequenceUnits {
    std::vector<eui::FitUnit> fit;
    std::vector<size_t> element;      // of each unit
    std::vector<ElementUnits> parts;  // of each element
};

/// Restores every rectangle's size and cuts the sequence into units, each with the break before it
/// as the rules give it for the text of all elements together (none when `wrap` is off).
SequenceUnits CollectUnits(std::vector<RichElementData>& elements, eui::FontFamily& family, bool wrap) {
    SequenceUnits s;
    s.parts.resize(elements.size());
    std::u32string text;                    // every element's characters, in order
    std::vector<eui::CharacterSpan> spans;  // where each unit's characters are in `text` (a rectangle: one)
    size_t bytes = 0;
    for (const RichElementData& e : elements) bytes += e.content.size() + 1;
    text.reserve(bytes);
    spans.reserve(bytes);
    s.fit.reserve(bytes);
    s.element.reserve(bytes);
    auto add = [&](size_t element, eui::FitUnit unit, eui::CharacterSpan span) {
        spans.push_back(span);
        s.fit.push_back(unit);
        s.element.push_back(element);
    };
    for (size_t k = 0; k < elements.size(); ++k) {
        RichElementData& e = elements[k];
        s.parts[k].first_unit = s.fit.size();
        if (e.type == RichType::Rect) {
            if (!e.rect) continue;
            e.rect->SetAnchorMin({0, 1});
            e.rect->SetAnchorMax({0, 1});
            e.rect->SetSizeDelta(e.original_size);
            add(k, {e.rect->rect().width, eui::BreakKind::None, false, false},
                {text.size(), text.size() + 1});
            if (e.content.empty())
                text.push_back(kIconStandIn);
            else
                text += engine::utf8::Decode(e.content);  // a piece of an earlier pass
            continue;
        }
        if (e.content.empty()) continue;
        std::vector<eui::Cluster>& clusters = s.parts[k].clusters;
        const eui::DecodedText decoded = eui::DecodeForShaping(e.content);
        clusters = eui::ShapeClusters(family, decoded.code_points, decoded.byte_of, GlyphSize(e.font_size),
                                      e.content.size());
        // A unit a cluster.
        const std::vector<eui::CharacterSpan> characters = eui::ClusterCharacters(decoded, clusters);
        for (size_t c = 0; c < clusters.size(); ++c) {
            const eui::CharacterSpan span = characters[c];
            const std::u32string_view held(decoded.code_points.data() + span.first, span.end - span.first);
            add(k, eui::ClusterUnit(held, eui::ToPixels(clusters[c].advance), eui::BreakKind::None),
                {text.size() + span.first, text.size() + span.end});
        }
        text += decoded.code_points;
    }
    if (wrap) eui::AssignBreaks(s.fit, spans, eui::LineBreaks(text));
    return s;
}

/// The end of the units a line draws (line_breaks.h's DrawnEnd), and on the last line closing spaces
/// hang only as far as they would pass the width.
size_t DrawnEnd(const SequenceUnits& s, size_t first, size_t next, float width) {
    size_t last = eui::DrawnEnd(s.fit, first, next);
    if (next == s.fit.size()) {
        float used = 0;
        for (size_t u = first; u < last; ++u) used += s.fit[u].width;
        while (last > first && s.fit[last - 1].hangs && width < used) used -= s.fit[--last].width;
    }
    return last;
}

}  // namespace

void VantorRichText::LayOut(std::vector<RichElementData>& out) {
    eui::FontFamily& family = MeasuringFamily();
    underscore_widths_.clear();
    const SequenceUnits s = CollectUnits(element_list_, family, mVertical);
    const float width = mVertical ? m_width : std::numeric_limits<float>::infinity();
    const std::vector<size_t> starts = eui::FitLines(s.fit, width);

    for (size_t line = 0; line < starts.size(); ++line) {
        const size_t first = starts[line];
        const size_t next = line + 1 < starts.size() ? starts[line + 1] : s.fit.size();
        const size_t last = DrawnEnd(s, first, next, width);
        for (size_t u = first; u < next;) {
            const size_t k = s.element[u];
            size_t end = u;
            while (end < next && s.element[end] == k) ++end;
            RichElementData& e = element_list_[k];
            if (e.type == RichType::Rect) {
                DrawRect(e.rect);
                out.push_back(std::move(e));
                u = end;
                continue;
            }
            // The run's part on this line: the clusters drawn, and the bytes held up to where the run
            // goes on, closing spaces and line feed included.
            const ElementUnits& part = s.parts[k];
            const size_t c0 = u - part.first_unit, c1 = std::clamp(last, u, end) - part.first_unit;
            const size_t begin = part.clusters[c0].begin;
            const size_t held_end = end - part.first_unit < part.clusters.size()
                                        ? part.clusters[end - part.first_unit].begin
                                        : e.content.size();
            std::string held = e.content.substr(begin, held_end - begin);
            const float height = static_cast<float>(GlyphSize(e.font_size)) + _edge;
            if (c0 < c1) {
                const size_t length = part.clusters[c1 - 1].end - begin;
                float piece_width = 0;
                for (size_t c = c0; c < c1; ++c) piece_width += eui::ToPixels(part.clusters[c].advance);
                // Kerning or a ligature across a break: the piece is drawn alone, so it is measured alone.
                if ((c0 > 0 && part.clusters[c0].unsafe_to_break) ||
                    (c1 < part.clusters.size() && part.clusters[c1].unsafe_to_break))
                    piece_width = family.MeasureAdvance(std::string_view(e.content).substr(begin, length),
                                                        GlyphSize(e.font_size));
                Ref<RectTransform> piece = GenTextRect(e, piece_width, height, begin, length);
                DrawRect(piece);
                RichElementData placed = RichElementData::FromRect(std::move(piece));
                placed.content = std::move(held);
                out.push_back(std::move(placed));
            } else {
                // Only spaces or a line feed, not drawn: the piece before keeps them for later passes,
                // and a line of nothing but a line feed is as high as its text.
                if (!out.empty() && !out.back().content.empty()) out.back().content += held;
                if (first == last) cur_line_height_ = std::max(cur_line_height_, height);
            }
            u = end;
        }
        if (line + 1 == starts.size()) break;
        // A next line that starts with something wider than the whole line is begun by DrawRect's own
        // rule, which also ends this one.
        if (!(m_width < s.fit[starts[line + 1]].width)) ChangeLine();
    }
}

Ref<RectTransform> VantorRichText::GenTextRect(const RichElementData& element, float width, float height,
                                               size_t start, size_t length) {
    if (length == 0) return {};
    const SceneObject& tmpl = *Shared().object;
    // A piece is made in the container at once, as DrawRect would put it, when that leaves its size
    // as it is: its anchors meet, so its rectangle does not depend on its parent's. One that stretches
    // is made alone, so DrawRect reads the size it was given.
    const RectTransform* tmpl_rect = tmpl.rectTransform();
    const bool sized_alike = tmpl_rect && tmpl_rect->anchorMin() == tmpl_rect->anchorMax();
    Ref<SceneObject> piece = engine::Instantiate(tmpl, sized_alike ? Rect.get() : nullptr);
    Ref<eui::Text> text = TextOf(*piece);
    text->fontSize = element.font_size;
    text->color = element.color;
    text->text = element.content.substr(start, length);
    RectTransform& rect = *piece->rectTransform();
    rect.SetSizeDelta({width, height});

    if (element.with_line) {
        Ref<SceneObject> line = engine::Instantiate(tmpl, &rect);
        line->SetName("underline");
        Ref<eui::Text> underline = TextOf(*line);
        underline->alignment = eui::TextAnchor::MiddleCenter;
        underline->color = element.color;
        underline->fontSize = element.font_size;
        // The piece's text is as wide as it was measured (the same shaper draws it): that is its
        // preferred width. One underscore's width is measured once a size and pass.
        auto unit = underscore_widths_.find(element.font_size);
        if (unit == underscore_widths_.end()) {
            underline->text.assign(1, '_');  // (assigning a literal trips a false -Wrestrict in GCC 12)
            unit = underscore_widths_.emplace(element.font_size, underline->preferredWidth()).first;
        }
        const int count = unit->second > 0 ? static_cast<int>(width / unit->second) : 0;
        underline->text = std::string(static_cast<size_t>(std::max(count, 0)), '_');
        RectTransform& lr = *line->rectTransform();
        lr.SetLocalScale({1, 1, 1});
        lr.SetAnchorMin({0, 0});
        lr.SetAnchorMax({1, 1});
        lr.SetSizeDelta({0, 0});
        lr.SetAnchoredPosition({0, 0});
    }

    if (element.call_back) {
        Ref<eui::Button> button = piece->AddComponent<eui::Button>();
        button->onClick.AddListener([func = element.call_back] {
            if (func) ReportingScriptErrors([&] { func.Invoke(); });
        });
    }
    return Ref<RectTransform>(&rect);
}

void VantorRichText::DrawRect(const Ref<RectTransform>& rect) {
    if (!rect) return;
    const engine::Rect r = rect->rect();
    const float w = r.width, hh = r.height;
    if (mVertical && m_width < next_put_pos_.x + w) ChangeLine();
    rect->SetParent(Rect.get(), false);
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalRotation(engine::Quaternion::Identity());
    rect->SetPivot({0, 1});
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetAnchoredPosition({next_put_pos_.x, next_put_pos_.y});
    rect->SetSizeDelta({w, hh});
    next_put_pos_.x += w;
    max_width = std::max(max_width, next_put_pos_.x);
    cur_line_height_ = std::max(cur_line_height_, hh);
    cur_line_children_.push_back(rect);
}

void VantorRichText::ChangeLine() {
    next_put_pos_.x = 0;
    next_put_pos_.y -= cur_line_height_;
    m_height += cur_line_height_;
    line_heights_.push_back(cur_line_height_);
    cur_line_height_ = 0;
    children_.push_back(std::move(cur_line_children_));
    cur_line_children_.clear();  // (a moved-from vector is valid but unspecified)
}

void VantorRichText::AdjustPos() {
    const Vector2 size = Rect->sizeDelta();
    Rect->SetSizeDelta(mVertical ? Vector2{size.x, m_height} : Vector2{m_width, size.y});
    float above = 0;
    for (size_t line = 0; line < children_.size() && line < line_heights_.size(); ++line) {
        const float h = line_heights_[line];
        const float centre = above + h / 2;
        float x = 0;
        for (const Ref<RectTransform>& rect : children_[line]) {
            if (!rect) continue;
            const engine::Rect r = rect->rect();
            rect->SetPivot({0, 0.5f});
            rect->SetAnchorMin({Fraction(x, m_width), Fraction(m_height - centre - r.height / 2, m_height)});
            x += r.width;
            rect->SetAnchorMax({Fraction(x, m_width), Fraction(m_height - centre + r.height / 2, m_height)});
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
        }
        above += h;
    }
}

}  // namespace hollin::views
