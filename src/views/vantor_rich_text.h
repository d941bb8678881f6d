#pragma once
// VantorRichText: lays out a sequence of text runs and UI rectangles (icons) into lines inside one
// container rectangle.
//
// Scripts append elements (AddText, AddRect) and ask for a layout pass (DrawOrRefresh). A pass shapes
// each new text run with the same shaper that draws text (engine/ui/text_shaper.h), so a piece's
// measured width is what its text draws at, and breaks the whole sequence into lines by the Unicode
// line-breaking rules (engine/ui/line_breaks.h) over the text of all its elements at once: an icon
// breaks as an ideograph does, a piece laid out before by its text, so a line never starts with
// closing punctuation or ends with opening punctuation even where they meet at an element's edge.
// Lines fill greedily up to the wrapping width (exceeding it strictly wraps); a word longer than a
// line is broken between its clusters, a line feed ends a line, and spaces at a wrap take no room
// (they are left out of the pieces). Each run's part on a line becomes one text object copied from a
// shared template, with an underline child and a click button when its run asks for them. Finally
// every element is expressed as anchors (fractions of the container) centred vertically on its line,
// so the result scales with the container. Laid-out text is replaced by its pieces: a later pass
// re-places them whole.
//
// A rectangle wider than the line goes alone on the next line (an empty line of height 0 is recorded
// when it starts the sequence). MaxElement caps the sequence at the start of each pass by destroying
// its oldest elements. The component owns the scene objects of all its elements, and the click
// function of a run until the run is laid out; after that the pieces' buttons hold it, so it is let go
// when the last piece is destroyed. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "binding/function_ref.h"
#include "engine/bundles/asset_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/font.h"
#include "views/rich_element_data.h"

namespace hollin::views {

class VantorRichText : public engine::Component {
  public:
    /// The path of the shared text template that Init loads.
    static constexpr const char* kTextTemplatePath = "common/text_for_rich";
    /// Added to a piece's font size to give its height.
    static constexpr float _edge = 8;

    std::string TypeName() const override { return "VantorRichText"; }

    /// Asks the resource manager for the shared text template; it takes effect when it arrives.
    /// Throws std::runtime_error when no resource manager is registered.
    static void Init();
    /// The arrival of the template: the first loaded object, when it is a scene object with a text
    /// component, becomes the shared template, and that component's font the measuring font; any other
    /// leaves none (one without a text component is logged as an error).
    static void SetTextTemplate(const engine::Ref<engine::SceneObject>& tmpl);
    static const engine::Ref<engine::SceneObject>& TextTemplate();
    /// A parentless object with a rectangle of (width, 0) and this component, wrapping at `width`.
    static engine::Ref<VantorRichText> Create(float width);

    void AddText(std::string text, engine::Color color, int size, bool with_line = false,
                 binding::FunctionRef func = {});
    void AddText(std::string text, int size) { AddText(std::move(text), {1, 1, 1, 1}, size); }
    /// Logs "rect上的RectTransform 为空" and appends nothing for an object without a rectangle.
    /// Throws std::invalid_argument for an absent object.
    void AddRect(engine::SceneObject* obj);
    /// Throws std::invalid_argument for an absent rectangle.
    void AddRect(engine::RectTransform* rect);
    /// A layout pass. Throws std::logic_error when the sequence holds text and no template has arrived.
    void DrawOrRefresh();
    /// Destroys every element and forgets the lines; sizes and max_width stay until the next pass.
    void Clear();
    float GetMaxWidth() const { return max_width; }

    // Fields scripts read and write.
    engine::Ref<engine::RectTransform> Rect;
    float m_width = 0;
    bool mVertical = true;
    int MaxElement = 0;
    float m_height = 0;
    float max_width = 0;

    // What the last pass produced (read by tests and tools).
    const std::vector<RichElementData>& elements() const { return element_list_; }
    const std::vector<float>& lineHeights() const { return line_heights_; }
    const std::vector<std::vector<engine::Ref<engine::RectTransform>>>& lines() const { return children_; }

  protected:
    /// The container and its width (or height) from the own rectangle when none was given.
    void Start() override;
    /// Releases the function handles of the runs not yet laid out.
    void OnDestroyed() override;

  private:
    /// Breaks the sequence into lines and places its elements and pieces, in order.
    void LayOut(std::vector<RichElementData>& out);
    /// A text object for `length` bytes of the run from `start`, sized (width, height); none for an
    /// empty length.
    engine::Ref<engine::RectTransform> GenTextRect(const RichElementData& element, float width, float height,
                                                   size_t start, size_t length);
    void DrawRect(const engine::Ref<engine::RectTransform>& rect);
    void ChangeLine();
    void AdjustPos();
    /// Detaches an element's rectangle at once, lets its function go and destroys its object.
    static void DestroyElement(RichElementData& element);

    std::vector<RichElementData> element_list_;
    float cur_line_height_ = 0;
    std::vector<float> line_heights_;
    std::vector<std::vector<engine::Ref<engine::RectTransform>>> children_;
    std::vector<engine::Ref<engine::RectTransform>> cur_line_children_;
    engine::Vector3 next_put_pos_;
    /// The width of one underscore by font size, during a pass.
    std::map<int, float> underscore_widths_;
};

}  // namespace hollin::views
