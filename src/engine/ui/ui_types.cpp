/*
 * Registers the toolkit's component types, each through a chain that names the type, attaches a
 * field list where it has one and ends in Register. UiSystem::Install runs it on every call, even
 * when the toolkit is already installed.
 */
#include "engine/scene/component_types.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"

namespace hollin::engine::ui {

// The fields are declared in ui_fields.h, once for templates and scripts.
void RegisterUiTypes() {
    // The name is a string separate from the C++ type, so renaming the class leaves the registered
    // name unchanged.
    DefineComponent<Canvas>("Canvas").Fields().Register();
    DefineComponent<GraphicRaycaster>("GraphicRaycaster").Fields().Register();
    DefineComponent<CanvasGroup>("CanvasGroup").Fields().Register();

    DefineComponent<Image>("Image").Fields().Register();
    DefineComponent<RawImage>("RawImage").Fields().Register();
    DefineComponent<Text>("Text").Fields().Register();
    DefineComponent<Shadow>("Shadow").Fields().Register();
    // Uses the field list declared for Shadow, so a field added there reaches Outline too.
    DefineComponent<Outline>("Outline").Fields<Shadow>().Register();
    DefineComponent<Gradient>("Gradient").Fields().Register();
    DefineComponent<UICircle>("UICircle").Fields().Register();
    DefineComponent<UILine>("UILine").Fields().Register();
    DefineComponent<Mask>("Mask").Fields().Register();
    // Attaches no field list, so the type is registered by name alone.
    DefineComponent<RectMask2D>("RectMask2D").Register();

    DefineComponent<Selectable>("Selectable").Fields().Register();
    // Shares Selectable's list, as Outline does Shadow's.
    DefineComponent<Button>("Button").Fields<Selectable>().Register();
    DefineComponent<Toggle>("Toggle").Fields().Register();
    DefineComponent<ToggleGroup>("ToggleGroup").Fields().Register();
    DefineComponent<Slider>("Slider").Fields().Register();
    DefineComponent<Scrollbar>("Scrollbar").Fields().Register();
    DefineComponent<ScrollRect>("ScrollRect").Fields().Register();
    DefineComponent<Dropdown>("Dropdown").Fields().Register();
    DefineComponent<InputField>("InputField").Fields().Register();
    DefineComponent<EventTrigger>("EventTrigger").Register();

    DefineComponent<LayoutElement>("LayoutElement").Fields().Register();
    // This group and the vertical one below take the same list, so a change to the shared fields
    // affects both.
    DefineComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Fields<HorizontalOrVerticalLayoutGroup>()
        .Register();
    DefineComponent<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Fields<HorizontalOrVerticalLayoutGroup>()
        .Register();
    DefineComponent<GridLayoutGroup>("GridLayoutGroup").Fields().Register();
    DefineComponent<ContentSizeFitter>("ContentSizeFitter").Fields().Register();
    DefineComponent<AspectRatioFitter>("AspectRatioFitter").Fields().Register();
}

}  // namespace hollin::engine::ui
