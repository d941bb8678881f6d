#include "engine/scene/component_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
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
#include "engine/ui/ui_system.h"

namespace hollin::engine::ui {

namespace {

template <class T>
DefineComponent<T>& GraphicFields(DefineComponent<T>& d) {
    return d.template Field<Color>("color", &Graphic::color)
        .template Field<bool>("raycastTarget", &Graphic::raycastTarget);
}

template <class T>
DefineComponent<T>& PrimitiveFields(DefineComponent<T>& d) {
    return GraphicFields(d).template Field<AssetRef<Texture2D>>("sprite", &UIPrimitive::sprite);
}

template <class T>
DefineComponent<T>& SelectableFields(DefineComponent<T>& d) {
    return d.template Field<bool>("interactable", &Selectable::interactable)
        .template Field<Ref<Graphic>>("targetGraphic", &Selectable::targetGraphic)
        .template Field<Transition>("transition", &Selectable::transition)
        .template Field<ColorBlock>("colors", &Selectable::colors);
}

template <class T>
DefineComponent<T>& EffectFields(DefineComponent<T>& d) {
    return d.template Field<Color>("effectColor", &Shadow::effectColor)
        .template Field<Vector2>("effectDistance", &Shadow::effectDistance)
        .template Field<bool>("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

template <class T>
DefineComponent<T>& GroupFields(DefineComponent<T>& d) {
    return d.template Field<RectOffset>("padding", &LayoutGroup::padding)
        .template Field<TextAnchor>("childAlignment", &LayoutGroup::childAlignment);
}

template <class T>
void DefineLine(const char* name) {
    using G = HorizontalOrVerticalLayoutGroup;
    DefineComponent<T> d(name);
    GroupFields(d)
        .template Field<float>("spacing", &G::spacing)
        .template Field<bool>("childForceExpandWidth", &G::childForceExpandWidth)
        .template Field<bool>("childForceExpandHeight", &G::childForceExpandHeight)
        .template Field<bool>("childControlWidth", &G::childControlWidth)
        .template Field<bool>("childControlHeight", &G::childControlHeight)
        .template Field<bool>("reverseArrangement", &G::reverseArrangement)
        .Register();
}

}  // namespace

void RegisterUiTypes() {
    DefineComponent<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingLayerName", &Canvas::sortingLayerName)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Register();
    DefineComponent<GraphicRaycaster>("GraphicRaycaster")
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
        .Register();
    DefineComponent<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Register();

    {
        DefineComponent<Image> d("Image");
        GraphicFields(d)
            .Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("preserveAspect", &Image::preserveAspect)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillAmount", &Image::fillAmount)
            .Field("sliceBorder", &Image::sliceBorder)
            .Field("fillCenter", &Image::fillCenter)
            .Register();
    }
    {
        DefineComponent<RawImage> d("RawImage");
        GraphicFields(d).Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect).Register();
    }
    {
        DefineComponent<Text> d("Text");
        GraphicFields(d)
            .Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Register();
    }
    {
        DefineComponent<Shadow> d("Shadow");
        EffectFields(d).Register();
        DefineComponent<Outline> o("Outline");
        EffectFields(o).Register();
    }
    DefineComponent<Gradient>("Gradient")
        .Field("vertex1", &Gradient::vertex1)
        .Field("vertex2", &Gradient::vertex2)
        .Field("direction", &Gradient::direction)
        .Field("mode", &Gradient::mode)
        .Field("overwriteAllColor", &Gradient::overwriteAllColor)
        .Register();
    {
        DefineComponent<UICircle> d("UICircle");
        PrimitiveFields(d)
            .Field("fillPercent", &UICircle::fillPercent)
            .Field("fill", &UICircle::fill)
            .Field("thickness", &UICircle::thickness)
            .Field("segments", &UICircle::segments)
            .Register();
    }
    {
        DefineComponent<UILine> d("UILine");
        PrimitiveFields(d)
            .Field("points", &UILine::points)
            .Field("lineThickness", &UILine::lineThickness)
            .Field("relativeSize", &UILine::relativeSize)
            .Field("lineList", &UILine::lineList)
            .Field("lineCap", &UILine::lineCap)
            .Field("lineJoin", &UILine::lineJoin)
            .Field("miterLimit", &UILine::miterLimit)
            .Register();
    }
    DefineComponent<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic).Register();
    DefineComponent<RectMask2D>("RectMask2D").Register();

    {
        DefineComponent<Selectable> d("Selectable");
        SelectableFields(d).Register();
    }
    {
        DefineComponent<Button> d("Button");
        SelectableFields(d).Register();
    }
    {
        DefineComponent<Toggle> d("Toggle");
        SelectableFields(d)
            .Field("isOn", &Toggle::is_on_)
            .Field("graphic", &Toggle::graphic)
            .Field("group", &Toggle::group_)
            .Register();
    }
    DefineComponent<ToggleGroup>("ToggleGroup")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Register();
    {
        DefineComponent<Slider> d("Slider");
        SelectableFields(d)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction)
            .Field("minValue", &Slider::min_value_)
            .Field("maxValue", &Slider::max_value_)
            .Field("wholeNumbers", &Slider::whole_numbers_)
            .Field("value", &Slider::value_)
            .Register();
    }
    {
        DefineComponent<Scrollbar> d("Scrollbar");
        SelectableFields(d)
            .Field("handleRect", &Scrollbar::handleRect)
            .Field("direction", &Scrollbar::direction)
            .Field("value", &Scrollbar::value_)
            .Field("size", &Scrollbar::size_)
            .Field("numberOfSteps", &Scrollbar::number_of_steps_)
            .Register();
    }
    DefineComponent<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Register();
    {
        DefineComponent<Dropdown> d("Dropdown");
        SelectableFields(d)
            .Field("template", &Dropdown::templateRect)
            .Field("captionText", &Dropdown::captionText)
            .Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value_)
            .Register();
    }
    {
        DefineComponent<InputField> d("InputField");
        SelectableFields(d)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("text", &InputField::text_)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("contentType", &InputField::contentType)
            .Field("lineType", &InputField::lineType)
            .Field("readOnly", &InputField::readOnly)
            .Register();
    }
    DefineComponent<EventTrigger>("EventTrigger").Register();

    DefineComponent<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidthValue)
        .Field("minHeight", &LayoutElement::minHeightValue)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .Field("layoutPriority", &LayoutElement::layoutPriorityValue)
        .Register();
    DefineLine<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    DefineLine<VerticalLayoutGroup>("VerticalLayoutGroup");
    {
        DefineComponent<GridLayoutGroup> d("GridLayoutGroup");
        GroupFields(d)
            .Field("startCorner", &GridLayoutGroup::startCorner)
            .Field("startAxis", &GridLayoutGroup::startAxis)
            .Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount)
            .Register();
    }
    DefineComponent<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit)
        .Register();
    DefineComponent<AspectRatioFitter>("AspectRatioFitter")
        .Field("aspectMode", &AspectRatioFitter::aspectMode)
        .Field("aspectRatio", &AspectRatioFitter::aspectRatio)
        .Register();
}

}  // namespace hollin::engine::ui
