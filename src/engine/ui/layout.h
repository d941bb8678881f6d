#pragma once
// Automatic layout: layout elements, horizontal, vertical and grid layout groups, and the
// content-size and aspect-ratio fitters.
//
// Sizes: an object's min, preferred and flexible size on an axis come from its layout elements
// (text, images, layout groups, LayoutElement): of those with an opinion (>= 0), the highest
// layoutPriority wins, and among equals the largest value; min defaults to 0, preferred to the min
// (it is never below it), flexible to 0. A LayoutElement with ignoreLayout takes its object out of its
// parent's group.
//
// A horizontal or vertical group places its children in a row or column inside its padding, spacing
// apart: along the axis, each child gets its min size, grown towards its preferred size as far as the
// group's size allows, then a share of what is left in proportion to its flexible size; across, it
// fills the inner size between its min and (if flexible) the whole or (if not) its preferred size.
// Sizes are set only where the group controls them (childControlWidth/Height); otherwise a child
// keeps its size and is aligned in its cell. childForceExpand makes every child at least flexible 1.
// What is left over is distributed by childAlignment. Groups report the sizes their children need.
//
// A grid lays its children out in cells of cellSize, row by row (or column by column) from a start
// corner, with a flexible column count (as many as fit), a fixed column count or a fixed row count.
//
// Positions are set with anchors at the top-left corner of the group, so a group lays out the same
// whatever its own pivot. Main thread only.

#include <string>
#include <tuple>
#include <utility>

#include "engine/base/json_types.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text.h"

namespace hollin::engine::ui {

/// A padding. Templates write it as [left, right, top, bottom] (ToFieldJson); scripts as a table of
/// the record's fields.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;

    static constexpr auto kFieldRecord =
        std::make_tuple(std::pair{"left", &RectOffset::left}, std::pair{"right", &RectOffset::right},
                        std::pair{"top", &RectOffset::top}, std::pair{"bottom", &RectOffset::bottom});
};
Json ToFieldJson(const RectOffset& r);
void FromFieldJson(RectOffset& r, const Json& j);

class LayoutElement : public Component, public ILayoutElement {
  public:
    std::string TypeName() const override { return "LayoutElement"; }
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int layoutPriorityValue = 1;

    float minWidth() const override { return minWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return layoutPriorityValue; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return total_min_[0]; }
    float preferredWidth() const override { return total_preferred_[0]; }
    float flexibleWidth() const override { return total_flexible_[0]; }
    float minHeight() const override { return total_min_[1]; }
    float preferredHeight() const override { return total_preferred_[1]; }
    float flexibleHeight() const override { return total_flexible_[1]; }

  protected:
    /// The children that take part: active, with a rectangle, not ignoring layout.
    std::vector<RectTransform*> Children() const;
    RectTransform* Self() const;
    void SetInputForAxis(float min, float preferred, float flexible, int axis);
    /// Where a block of `required` size (padding excluded) starts along the axis, by alignment.
    float StartOffset(int axis, float required) const;
    float AlignmentOnAxis(int axis) const;
    /// Places a child with anchors at the top-left corner; a negative size keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

    float total_min_[2] = {0, 0}, total_preferred_[2] = {0, 0}, total_flexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

  protected:
    virtual bool IsVertical() const = 0;

  private:
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }

  protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    std::string TypeName() const override { return "VerticalLayoutGroup"; }

  protected:
    bool IsVertical() const override { return true; }
};

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
  public:
    std::string TypeName() const override { return "GridLayoutGroup"; }
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

  private:
    void SetCells(int axis);
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component, public ILayoutController {
  public:
    std::string TypeName() const override { return "ContentSizeFitter"; }
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }

  private:
    void Fit(int axis);
};

enum class AspectMode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
};

class AspectRatioFitter : public Component, public ILayoutController {
  public:
    std::string TypeName() const override { return "AspectRatioFitter"; }
    AspectMode aspectMode = AspectMode::None;
    /// Width over height; kept within 0.001..1000.
    float aspectRatio = 1;

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override { Fit(); }
    bool ControlsSelf() const override { return true; }

  private:
    void Fit();
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
}  // namespace LayoutUtility

}  // namespace hollin::engine::ui
