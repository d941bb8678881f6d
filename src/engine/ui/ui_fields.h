/*
 * Specialises ComponentFields for the UI components, each with a constexpr tuple that ties field
 * names to member pointers and, where needed, to rules for scripts. A plain entry gives the member
 * alone; ScriptSetter and ScriptGetter route script access through a function, while NotForScripts
 * and ReadOnlyForScripts narrow it. A specialisation that builds on another names that component
 * in Base and lists only its own fields, so a shared field is declared once. The setters for
 * gradients, circles and lines are static functions defined in ui_fields.cpp; the other setters
 * are members of the components themselves.
 */
#pragma once
// The field lists of the UI toolkit's components (see scene/field_list.h): each field once, for the
// type registry (ui_types.cpp) and the script faces alike, with the writes that scripts make through
// a setter. Main thread only.

#include <string>
#include <tuple>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/field_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_circle.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_primitive.h"

namespace hollin::engine {

// ---- Canvases ----

template <>
struct ComponentFields<ui::Canvas> {
    using C = ui::Canvas;
    // The tuple holds pointers to members, not values, so it needs no canvas to exist; whoever
    // walks the list supplies the object. Only sortingOrder names a setter, so a script's write to
    // it goes through Canvas::SetSortingOrder.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("renderMode", &C::renderMode),
                          DeclareField("overrideSorting", &C::overrideSorting),
                          DeclareField("sortingLayerName", &C::sortingLayerName),
                          DeclareField("sortingOrder", &C::sortingOrder).ScriptSetter(&C::SetSortingOrder)};
    }
};

template <>
struct ComponentFields<ui::GraphicRaycaster> {
    // The one field stays in the list for the type registry even though scripts are kept from it;
    // the string gives the reason.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("ignoreReversedGraphics", &ui::GraphicRaycaster::ignoreReversedGraphics)
                .NotForScripts("how a canvas is hit is fixed in its template")};
    }
};

template <>
struct ComponentFields<ui::CanvasGroup> {
    using C = ui::CanvasGroup;
    // The four fields are declared by their members alone, so no setter of this list runs when one
    // is written.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("alpha", &C::alpha), DeclareField("interactable", &C::interactable),
                          DeclareField("blocksRaycasts", &C::blocksRaycasts),
                          DeclareField("ignoreParentGroups", &C::ignoreParentGroups)};
    }
};

// ---- Graphics ----

template <>
struct ComponentFields<ui::Graphic> {
    // Image, RawImage, Text and UIPrimitive name Graphic as their Base, and UICircle and UILine
    // reach it through UIPrimitive. A field added here therefore belongs to them as well and must
    // not be repeated in their lists.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("color", &ui::Graphic::color),
                          DeclareField("raycastTarget", &ui::Graphic::raycastTarget)};
    }
};

template <>
struct ComponentFields<ui::Image> {
    using Base = ui::Graphic;
    using C = ui::Image;
    // Scripts may change the sprite itself but not sliceBorder, the one entry here that is kept
    // from them.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("sprite", &C::sprite),
                          DeclareField("type", &C::type),
                          DeclareField("preserveAspect", &C::preserveAspect),
                          DeclareField("fillMethod", &C::fillMethod),
                          DeclareField("fillOrigin", &C::fillOrigin),
                          DeclareField("fillAmount", &C::fillAmount),
                          DeclareField("sliceBorder", &C::sliceBorder)
                              .NotForScripts("a sprite's borders are the template's, like the sprite's look"),
                          DeclareField("fillCenter", &C::fillCenter)};
    }
};

template <>
struct ComponentFields<ui::RawImage> {
    using Base = ui::Graphic;
    // These two come on top of color and raycastTarget, which Base brings in from Graphic.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("texture", &ui::RawImage::texture),
                          DeclareField("uvRect", &ui::RawImage::uvRect)};
    }
};

template <>
struct ComponentFields<ui::Text> {
    using Base = ui::Graphic;
    using C = ui::Text;
    // Only the font is withheld from scripts; its size, the line spacing, the alignment and the
    // overflow modes stay open to them beside the text.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("text", &C::text),
                          DeclareField("font", &C::font)
                              .NotForScripts("the font is the template's; scripts set the text itself"),
                          DeclareField("fontSize", &C::fontSize),
                          DeclareField("lineSpacing", &C::lineSpacing),
                          DeclareField("alignment", &C::alignment),
                          DeclareField("horizontalOverflow", &C::horizontalOverflow),
                          DeclareField("verticalOverflow", &C::verticalOverflow)};
    }
};

