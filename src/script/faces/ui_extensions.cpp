/*
 * Publishes the gradient component and the drawn shapes to scripts, with the enumerations that go
 * with them. RegisterUiExtensionFaces opens a module, lets the two helpers fill it and closes it
 * again, so the caller's current module is unchanged afterwards.
 */
#include "script/faces/faces.h"

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "binding/field_properties.h"
#include "engine/ui/ui_fields.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using binding::FieldProperties;
using namespace engine::ui;

// Gradient derives from Component and not from Graphic, so it has none of the Graphic members in
// scripts.
void RegisterGradient(ClassRegistry& r) {
    using D = GradientDirection;
    Enumeration<D>(r, "GradientDirection",
                   {{"Vertical", D::Vertical},
                    {"Horizontal", D::Horizontal},
                    {"DiagonalDown", D::DiagonalDown},
                    {"DiagonalUp", D::DiagonalUp}});
    Enumeration<GradientMode>(r, "GradientMode",
                              {{"Local", GradientMode::Local}, {"Global", GradientMode::Global}});
    auto gradient = r.Class<Gradient>("Gradient").Base<engine::Component>();
    FieldProperties(gradient);
}

// UICircle and UILine build on UIPrimitive, which builds on Graphic, so both shapes offer the
// members of those bases and publish only their own fields here.
void RegisterShapes(ClassRegistry& r) {
    auto primitive = r.Class<UIPrimitive>("UIPrimitive").Base<Graphic>();
    FieldProperties(primitive);
    auto circle = r.Class<UICircle>("UICircle").Base<UIPrimitive>();
    FieldProperties(circle);
    Enumeration<LineCap>(r, "LineCap",
                         {{"Butt", LineCap::Butt}, {"Square", LineCap::Square}, {"Round", LineCap::Round}});
    Enumeration<LineJoin>(
        r, "LineJoin", {{"Bevel", LineJoin::Bevel}, {"Miter", LineJoin::Miter}, {"Round", LineJoin::Round}});
    auto line = r.Class<UILine>("UILine").Base<UIPrimitive>();
    FieldProperties(line);
}

}  // namespace

void RegisterUiExtensionFaces(ClassRegistry& registry) {
    registry.BeginModule("Extensions");
    RegisterGradient(registry);
    RegisterShapes(registry);
    registry.EndModule();
}

}  // namespace hollin::script
