#include "views/vantor_rich_text.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "assets/resource_manager.h"
#include "core/app_facade.h"
#include "core/manager_name.h"
#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/scene/scene_document.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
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

    if (MaxElement > 0 && element_list_.size() > static_cast<size_t>(MaxElement)) {
        const auto drop = static_cast<std::ptrdiff_t>(element_list_.size() - static_cast<size_t>(MaxElement));
        for (auto it = element_list_.begin(); it != element_list_.begin() + drop; ++it) DestroyElement(*it);
        element_list_.erase(element_list_.begin(), element_list_.begin() + drop);
    }

    for (RichElementData& e : element_list_) {
        if (e.type == RichType::Rect) {
            if (e.rect) {
                e.rect->SetAnchorMin({0, 1});
                e.rect->SetAnchorMax({0, 1});
                e.rect->SetSizeDelta(e.original_size);
            }
            DrawRect(e.rect);
            result.push_back(std::move(e));
        } else {
            BreakText(e, result);
        }
    }
    if (cur_line_height_ > 0) ChangeLine();
    element_list_ = std::move(result);
    AdjustPos();
}

void VantorRichText::BreakText(const RichElementData& element, std::vector<RichElementData>& out) {
    const std::string_view s = element.content;
    if (s.empty()) return;
    eui::FontFamily& family = MeasuringFamily();
    const int size = GlyphSize(element.font_size);
    const float height = static_cast<float>(size) + _edge;
    auto emit = [&](size_t start, size_t end, float width) {
        Ref<RectTransform> piece = GenTextRect(element, width, height, start, end - start);
        if (!piece) return;
        DrawRect(piece);
        out.push_back(RichElementData::FromRect(std::move(piece)));
    };

    size_t start = 0;  // byte offset of the piece being collected
    float run = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t at = i;
        const float adv = static_cast<float>(family.Lookup(eui::NextCodePoint(s, i), size).advance);
        run += adv;
        if (mVertical && m_width < next_put_pos_.x + run) {
            if (at > start) {
                emit(start, at, run - adv);
                ChangeLine();
            }
            run = adv;
            start = at;
        }
        if (i >= s.size()) emit(start, s.size(), run);
    }
}

Ref<RectTransform> VantorRichText::GenTextRect(const RichElementData& element, float width, float height,
                                               size_t start, size_t length) {
    if (length == 0) return {};
    const SceneObject& tmpl = *Shared().object;
    Ref<SceneObject> piece = engine::Instantiate(tmpl);
    Ref<eui::Text> text = TextOf(*piece);
    text->fontSize = element.font_size;
    text->color = element.color;
    text->text = element.content.substr(start, length);
    const float preferred = text->preferredWidth();
    RectTransform& rect = *piece->rectTransform();
    rect.SetSizeDelta({width, height});

    if (element.with_line) {
        Ref<SceneObject> line = engine::Instantiate(tmpl);
        line->SetName("underline");
        Ref<eui::Text> underline = TextOf(*line);
        underline->alignment = eui::TextAnchor::MiddleCenter;
        underline->color = element.color;
        underline->fontSize = element.font_size;
        underline->text.assign(1, '_');  // (assigning a literal trips a false -Wrestrict in GCC 12)
        const float unit = underline->preferredWidth();
        const int count = unit > 0 ? static_cast<int>(preferred / unit) : 0;
        underline->text = std::string(static_cast<size_t>(std::max(count, 0)), '_');
        RectTransform& lr = *line->rectTransform();
        lr.SetParent(&rect, false);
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
    children_.push_back(cur_line_children_);
    cur_line_children_.clear();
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
