/*
 * Checks the values that scripts write to gradients, circles and lines before they are stored.
 * Numbers past a limit are clamped to it, while NaN, infinities, enumeration numbers out of range
 * and over-long point lists throw std::invalid_argument. Each check runs before the assignment, so
 * a refused write leaves the component as it was.
 */
#include "engine/ui/ui_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace hollin::engine {

namespace {

/// A number that a float holds, else std::invalid_argument naming the property.
float Finite(const char* property, double v) {
    // Negated so that NaN, for which the comparison is false, is refused too. 1e39 also throws: it
    // is finite as a double but beyond a float's range.
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        throw std::invalid_argument(std::string(property) + ": " + std::to_string(v) +
                                    " is not a finite number");
    return static_cast<float>(v);
}

/// `v` as an enumeration value between first and last, else std::invalid_argument naming the property.
template <class E>
E InRange(const char* property, int v, E first, E last) {
    // Compared as int, before the cast; this is right only while the enumerators run without gaps
    // from first to last.
    if (v < static_cast<int>(first) || v > static_cast<int>(last))
        throw std::invalid_argument(std::string(property) + ": " + std::to_string(v) +
                                    " is not one of its values");
    return static_cast<E>(v);
}

}  // namespace

void ComponentFields<ui::Gradient>::SetDirection(C& g, int direction) {
    using D = ui::GradientDirection;
    g.direction = InRange("Gradient.direction", direction, D::Vertical, D::DiagonalUp);
}

void ComponentFields<ui::Gradient>::SetMode(C& g, int mode) {
    g.mode = InRange("Gradient.mode", mode, ui::GradientMode::Local, ui::GradientMode::Global);
}

void ComponentFields<ui::UICircle>::SetFillPercent(C& c, double percent) {
    // Finite comes first because std::clamp would let NaN through; 150 becomes 100, but infinity
    // throws.
    c.fillPercent = std::clamp(Finite("UICircle.fillPercent", percent), 0.0f, 100.0f);
}

void ComponentFields<ui::UICircle>::SetThickness(C& c, double pixels) {
    c.thickness = std::max(Finite("UICircle.thickness", pixels), 0.0f);
}

void ComponentFields<ui::UICircle>::SetSegments(C& c, int segments) {
    c.segments = std::clamp(segments, C::kMinSegments, C::kMaxSegments);
}

std::vector<Vector2> ComponentFields<ui::UILine>::Points(const C& l) {
    // A copy: changing the returned list leaves the line alone until it is written back with
    // SetPoints.
    return std::vector<Vector2>(l.points);
}

void ComponentFields<ui::UILine>::SetPoints(C& l, const std::vector<Vector2>& points) {
    if (points.size() > C::kMaxPoints)
        throw std::invalid_argument("UILine.points: at most " + std::to_string(C::kMaxPoints) +
                                    " points, not " + std::to_string(points.size()));
    l.points.assign(points.begin(), points.end());
}

void ComponentFields<ui::UILine>::SetLineThickness(C& l, double pixels) {
    l.lineThickness = std::clamp(Finite("UILine.lineThickness", pixels), 0.0f, C::kMaxThickness);
}

void ComponentFields<ui::UILine>::SetLineCap(C& l, int cap) {
    l.lineCap = InRange("UILine.lineCap", cap, ui::LineCap::Butt, ui::LineCap::Round);
}

void ComponentFields<ui::UILine>::SetLineJoin(C& l, int join) {
    l.lineJoin = InRange("UILine.lineJoin", join, ui::LineJoin::Bevel, ui::LineJoin::Round);
}

void ComponentFields<ui::UILine>::SetMiterLimit(C& l, double limit) {
    l.miterLimit = std::clamp(Finite("UILine.miterLimit", limit), 1.0f, C::kMaxMiterLimit);
}

}  // namespace hollin::engine
