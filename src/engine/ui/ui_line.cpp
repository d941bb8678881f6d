#include "engine/ui/ui_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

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

namespace {

/// A circle of radius `r` around `c`, with enough corners that its edge strays under a tenth of a pixel.
Polygon Disc(Vector2 c, float r) {
    const float step = std::acos(std::max(-1.0f, 1 - 0.1f / std::max(r, 0.1f)));
    const int n =
        std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / std::max(step, 1e-3f))), 8, 128);
    Polygon out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return out;
}

/// Adds the outside of a bend at `a`, from the segment along `d1` to the one along `d2` (both of
/// length > 0), `half` being half the line's width.
void AddJoin(std::vector<Polygon>& out, Vector2 a, Vector2 d1, Vector2 d2, float half, LineJoin join,
             float miter_limit) {
    const float cross = d1.x * d2.y - d1.y * d2.x;
    const float dot = d1.x * d2.x + d1.y * d2.y;
    if (join == LineJoin::Round) {
        if (cross != 0 || dot < 0) out.push_back(Disc(a, half));
        return;
    }
    if (cross == 0) return;  // straight on (a turn right back leaves nothing outside to fill)
    // The outer side is the right for a left turn, the left for a right turn.
    const float side = cross > 0 ? -1.0f : 1.0f;
    const Vector2 n1 = Vector2{-d1.y, d1.x} * (side / d1.Magnitude());
    const Vector2 n2 = Vector2{-d2.y, d2.x} * (side / d2.Magnitude());
    const Vector2 e1 = a + n1 * half, e2 = a + n2 * half;
    const float cosine = n1.x * n2.x + n1.y * n2.y;
    if (join == LineJoin::Miter && 1 + cosine > 0) {
        // The miter's reach from the bend, in half-widths, is sqrt(2 / (1 + cos)).
        const float reach = std::sqrt(2 / (1 + cosine));
        if (reach <= miter_limit) {
            out.push_back({a, e1, a + (n1 + n2) * (half / (1 + cosine)), e2});
            return;
        }
    }
    out.push_back({a, e1, e2});
}

/// Adds the cap at `p`, the end of a piece that runs along `d` (outwards: away from the piece).
void AddCap(std::vector<Polygon>& out, Vector2 p, Vector2 d, float half, LineCap cap) {
    if (cap == LineCap::Round) {
        out.push_back(Disc(p, half));
    } else if (cap == LineCap::Square) {
        const Vector2 along = d * (half / d.Magnitude());
        const Vector2 across{-along.y, along.x};
        out.push_back({p + across, p + across + along, p - across + along, p - across});
    }
}

}  // namespace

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
    const float limit = miterLimit >= 1 ? std::min(miterLimit, kMaxMiterLimit) : 1.0f;

    std::vector<Polygon> out;
    const size_t count = std::min(points.size(), kMaxPoints);
    const size_t step = lineList ? 2 : 1;
    // The piece being drawn: where it began and the direction it last ran in (a strip joins its
    // segments; a list makes every segment a piece of its own).
    bool open = false;
    Vector2 start, start_dir, last_end, last_dir;
    auto close_piece = [&] {
        if (!open) return;
        AddCap(out, start, start_dir * -1.0f, half, lineCap);
        AddCap(out, last_end, last_dir, half, lineCap);
        open = false;
    };
    for (size_t i = 0; i + 1 < count; i += step) {
        const Vector2 a = place(points[i]), b = place(points[i + 1]);
        Vector2 across;
        if (!Finite(a) || !Finite(b)) {
            close_piece();
            continue;
        }
        if (!HalfWidth(a, b, half, across)) continue;  // a repeated point keeps the strip joined
        out.push_back({a + across, b + across, b - across, a - across});
        const Vector2 dir = b - a;
        if (open) {
            AddJoin(out, a, last_dir, dir, half, lineJoin, limit);
        } else {
            open = true;
            start = a;
            start_dir = dir;
        }
        last_end = b;
        last_dir = dir;
        if (lineList) close_piece();
    }
    close_piece();
    return out;
}

}  // namespace hollin::engine::ui
