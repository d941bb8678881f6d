#pragma once
// A line through points inside a graphic's rectangle: a strip through them all (with bevelled
// joins), or with lineList separate segments between pairs (a last odd point is unused).
//
// Points are pixels from the rectangle's pivot, or with relativeSize fractions of the rectangle from
// its bottom-left corner (1, 1 is its top-right). Segments that touch a point that is not finite are
// left out, so a strip breaks there; zero-length segments draw nothing. At most kMaxPoints points
// count: templates and scripts cannot hand over more. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/json_types.h"
#include "engine/ui/ui_primitive.h"

namespace hollin::engine::ui {

/// The points of a line. In templates a list of [x, y] pairs, at most UILine::kMaxPoints of them.
class PointList : public std::vector<Vector2> {
  public:
    using std::vector<Vector2>::vector;
};
Json ToFieldJson(const PointList& points);
void FromFieldJson(PointList& points, const Json& j);

class UILine : public UIPrimitive {
  public:
    static constexpr std::size_t kMaxPoints = 65536;
    static constexpr float kMaxThickness = 16384;

    std::string TypeName() const override { return "UILine"; }

    PointList points;
    /// In pixels; drawn clamped to 0..kMaxThickness.
    float lineThickness = 2;
    bool relativeSize = false;
    bool lineList = false;

    std::vector<Polygon> Polygons(Rect rect) const override;
};

}  // namespace hollin::engine::ui
