/*
 * Measures and places rectangles along one axis at a time, 0 for width and 1 for height.
 * LayoutUtility reads minimum, preferred and flexible sizes from an object's components; the
 * groups add these up for their children, store the totals, and later share out their real size
 * among the same children. The totals of an axis must be calculated before its children are set,
 * because placing reads them. Widths come before heights in a grid, whose rows can depend on the
 * width it was given. The two fitters resize their own rectangle instead, from its layout sizes or
 * from an aspect ratio.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/ui/axis.h"
#include "engine/ui/component_cast.h"

namespace hollin::engine::ui {

namespace {
float Size(const RectTransform& r, int axis) {
    const Rect rect = r.rect();
    return axis == 0 ? rect.width : rect.height;
}

/// The winning value of a layout property over the object's layout elements (-1 when none has one).
template <class F>
float Property(const RectTransform& rect, float fallback, F&& get) {
    const SceneObject* o = rect.gameObject();
    if (!o) return fallback;
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (const auto& c : o->Components()) {
        const auto* e = UiCast<const ILayoutElement>(c.get());
        if (!e || !c->enabled()) continue;
        // An element that ignores layout gives no sizes of its own, but the object's other
        // elements still count.
        if (const auto* le = UiCast<const LayoutElement>(c.get()); le && le->ignoreLayout) continue;
        const float v = get(*e);
        // A negative value means the element has no opinion, so it does not block one of lower
        // priority.
        if (v < 0) continue;
        const int p = e->layoutPriority();
        // A higher priority wins even with a smaller value, and equal priorities take the larger.
        // Values 100 and 120 at priority 0 with 50 at priority 1 give 50.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

Json ToFieldJson(const RectOffset& r) {
    return Json::array({r.left, r.right, r.top, r.bottom});
}

void FromFieldJson(RectOffset& r, const Json& j) {
    if (!j.is_array() || j.size() != 4)
        throw FieldError("a padding is [left, right, top, bottom], not " + j.dump());
    // All four conversions run before the assignment, so a throw from one leaves `r` unchanged.
    r = {LoadInteger<int>(j[0]), LoadInteger<int>(j[1]), LoadInteger<int>(j[2]), LoadInteger<int>(j[3])};
}

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis) {
    return Property(rect, 0,
                    [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); });
}
float GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref = Property(rect, 0, [axis](const ILayoutElement& e) {
        return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    });
    // Preferred is raised to the minimum where needed: a minimum of 80 with a preferred 50 gives
    // 80. The interpolation in SetChildrenAlongAxis relies on this order.
    return std::max(GetMinSize(rect, axis), pref);
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, 0, [axis](const ILayoutElement& e) {
        return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    });
}
}  // namespace LayoutUtility

// ---- LayoutGroup ----

RectTransform* LayoutGroup::Self() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

// Collects the children to lay out, in hierarchy order. Both the measuring and the placing steps
// call it, so they agree on the set as long as nothing changes in between.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const RectTransform* self = Self();
    if (!self) return out;
    for (int i = 0; i < self->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (!child || !child->gameObject()->activeSelf()) continue;
        // One enabled element with `ignoreLayout` is enough to take the whole child out of the
        // group.
        bool ignored = false;
        for (const auto& c : child->gameObject()->Components())
            if (const auto* le = UiCast<const LayoutElement>(c.get()))
                ignored = ignored || (le->enabled() && le->ignoreLayout);
        if (!ignored) out.push_back(child);
    }
    return out;
}

void LayoutGroup::SetInputForAxis(float min, float preferred, float flexible, int axis) {
    total_min_[axis] = min;
    total_preferred_[axis] = preferred;
    total_flexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The alignment's number is read as a cell of a 3x3 table, row by row. Value 5 gives 5 % 3 =
    // 2, so 1.0 across, and 5 / 3 = 1 in whole numbers, so 0.5 down.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Gives where content begins, measured from the left or top edge. A width of 300 with padding 10
// on both sides and content of 180 leaves 100 over; centred, the content starts at 10 + 50 = 60.
// With too little room the surplus is negative, and centred content sticks out on both sides.
float LayoutGroup::StartOffset(int axis, float required_without_padding) const {
    const float required =
        required_without_padding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = Self() ? Size(*Self(), axis) : 0;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// `pos` runs from the parent's left or top edge to the child's near edge. A negative `size` keeps
// the child's present one.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (size < 0) size = At(child.sizeDelta(), axis);
    // With both anchors on the parent's top-left corner, the size delta is the size itself and the
    // anchored position is measured from that corner.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 sd = child.sizeDelta();
    At(sd, axis) = size;
    child.SetSizeDelta(sd);
    Vector2 ap = child.anchoredPosition();
    // The anchored position belongs to the pivot, and y points up while `pos` runs down. Position
    // 20, size 100 and a pivot of 0.5 give 70 on x and -70 on y.
    At(ap, axis) = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1 - child.pivot().y);
    child.SetAnchoredPosition(ap);
}

// ---- Horizontal and vertical groups ----

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so squeezing cannot touch it.
    if (!control) {
        min = At(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives a weight of at least 1. For an uncontrolled child this widens its
    // cell, not the child.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // True when `axis` runs across the direction of stacking, as the width does in a vertical
    // group. Across, the largest child decides; along, the children add up.
    const bool across = IsVertical() != (axis == 1);
    float total_min = pad, total_pref = pad, total_flex = 0;
    const auto children = Children();
    for (RectTransform* child : children) {
        float mn, pref, flex;
        ChildSizes(*child, axis, mn, pref, flex);
        if (across) {
            total_min = std::max(mn + pad, total_min);
            total_pref = std::max(pref + pad, total_pref);
            total_flex = std::max(flex, total_flex);
        } else {
            total_min += mn + spacing;
            total_pref += pref + spacing;
            total_flex += flex;
        }
    }
    // The loop adds a gap after each child, one too many. Three children of 50 with spacing 10 and
    // padding 20 give 20 + 180 - 10 = 190. An empty group has no gap to take off.
    if (!across && !children.empty()) {
        total_min -= spacing;
        total_pref -= spacing;
    }
    SetInputForAxis(total_min, std::max(total_min, total_pref), total_flex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* self = Self();
    if (!self) return;
    const float size = Size(*self, axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool across = IsVertical() != (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = Children();
    // Reversing here changes positions only; the stored totals do not depend on order.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (across) {
        const float inner = size - pad;
        for (RectTransform* child : children) {
            float mn, pref, flex;
            ChildSizes(*child, axis, mn, pref, flex);
            // With size 200, padding 20, minimum 30 and preferred 100, a child without flexible
            // weight gets 100 and one with weight gets the inner 180.
            const float required = std::clamp(inner, mn, flex > 0 ? size : pref);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside the cell reserved for it.
                const float in_cell = (required - At(child->sizeDelta(), axis)) * AlignmentOnAxis(axis);
                SetChildAlongAxis(*child, axis, start + in_cell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexible_multiplier = 0;
    const float surplus = size - total_preferred_[axis];
    if (surplus > 0) {
        // Room beyond the preferred total goes to the children by weight, or, with no weights,
        // shifts the whole row by the alignment. The padding is taken off there because
        // StartOffset adds it again. With 100 to spare and a total weight of 2, weight 1 earns 50.
        if (total_flexible_[axis] == 0)
            pos = StartOffset(axis, total_preferred_[axis] - pad);
        else
            flexible_multiplier = surplus / total_flexible_[axis];
    }
    // Says how far each child gets from minimum to preferred. Totals of 100 and 200 in a size of
    // 150 give 0.5, so a child of 40 to 80 becomes 60. Equal totals would divide by zero; 0 is
    // right then, as each child's two sizes are equal too. Below the minimum total the children
    // stay at their minimum and overflow.
    float min_max_lerp = 0;
    if (total_min_[axis] != total_preferred_[axis])
        min_max_lerp =
            std::clamp((size - total_min_[axis]) / (total_preferred_[axis] - total_min_[axis]), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float mn, pref, flex;
        ChildSizes(*child, axis, mn, pref, flex);
        float child_size = mn + (pref - mn) * min_max_lerp;
        child_size += flex * flexible_multiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, child_size);
        } else {
            const float in_cell = (child_size - At(child->sizeDelta(), axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*child, axis, pos + in_cell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children keep the
        // spacing that was measured.
        pos += child_size + spacing;
    }
}

// ---- Grid ----

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int n = static_cast<int>(Children().size());
    int min_columns, preferred_columns;
    if (constraint == GridConstraint::FixedColumnCount) {
        min_columns = preferred_columns = std::clamp(constraintCount, 1, 1 << 20);
    } else if (constraint == GridConstraint::FixedRowCount) {
        const int rows = std::clamp(constraintCount, 1, 1 << 20);
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        min_columns = preferred_columns = (n + rows - 1) / rows;
    } else {
        // A free grid can shrink to one column and prefers a near square: 10 children ask for 4.
        min_columns = 1;
        preferred_columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    const float pad = static_cast<float>(padding.horizontal());
    // Each column brings a gap and the last gap is taken off: three cells of 100 with spacing 10
    // and padding 20 need 20 + 330 - 10 = 340. The -1 follows the rule in Property that a negative
    // value is no value.
    SetInputForAxis(pad + (cellSize.x + spacing.x) * min_columns - spacing.x,
                    pad + (cellSize.x + spacing.x) * preferred_columns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(Children().size());
    int min_rows;
    if (constraint == GridConstraint::FixedColumnCount) {
        const int cols = std::clamp(constraintCount, 1, 1 << 20);
        min_rows = (n + cols - 1) / cols;
    } else if (constraint == GridConstraint::FixedRowCount) {
        min_rows = std::clamp(constraintCount, 1, 1 << 20);
    } else {
        // Reads the width as it stands now, so the horizontal pass must have been applied first or
        // the row count belongs to an old width.
        const float width = Self() ? Self()->rect().width : 0;
        const float per = cellSize.x + spacing.x;
        // Adding one gap to the space makes up for the last column having none: (340 - 20 + 10) /
        // 110 = 3. The small extra keeps an exact fit from dropping to 2 through float rounding.
        const double fit =
            per > 0 ? std::floor((width - padding.horizontal() + spacing.x + 0.001f) / per) : n;
        // The inner max keeps the clamp's bounds in order when the grid has no children.
        const int cols = static_cast<int>(std::clamp(fit, 1.0, std::max(1.0, static_cast<double>(n))));
        min_rows = (n + cols - 1) / cols;
    }
    const float space =
        static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * min_rows - spacing.y;
    SetInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCells(int axis) {
    const auto children = Children();
    if (axis == 0) {
        // Widths first: every cell is cellSize; positions follow with the heights.
        for (RectTransform* c : children) {
            c->SetAnchorMin({0, 1});
            c->SetAnchorMax({0, 1});
            c->SetSizeDelta(cellSize);
        }
        return;
    }
    RectTransform* self = Self();
    // With no children the clamps to `n` below would have an upper bound under their lower one.
    if (!self || children.empty()) return;
    const int n = static_cast<int>(children.size());
    const float width = self->rect().width, height = self->rect().height;
    int cells_x = 1, cells_y = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cells_x = std::clamp(constraintCount, 1, 1 << 20);
        cells_y = (n + cells_x - 1) / cells_x;
    } else if (constraint == GridConstraint::FixedRowCount) {
        cells_y = std::clamp(constraintCount, 1, 1 << 20);
        cells_x = (n + cells_y - 1) / cells_y;
    } else {
        // As many cells as fit, at least one and never more than there are children.
        auto fit = [n](float space, float pad, float cell, float gap) {
            // Cells that take up no room would divide by zero or less, so all of them count as
            // fitting.
            if (cell + gap <= 0) return n;
            const double k = std::floor((space - pad + gap + 0.001f) / (cell + gap));
            return static_cast<int>(std::clamp(k, 1.0, static_cast<double>(n)));
        };
        cells_x = fit(width, static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cells_y = fit(height, static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    const int corner = static_cast<int>(startCorner);
    // Odd corner values start from the right, values from 2 up start from the bottom.
    const int corner_x = corner % 2, corner_y = corner / 2;
    int per_main, actual_x, actual_y;
    // `per_main` is how many cells are filled before the next line starts. The actual counts cover
    // just the cells in use, so the alignment moves the visible block and not the empty capacity.
    // Five children in a 4 by 3 grid, row by row, occupy 4 by 2.
    if (startAxis == GridAxis::Horizontal) {
        per_main = cells_x;
        actual_x = std::clamp(cells_x, 1, n);
        actual_y = std::clamp(cells_y, 1, (n + per_main - 1) / per_main);
    } else {
        per_main = cells_y;
        actual_y = std::clamp(cells_y, 1, n);
        actual_x = std::clamp(cells_x, 1, (n + per_main - 1) / per_main);
    }
    const Vector2 required{actual_x * cellSize.x + (actual_x - 1) * spacing.x,
                           actual_y * cellSize.y + (actual_y - 1) * spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == GridAxis::Horizontal) {
            px = i % per_main;
            py = i / per_main;
        } else {
            px = i / per_main;
            py = i % per_main;
        }
        // Mirrored within the occupied cells, so with 4 columns in use the first child lands in
        // column 3.
        if (corner_x == 1) px = actual_x - 1 - px;
        if (corner_y == 1) py = actual_y - 1 - py;
        RectTransform& c = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---- Fitters ----

void ContentSizeFitter::Fit(int axis) {
    RectTransform* self = gameObject() ? gameObject()->rectTransform() : nullptr;
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!self || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*self, axis)
                                                : LayoutUtility::GetPreferredSize(*self, axis);
    // What the anchors span stays; the size delta makes up the rest.
    Vector2 sd = self->sizeDelta();
    // A size is the anchors' span plus the size delta. A width of 300 with a delta of -20 spans
    // 320, so a wanted 200 needs a delta of -120.
    const float from_anchors = Size(*self, axis) - At(sd, axis);
    At(sd, axis) = size - from_anchors;
    self->SetSizeDelta(sd);
}

void AspectRatioFitter::Fit() {
    RectTransform* self = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!self || aspectMode == AspectMode::None) return;
    // The bounds keep the divisions by `ratio` away from zero and negative values.
    const float ratio = std::clamp(aspectRatio, 0.001f, 1000.0f);
    const Rect r = self->rect();
    // Changes one axis through the size delta, as ContentSizeFitter does, so the anchors stay
    // where they are.
    auto set_size = [&](int axis, float size) {
        Vector2 sd = self->sizeDelta();
        At(sd, axis) = size - (Size(*self, axis) - At(sd, axis));
        self->SetSizeDelta(sd);
    };
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            set_size(1, r.width / ratio);
            break;
        case AspectMode::HeightControlsWidth:
            set_size(0, r.height * ratio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            auto* parent = dynamic_cast<RectTransform*>(self->parent());
            if (!parent) return;
            const Rect pr = parent->rect();
            // Starts from the parent's full width and switches to its full height if that suits
            // the mode. In a 400x300 parent with ratio 2 the first try is 400x200: fitting keeps
            // it, while enveloping needs the height covered and takes 600x300.
            Vector2 size{pr.width, pr.width / ratio};
            const bool too_tall = size.y > pr.height;
            if ((aspectMode == AspectMode::FitInParent) == too_tall) size = {pr.height * ratio, pr.height};
            // Stretched over the parent's centre; the size delta makes up the difference.
            self->SetAnchorMin({0, 0});
            self->SetAnchorMax({1, 1});
            self->SetAnchoredPosition({0, 0});
            // The anchors now span the parent, so the delta is the plain difference: 0 and -100
            // for the fitted 400x200.
            self->SetSizeDelta({size.x - pr.width, size.y - pr.height});
            break;
        }
        case AspectMode::None:
            break;
    }
}

}  // namespace hollin::engine::ui
