#include "engine/ui/ui_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/scene/component_types.h"

namespace hollin::engine::ui {

namespace {
bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// A coordinate from a document: a number that a float holds.
float Coordinate(const Json& j) {
    if (!j.is_number()) throw FieldError("a point's coordinate is a number, not " + j.dump());
    const double d = j.get<double>();
    if (!(std::abs(d) <= std::numeric_limits<float>::max()))
        throw FieldError("the coordinate " + j.dump() + " is out of range");
    return static_cast<float>(d);
}

/// Half the line's width across the segment from a to b, or false for a segment of no length.
bool HalfWidth(Vector2 a, Vector2 b, float half, Vector2& across) {
    const Vector2 d = b - a;
    const float length = d.Magnitude();
    if (!(length > 0) || !std::isfinite(length)) return false;
    across = Vector2{-d.y, d.x} * (half / length);
    return true;
}
}  // namespace

Json ToFieldJson(const PointList& points) {
    Json a = Json::array();
    for (Vector2 p : points) a.push_back(Json::array({p.x, p.y}));
    return a;
}

void FromFieldJson(PointList& points, const Json& j) {
    if (!j.is_array()) throw FieldError("points are a list of [x, y], not " + j.dump());
    if (j.size() > UILine::kMaxPoints)
        throw FieldError("a line has at most " + std::to_string(UILine::kMaxPoints) + " points, not " +
                         std::to_string(j.size()));
    PointList out;
    out.reserve(j.size());
    for (const Json& p : j) {
        if (!p.is_array() || p.size() != 2) throw FieldError("a point is [x, y], not " + p.dump());
        out.push_back({Coordinate(p[0]), Coordinate(p[1])});
    }
    points = std::move(out);
}

std::vector<Polygon> UILine::Polygons(Rect rect) const {
    const float half = (lineThickness > 0 ? std::min(lineThickness, kMaxThickness) : 0) / 2;
    if (!(half > 0)) return {};
    Vector2 origin{rect.x, rect.y}, scale{rect.width, rect.height};
    if (!relativeSize) {
        const RectTransform* r = rectTransform();
        const Vector2 pivot = r ? r->pivot() : Vector2{0.5f, 0.5f};
        origin = origin + Scale(pivot, scale);
        scale = {1, 1};
    }
    auto place = [&](Vector2 p) { return origin + Scale(p, scale); };

    std::vector<Polygon> out;
    const size_t count = std::min(points.size(), kMaxPoints);
    const size_t step = lineList ? 2 : 1;
    bool joined = false;  // the last segment drawn ends where the next one starts
    Vector2 last_across;
    for (size_t i = 0; i + 1 < count; i += step) {
        const Vector2 a = place(points[i]), b = place(points[i + 1]);
        Vector2 across;
        if (!Finite(a) || !Finite(b)) {
            joined = false;
            continue;
        }
        if (!HalfWidth(a, b, half, across)) continue;  // a repeated point keeps the strip joined
        out.push_back({a + across, b + across, b - across, a - across});
        // The bevel on the outer side of a bend; the one on the inner side lies inside the segments.
        if (joined) {
            out.push_back({a, a + last_across, a + across});
            out.push_back({a, a - last_across, a - across});
        }
        joined = !lineList;
        last_across = across;
    }
    return out;
}

}  // namespace hollin::engine::ui