/// Shadow and Outline.
template <>
struct ComponentFields<ui::Shadow> {
    using C = ui::Shadow;
    // No Base is named, so these three fields are the whole list: an effect does not take on the
    // color or raycastTarget of a Graphic.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("effectColor", &C::effectColor),
                          DeclareField("effectDistance", &C::effectDistance),
                          DeclareField("useGraphicAlpha", &C::useGraphicAlpha)};
    }
};

/// Scripts' writes to an enumeration field refuse numbers outside the enumeration; numbers must be
/// finite and are clamped to what is drawn (a refusal throws std::invalid_argument naming the property).
template <>
struct ComponentFields<ui::Gradient> {
    using C = ui::Gradient;
    // Takes an int rather than the enumeration so that a number outside Vertical..DiagonalUp can
    // be refused before it is cast. When it throws, the gradient keeps its direction.
    static void SetDirection(C& g, int direction);
    // Works as SetDirection does, with Local..Global as the accepted range.
    static void SetMode(C& g, int mode);
    // The setters here are static functions that take the component as their first argument, where
    // Canvas gives a member function; ScriptSetter is used with both forms. The vertex colours and
    // the flag have no setter.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("vertex1", &C::vertex1), DeclareField("vertex2", &C::vertex2),
                          DeclareField("direction", &C::direction).ScriptSetter(&SetDirection),
                          DeclareField("mode", &C::mode).ScriptSetter(&SetMode),
                          DeclareField("overwriteAllColor", &C::overwriteAllColor)};
    }
};

template <>
struct ComponentFields<ui::UIPrimitive> {
    using Base = ui::Graphic;
    // The middle of a chain of three: a UICircle has its own four fields, this sprite, and
    // Graphic's two, seven in all. Image declares a sprite of its own because it builds on Graphic
    // directly.
    static constexpr auto Fields() { return std::tuple{DeclareField("sprite", &ui::UIPrimitive::sprite)}; }
};

template <>
struct ComponentFields<ui::UICircle> {
    using Base = ui::UIPrimitive;
    using C = ui::UICircle;
    // Takes a double so that the value can be checked before it is narrowed to float. -5 is stored
    // as 0 and 150 as 100, while NaN and infinity throw.
    static void SetFillPercent(C& c, double percent);  // 0..100
    // Only the lower bound is applied on writing. The upper one is the radius, which follows from
    // the rectangle and so is applied when the circle is drawn.
    static void SetThickness(C& c, double pixels);     // from 0
    // Clamps and does not throw: 2 is stored as 3 and 1000 as 360. An int cannot be NaN or
    // infinite, so no such check is needed.
    static void SetSegments(C& c, int segments);       // kMinSegments..kMaxSegments
    // fill is a bool with no range to check, so it alone goes without a setter.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("fillPercent", &C::fillPercent).ScriptSetter(&SetFillPercent),
                          DeclareField("fill", &C::fill),
                          DeclareField("thickness", &C::thickness).ScriptSetter(&SetThickness),
                          DeclareField("segments", &C::segments).ScriptSetter(&SetSegments)};
    }
};

template <>
struct ComponentFields<ui::UILine> {
    using Base = ui::UIPrimitive;
    using C = ui::UILine;
    /// Scripts see the points as a plain list; at most kMaxPoints of them.
    static std::vector<Vector2> Points(const C& l);
    // A list longer than kMaxPoints throws instead of being cut short, and the line keeps its old
    // points. An empty list is accepted and clears them.
    static void SetPoints(C& l, const std::vector<Vector2>& points);
    // A negative thickness is stored as 0 and one above the limit as kMaxThickness; NaN and
    // infinity throw.
    static void SetLineThickness(C& l, double pixels);  // 0..kMaxThickness
    // Accepts the numbers from Butt to Round and throws on others. The check covers only the two
    // ends, so a new cap must stay between them or the bounds in the definition must move.
    static void SetLineCap(C& l, int cap);              // a LineCap
    // The same kind of check, from Bevel to Round.
    static void SetLineJoin(C& l, int join);            // a LineJoin
    // The lower limit is 1, not 0: a script that writes 0.5 gets 1.
    static void SetMiterLimit(C& l, double limit);      // 1..kMaxMiterLimit
    // points has both a getter and a setter, since scripts exchange it as a std::vector that is
    // copied each way. Changing an element of a list that was read does nothing to the line until
    // the whole list is written back.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("points", &C::points).ScriptGetter(&Points).ScriptSetter(&SetPoints),
                          DeclareField("lineThickness", &C::lineThickness).ScriptSetter(&SetLineThickness),
                          DeclareField("relativeSize", &C::relativeSize),
                          DeclareField("lineList", &C::lineList),
                          DeclareField("lineCap", &C::lineCap).ScriptSetter(&SetLineCap),
                          DeclareField("lineJoin", &C::lineJoin).ScriptSetter(&SetLineJoin),
                          DeclareField("miterLimit", &C::miterLimit).ScriptSetter(&SetMiterLimit)};
    }
};

