#pragma once
// A line through points inside a graphic's rectangle: a strip through them all, or with lineList
// separate segments between pairs (a last odd point is unused).
//
// Where a strip bends, lineJoin shapes the outside of the bend: Bevel cuts it straight, Miter runs the
// edges on to their meeting point (bevelled instead when that point lies further than miterLimit
// half-widths from the bend), Round rounds it. The free ends of a strip and of each listed segment
// take lineCap: Butt ends at the point, Square runs on half the thickness, Round ends in a half circle.
// Overlapping pieces fill as one (the painter fills their union). A cap or join outside its
// enumeration (a template may hold any number) draws as Butt or Bevel.
//
// Points are pixels from the rectangle's pivot, or with relativeSize fractions of the rectangle from
// its bottom-left corner (1, 1 is its top-right). Segments that touch a point that is not finite are
// left out, so a strip breaks there (its parts take caps); zero-length segments draw nothing. At most
// kMaxPoints points count: templates and scripts cannot hand over more. Main thread only.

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

enum class LineCap { Butt = 0, Square = 1, Round = 2 };
enum class LineJoin { Bevel = 0, Miter = 1, Round = 2 };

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
    LineCap lineCap = LineCap::Butt;
    LineJoin lineJoin = LineJoin::Bevel;
    /// How far a miter may reach, in half-widths of the line; drawn clamped to 1..kMaxMiterLimit.
    float miterLimit = 4;
    static constexpr float kMaxMiterLimit = 100;

    std::vector<Polygon> Polygons(Rect rect) const override;
};

}  // namespace hollin::engine::ui
