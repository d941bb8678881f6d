#include "script/faces/faces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "engine/ui/gradient.h"
#include "engine/ui/ui_circle.h"
#include "engine/ui/ui_line.h"
#include "script/faces/member_properties.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using namespace engine::ui;

/// A number a setter accepts: one that a float holds, else a script error naming the property.
float Finite(const char* property, double v) {
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        binding::Raise(std::string(property) + ": " + std::to_string(v) + " is not a finite number");
    return static_cast<float>(v);
}

/// A setter for an enumeration member that refuses values outside first..last.
template <class T, class E>
auto EnumSetter(E T::*member, const char* property, E first, E last) {
    return [=](T& o, int v) {
        if (v < static_cast<int>(first) || v > static_cast<int>(last))
            binding::Raise(std::string(property) + ": " + std::to_string(v) + " is not one of its values");
        o.*member = static_cast<E>(v);
    };
}

void RegisterGradient(ClassRegistry& r) {
    using D = GradientDirection;
    Enumeration<D>(r, "GradientDirection",
                   {{"Vertical", D::Vertical},
                    {"Horizontal", D::Horizontal},
                    {"DiagonalDown", D::DiagonalDown},
                    {"DiagonalUp", D::DiagonalUp}});
    Enumeration<GradientMode>(r, "GradientMode",
                              {{"Local", GradientMode::Local}, {"Global", GradientMode::Global}});
    r.Class<Gradient>("Gradient")
        .Base<engine::Component>()
        .Property("vertex1", Get(&Gradient::vertex1), Set(&Gradient::vertex1))
        .Property("vertex2", Get(&Gradient::vertex2), Set(&Gradient::vertex2))
        .Property("direction", Get(&Gradient::direction),
                  EnumSetter(&Gradient::direction, "Gradient.direction", D::Vertical, D::DiagonalUp))
        .Property("mode", Get(&Gradient::mode),
                  EnumSetter(&Gradient::mode, "Gradient.mode", GradientMode::Local, GradientMode::Global))
        .Property("overwriteAllColor", Get(&Gradient::overwriteAllColor), Set(&Gradient::overwriteAllColor));
}

void RegisterShapes(ClassRegistry& r) {
    r.Class<UIPrimitive>("UIPrimitive")
        .Base<Graphic>()
        .Property(
            "sprite", [](const UIPrimitive& p) { return p.sprite.get(); },
            [](UIPrimitive& p, const engine::Ref<engine::Texture2D>& t) { p.sprite.Set(t); });
    r.Class<UICircle>("UICircle")
        .Base<UIPrimitive>()
        .Property("fillPercent", Get(&UICircle::fillPercent),
                  [](UICircle& c, double v) {
                      c.fillPercent = std::clamp(Finite("UICircle.fillPercent", v), 0.0f, 100.0f);
                  })
        .Property("fill", Get(&UICircle::fill), Set(&UICircle::fill))
        .Property(
            "thickness", Get(&UICircle::thickness),
            [](UICircle& c, double v) { c.thickness = std::max(Finite("UICircle.thickness", v), 0.0f); })
        .Property("segments", Get(&UICircle::segments), [](UICircle& c, int v) {
            c.segments = std::clamp(v, UICircle::kMinSegments, UICircle::kMaxSegments);
        });
    Enumeration<LineCap>(r, "LineCap",
                         {{"Butt", LineCap::Butt}, {"Square", LineCap::Square}, {"Round", LineCap::Round}});
    Enumeration<LineJoin>(
        r, "LineJoin", {{"Bevel", LineJoin::Bevel}, {"Miter", LineJoin::Miter}, {"Round", LineJoin::Round}});
    r.Class<UILine>("UILine")
        .Base<UIPrimitive>()
        .Property(
            "points", [](const UILine& l) { return std::vector<engine::Vector2>(l.points); },
            [](UILine& l, const std::vector<engine::Vector2>& points) {
                if (points.size() > UILine::kMaxPoints)
                    binding::Raise("UILine.points: at most " + std::to_string(UILine::kMaxPoints) +
                                   " points, not " + std::to_string(points.size()));
                l.points.assign(points.begin(), points.end());
            })
        .Property("lineThickness", Get(&UILine::lineThickness),
                  [](UILine& l, double v) {
                      l.lineThickness =
                          std::clamp(Finite("UILine.lineThickness", v), 0.0f, UILine::kMaxThickness);
                  })
        .Property("relativeSize", Get(&UILine::relativeSize), Set(&UILine::relativeSize))
        .Property("lineList", Get(&UILine::lineList), Set(&UILine::lineList))
        .Property("lineCap", Get(&UILine::lineCap),
                  EnumSetter(&UILine::lineCap, "UILine.lineCap", LineCap::Butt, LineCap::Round))
        .Property("lineJoin", Get(&UILine::lineJoin),
                  EnumSetter(&UILine::lineJoin, "UILine.lineJoin", LineJoin::Bevel, LineJoin::Round))
        .Property("miterLimit", Get(&UILine::miterLimit), [](UILine& l, double v) {
            l.miterLimit = std::clamp(Finite("UILine.miterLimit", v), 1.0f, UILine::kMaxMiterLimit);
        });
}

}  // namespace

void RegisterUiExtensionFaces(ClassRegistry& registry) {
    registry.BeginModule("Extensions");
    RegisterGradient(registry);
    RegisterShapes(registry);
    registry.EndModule();
}

}  // namespace hollin::script