template <>
struct ComponentFields<ui::Mask> {
    // A list of one is still wrapped in a tuple, so code that walks the fields can treat it like
    // the longer ones.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("showMaskGraphic", &ui::Mask::showMaskGraphic)};
    }
};

// ---- Selectables ----

/// Selectable, Button and the selectable widgets.
template <>
struct ComponentFields<ui::Selectable> {
    using C = ui::Selectable;
    // Toggle, Slider, Scrollbar, Dropdown and InputField name Selectable as their Base, so what is
    // set here holds for them too: interactable is written through SetInteractable, and colors is
    // kept from scripts.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("interactable", &C::interactable).ScriptSetter(&C::SetInteractable),
            DeclareField("targetGraphic", &C::targetGraphic), DeclareField("transition", &C::transition),
            DeclareField("colors", &C::colors)
                .NotForScripts("the tints are the template's look; scripts switch interactable instead")};
    }
};

template <>
struct ComponentFields<ui::Toggle> {
    using Base = ui::Selectable;
    using C = ui::Toggle;
    // is_on_ and group_ are private; Toggle befriends this specialisation so that it can point to
    // them. Script writes go through SetIsOn, which fires onValueChanged when the state changes,
    // and SetGroup, because a toggle also keeps track of the group it is registered with and
    // group_ alone would not tell that group.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("isOn", &C::is_on_).ScriptSetter(&C::SetIsOn),
                          DeclareField("graphic", &C::graphic),
                          DeclareField("group", &C::group_).ScriptSetter(&C::SetGroup)};
    }
};

template <>
struct ComponentFields<ui::ToggleGroup> {
    // A plain flag: writing it does not itself run EnsureValidState, which the group calls from
    // Start.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("allowSwitchOff", &ui::ToggleGroup::allowSwitchOff)};
    }
};

template <>
struct ComponentFields<ui::Slider> {
    using Base = ui::Selectable;
    using C = ui::Slider;
    // The range, the whole-number switch and the value are each written through a setter. Only
    // value has a getter as well: with a range of 0 to 10 and a stored 15, a script reads 10 while
    // value_ still holds 15.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("fillRect", &C::fillRect), DeclareField("handleRect", &C::handleRect),
            DeclareField("direction", &C::direction),
            DeclareField("minValue", &C::min_value_).ScriptSetter(&C::SetMinValue),
            DeclareField("maxValue", &C::max_value_).ScriptSetter(&C::SetMaxValue),
            DeclareField("wholeNumbers", &C::whole_numbers_).ScriptSetter(&C::SetWholeNumbers),
            // A template's value may lie outside its range: scripts read it clamped.
            DeclareField("value", &C::value_).ScriptGetter(&C::value).ScriptSetter(&C::SetValue)};
    }
};

template <>
struct ComponentFields<ui::Scrollbar> {
    using Base = ui::Selectable;
    using C = ui::Scrollbar;
    // value has a setter but, unlike the Slider's, no getter, so it is declared to be read from
    // value_ as it stands.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("handleRect", &C::handleRect), DeclareField("direction", &C::direction),
            DeclareField("value", &C::value_).ScriptSetter(&C::SetValue),
            DeclareField("size", &C::size_).ScriptSetter(&C::SetSize),
            DeclareField("numberOfSteps", &C::number_of_steps_).ScriptSetter(&C::SetNumberOfSteps)};
    }
};

template <>
struct ComponentFields<ui::ScrollRect> {
    using C = ui::ScrollRect;
    // A ScrollRect has no Base here, so it has no interactable or colors, unlike the two
    // scrollbars it refers to. None of its eleven fields names a setter.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("content", &C::content),
                          DeclareField("viewport", &C::viewport),
                          DeclareField("horizontal", &C::horizontal),
                          DeclareField("vertical", &C::vertical),
                          DeclareField("movementType", &C::movementType),
                          DeclareField("elasticity", &C::elasticity),
                          DeclareField("inertia", &C::inertia),
                          DeclareField("decelerationRate", &C::decelerationRate),
                          DeclareField("scrollSensitivity", &C::scrollSensitivity),
                          DeclareField("horizontalScrollbar", &C::horizontalScrollbar),
                          DeclareField("verticalScrollbar", &C::verticalScrollbar)};
    }
};

template <>
struct ComponentFields<ui::Dropdown> {
    using Base = ui::Selectable;
    using C = ui::Dropdown;
    // The field is called "template" but the member templateRect, because template is a C++
    // keyword. The list shows four kinds of access: template is withheld from scripts, captionText
    // is open, options can be read but not assigned, and value is written through SetValue.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("template", &C::templateRect)
                              .NotForScripts("the option list's template object is wired up in the template"),
                          DeclareField("captionText", &C::captionText),
                          // Scripts change the options through AddOptions and ClearOptions.
                          DeclareField("options", &C::options).ReadOnlyForScripts(),
                          DeclareField("value", &C::value_).ScriptSetter(&C::SetValue)};
    }
};

template <>
struct ComponentFields<ui::InputField> {
    using Base = ui::Selectable;
    using C = ui::InputField;
    // text is the content, held in text_ and written through SetText; textComponent is a separate
    // field. The remaining fields are declared by their members alone.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("textComponent", &C::textComponent),
                          DeclareField("placeholder", &C::placeholder),
                          DeclareField("text", &C::text_).ScriptSetter(&C::SetText),
                          DeclareField("characterLimit", &C::characterLimit),
                          DeclareField("contentType", &C::contentType),
                          DeclareField("lineType", &C::lineType),
                          DeclareField("readOnly", &C::readOnly)};
    }
};

// ---- Layout ----

template <>
struct ComponentFields<ui::LayoutElement> {
    using C = ui::LayoutElement;
    // The quoted names are the ones used from outside, and here they differ from the members:
    // "minWidth" stands for minWidthValue. Renaming a member needs a change only to its pointer,
    // while changing the string renames the field for everyone who uses it.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("ignoreLayout", &C::ignoreLayout),
                          DeclareField("minWidth", &C::minWidthValue),
                          DeclareField("minHeight", &C::minHeightValue),
                          DeclareField("preferredWidth", &C::preferredWidthValue),
                          DeclareField("preferredHeight", &C::preferredHeightValue),
                          DeclareField("flexibleWidth", &C::flexibleWidthValue),
                          DeclareField("flexibleHeight", &C::flexibleHeightValue),
                          DeclareField("layoutPriority", &C::layoutPriorityValue)};
    }
};

template <>
struct ComponentFields<ui::LayoutGroup> {
    // Holds just what the horizontal, vertical and grid groups share. spacing is left to the lists
    // below, since each of them points to a member of its own class.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("padding", &ui::LayoutGroup::padding),
                          DeclareField("childAlignment", &ui::LayoutGroup::childAlignment)};
    }
};

/// The horizontal and vertical layout groups.
template <>
struct ComponentFields<ui::HorizontalOrVerticalLayoutGroup> {
    using Base = ui::LayoutGroup;
    using C = ui::HorizontalOrVerticalLayoutGroup;
    // The pointers are to members of the common class, so one list serves both directions; options
    // that concern an axis come in width and height pairs.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("spacing", &C::spacing),
                          DeclareField("childForceExpandWidth", &C::childForceExpandWidth),
                          DeclareField("childForceExpandHeight", &C::childForceExpandHeight),
                          DeclareField("childControlWidth", &C::childControlWidth),
                          DeclareField("childControlHeight", &C::childControlHeight),
                          DeclareField("reverseArrangement", &C::reverseArrangement)};
    }
};

template <>
struct ComponentFields<ui::GridLayoutGroup> {
    using Base = ui::LayoutGroup;
    using C = ui::GridLayoutGroup;
    // Builds on LayoutGroup directly, so the childForceExpand and childControl fields of the
    // horizontal and vertical groups are not part of a grid.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("startCorner", &C::startCorner),
                          DeclareField("startAxis", &C::startAxis),
                          DeclareField("cellSize", &C::cellSize),
                          DeclareField("spacing", &C::spacing),
                          DeclareField("constraint", &C::constraint),
                          DeclareField("constraintCount", &C::constraintCount)};
    }
};

template <>
struct ComponentFields<ui::ContentSizeFitter> {
    // Each axis has its own fit, so one can be changed without touching the other.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("horizontalFit", &ui::ContentSizeFitter::horizontalFit),
                          DeclareField("verticalFit", &ui::ContentSizeFitter::verticalFit)};
    }
};

template <>
struct ComponentFields<ui::AspectRatioFitter> {
    // Without a Base or setters, these two members are all that the list declares for the fitter.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("aspectMode", &ui::AspectRatioFitter::aspectMode),
                          DeclareField("aspectRatio", &ui::AspectRatioFitter::aspectRatio)};
    }
};

}  // namespace hollin::engine
