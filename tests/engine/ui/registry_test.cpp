// Every UI component type is read from templates through the component type registry, copied by
// Instantiate and written back with the same field values; the demo game's templates load.

#include <fstream>
#include <set>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/bundles/asset_formats.h"
#include "engine/bundles/asset_ref.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_document.h"
#include "engine/spatial/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_line.h"
#include "ui_fixture.h"

namespace hollin::engine::ui {
namespace {

using testing::UiTest;

// A template with every UI type, each field away from its default; references point inside it. The
// texts that widgets show (the input field's, the dropdown's caption) already hold what the widgets
// put there when enabled.
const char* kEveryType = R"({
  "name": "Root",
  "rect": {"sizeDelta": [800, 600]},
  "components": [
    {"type": "Canvas", "fields": {"renderMode": 1, "overrideSorting": true, "sortingLayerName": "Default", "sortingOrder": 7}},
    {"type": "GraphicRaycaster", "fields": {"ignoreReversedGraphics": false}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true}},
    {"type": "Mask", "fields": {"showMaskGraphic": false}},
    {"type": "RectMask2D"},
    {"type": "EventTrigger"},
    {"type": "ToggleGroup", "fields": {"allowSwitchOff": true}},
    {"type": "HorizontalLayoutGroup", "fields": {"padding": [1, 2, 3, 4], "childAlignment": 4, "spacing": 6.5,
      "childForceExpandWidth": false, "childForceExpandHeight": false, "childControlWidth": false,
      "childControlHeight": false, "reverseArrangement": true}},
    {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2, "verticalFit": 1}},
    {"type": "SpriteRenderer", "fields": {"sortingLayerName": "Default", "sortingOrder": -3,
      "sprite": "Textures/a.png", "color": [0.5, 0.25, 1.0, 0.75]}},
    {"type": "AudioSource", "fields": {"clip": "Sounds/click.wav", "volume": 0.5, "pitch": 1.5, "loop": true,
      "playOnAwake": false, "mute": true, "spatialBlend": 0.5, "reverbZoneMix": 0.0, "priority": 64}}
  ],
  "children": [
    {"name": "Pic", "rect": {},
     "components": [
       {"type": "Image", "fields": {"color": [1.0, 0.5, 0.25, 0.5], "raycastTarget": false, "sprite": "Textures/icon/item_101.png",
         "type": 3, "preserveAspect": true, "fillMethod": 1, "fillOrigin": 1, "fillAmount": 0.25,
         "sliceBorder": [1.0, 2.0, 3.0, 4.5], "fillCenter": false}},
       {"type": "Outline", "fields": {"effectColor": [1.0, 0.0, 0.0, 1.0], "effectDistance": [2.0, -3.0], "useGraphicAlpha": false}},
       {"type": "Shadow", "fields": {"effectColor": [0.0, 1.0, 0.0, 1.0], "effectDistance": [4.0, -4.0], "useGraphicAlpha": false}},
       {"type": "LayoutElement", "fields": {"ignoreLayout": true, "minWidth": 1.0, "minHeight": 2.0, "preferredWidth": 3.0,
         "preferredHeight": 4.0, "flexibleWidth": 5.0, "flexibleHeight": 6.0, "layoutPriority": 2}},
       {"type": "AspectRatioFitter", "fields": {"aspectMode": 3, "aspectRatio": 1.5}}
     ]},
    {"name": "Raw", "rect": {},
     "components": [{"type": "RawImage", "fields": {"color": [0.25, 0.25, 0.25, 1.0], "raycastTarget": false,
       "texture": "Textures/b.png", "uvRect": [0.25, 0.5, 0.5, 0.25]}}]},
    {"name": "Label", "rect": {},
     "components": [{"type": "Text", "fields": {"color": [0.0, 0.0, 0.0, 1.0], "raycastTarget": false, "text": "名字",
       "font": "Fonts/x.ttf", "fontSize": 22, "lineSpacing": 1.5, "alignment": 8, "horizontalOverflow": 1, "verticalOverflow": 1}}]},
    {"name": "Caption", "rect": {}, "components": [{"type": "Text", "fields": {"text": "two"}}]},
    {"name": "Ring", "rect": {},
     "components": [
       {"type": "UICircle", "fields": {"color": [0.5, 0.5, 1.0, 1.0], "raycastTarget": false, "sprite": "Textures/a.png", "fillPercent": 75.0,
         "fill": false, "thickness": 8.0, "segments": 24}},
       {"type": "Gradient", "fields": {"vertex1": [1.0, 0.0, 0.0, 1.0], "vertex2": [0.0, 0.0, 1.0, 0.5], "direction": 2,
         "mode": 1, "overwriteAllColor": true}}
     ]},
    {"name": "Path", "rect": {},
     "components": [{"type": "UILine", "fields": {"color": [1.0, 1.0, 0.0, 1.0], "raycastTarget": false, "sprite": null,
       "points": [[1.0, 2.0], [3.5, -4.0], [0.25, 0.75]], "lineThickness": 3.0, "relativeSize": true, "lineList": true,
       "lineCap": 2, "lineJoin": 1, "miterLimit": 2.5}}]},
    {"name": "Widgets", "rect": {},
     "components": [
       {"type": "VerticalLayoutGroup", "fields": {"padding": [5, 6, 7, 8], "childAlignment": 2, "spacing": 1.0,
         "childForceExpandWidth": false, "childForceExpandHeight": true, "childControlWidth": true,
         "childControlHeight": false, "reverseArrangement": true}},
       {"type": "Selectable", "fields": {"interactable": false, "targetGraphic": {"$ref": "Root/Pic", "type": "Image"},
         "transition": 0, "colors": {"normalColor": [0.0, 0.0, 0.0, 1.0], "highlightedColor": [0.25, 0.0, 0.0, 1.0],
         "pressedColor": [0.5, 0.0, 0.0, 1.0], "selectedColor": [0.75, 0.0, 0.0, 1.0], "disabledColor": [1.0, 0.0, 0.0, 0.5],
         "colorMultiplier": 2.0, "fadeDuration": 0.5}}},
       {"type": "Button", "fields": {"interactable": false, "targetGraphic": {"$ref": "Root/Pic", "type": "Image"}}},
       {"type": "Toggle", "fields": {"isOn": false, "graphic": {"$ref": "Root/Pic", "type": "Image"},
         "group": {"$ref": "Root", "type": "ToggleGroup"}}},
       {"type": "Slider", "fields": {"fillRect": {"$ref": "Root/Pic", "type": "RectTransform"},
         "handleRect": {"$ref": "Root/Raw", "type": "RectTransform"}, "direction": 2, "minValue": -5.0, "maxValue": 5.0,
         "wholeNumbers": true, "value": 3.0}},
       {"type": "Scrollbar", "fields": {"handleRect": {"$ref": "Root/Raw", "type": "RectTransform"}, "direction": 3,
         "value": 0.5, "size": 0.25, "numberOfSteps": 4}},
       {"type": "ScrollRect", "fields": {"content": {"$ref": "Root/Pic", "type": "RectTransform"},
         "viewport": {"$ref": "Root/Raw", "type": "RectTransform"}, "horizontal": false, "vertical": true,
         "movementType": 2, "elasticity": 0.25, "inertia": false, "decelerationRate": 0.5, "scrollSensitivity": 3.0,
         "horizontalScrollbar": {"$ref": "Root/Widgets", "type": "Scrollbar"},
         "verticalScrollbar": {"$ref": "Root/Widgets", "type": "Scrollbar"}}},
       {"type": "Dropdown", "fields": {"template": {"$ref": "Root/Raw", "type": "RectTransform"},
         "captionText": {"$ref": "Root/Caption", "type": "Text"}, "options": ["一", "two"], "value": 1}},
       {"type": "InputField", "fields": {"textComponent": {"$ref": "Root/Label", "type": "Text"},
         "placeholder": {"$ref": "Root/Raw", "type": "RawImage"}, "text": "名字", "characterLimit": 8,
         "contentType": 5, "lineType": 2, "readOnly": true}}
     ]},
    {"name": "Cells", "rect": {},
     "components": [
       {"type": "GridLayoutGroup", "fields": {"padding": [1, 1, 1, 1], "childAlignment": 8, "startCorner": 3, "startAxis": 1,
         "cellSize": [40.0, 30.0], "spacing": [2.0, 3.0], "constraint": 2, "constraintCount": 3}},
       {"type": "MeshRenderer", "fields": {"sortingLayerName": "Default", "sortingOrder": 12}},
       {"type": "ParticleSystemRenderer", "fields": {"sortingLayerName": "Default", "sortingOrder": 5}}
     ]}
  ]
})";

/// Every field document of every component, by "object/type".
std::map<std::string, Json> FieldsByComponent(const Json& node, const std::string& where = "") {
    // Flattens the tree by recursion. Two components of one type on the same object would share a
    // key and the later would replace the earlier, so kEveryType gives an object at most one
    // component of each type.
    std::map<std::string, Json> out;
    // The root is called with an empty path, so its keys carry only its own name, as in
    // "Root:Canvas". Its children get "Root" passed down, which becomes "Root/" here and gives
    // keys such as "Root/Pic:Image".
    const std::string here = where.empty() ? "" : where + "/";
    // A node without "components" yields an empty array and adds nothing. A component without
    // "fields", such as RectMask2D, still gets a key, with an empty object as its value, so its
    // presence can be checked later.
    for (const auto& c : node.value("components", Json::array()))
        out[here + node["name"].get<std::string>() + ":" + c["type"].get<std::string>()] =
            c.value("fields", Json::object());
    // Each call returns its own map, which is merged into the parent's. The path in the key keeps
    // components of one type apart: the two texts end up under "Root/Label:Text" and
    // "Root/Caption:Text".
    for (const auto& child : node.value("children", Json::array()))
        for (auto& [k, v] : FieldsByComponent(child, here + node["name"].get<std::string>())) out[k] = v;
    return out;
}

// Both sides are flattened to the same shape: the document as parsed, and the tree saved from the
// instantiated copy. A value lost in loading, in copying or in saving therefore shows up as a
// difference under one key. The field names gathered on the way are then held against the
// registry, so a field declared there but left out of the document is reported too.
TEST_F(UiTest, EveryComponentTypeRoundTripsThroughLoadInstantiateAndSave) {
    const Json doc = ParseDocument(kEveryType, "every type");
    Ref<SceneObject> tmpl = BuildTemplate(doc);
    Ref<SceneObject> copy = Instantiate(*tmpl);
    copy->SetName("Root");  // paths in the saved copy then read as in the document
    const auto expected = FieldsByComponent(doc);
    const auto actual = FieldsByComponent(SaveObjectTree(*copy));

    // Names are collected per type across objects, so a type's fields may be spread over several
    // components. Caption's Text sets only "text", while Label's Text supplies the remaining
    // names.
    std::map<std::string, std::set<std::string>> fields_of_type;
    // The document drives the comparison. Fields that the saved copy holds beyond those in the
    // document are not looked at, which lets Button list just two of its fields.
    for (const auto& [key, fields] : expected) {
        SCOPED_TRACE(key);
        // This has to be an ASSERT: it leaves the test when the component was not saved, before
        // actual.at(key) below would throw on the missing key.
        ASSERT_TRUE(actual.count(key));
        // The type is what follows the first colon, so "Root/Pic:Image" gives "Image". Object
        // names in the document must not contain a colon, or the split would fall inside the name.
        const std::string type = key.substr(key.find(':') + 1);
        for (const auto& [name, value] : fields.items()) {
            fields_of_type[type].insert(name);
            // The comparison is exact, without a tolerance. The document's fractions, such as
            // 0.25, 4.5 and 6.5, are sums of powers of two, which a float holds without rounding;
            // keep to such values when adding a field.
            EXPECT_EQ(actual.at(key).at(name), value) << name;
        }
    }
    // Every declared field is in the document (the selectable ones, shared by the widgets, once).
    const std::set<std::string> shared = {"interactable", "targetGraphic", "transition", "colors"};
    // This check runs the other way, from the registry to the document: a field newly declared for
    // one of these types fails here until kEveryType sets it.
    for (const auto& [type, names] : fields_of_type) {
        const ComponentType* t = ComponentTypes::Find(type);
        ASSERT_NE(t, nullptr) << type;
        // For types other than Selectable, a missing name passes if it is one of the shared four.
        // Button leaves out "transition" and "colors" and is accepted, since Selectable's own
        // entry has to contain them; a missing "interactable" on Selectable itself would fail.
        for (const auto& f : t->fields)
            EXPECT_TRUE(names.count(f.name) || (type != "Selectable" && shared.count(f.name)))
                << type << "." << f.name << " is not in the round-trip document";
    }
    std::set<std::string> types_seen;
    for (const auto& [type, names] : fields_of_type) types_seen.insert(type);
    // The keys are needed as well as fields_of_type, because a type listed without fields, such as
    // EventTrigger, never gets an entry in that map.
    for (const auto& key : expected) types_seen.insert(key.first.substr(key.first.find(':') + 1));
    // The list is written out by hand so that removing a type from the document is noticed. A new
    // component type has to be added both here and in kEveryType.
    for (const char* type : {"Canvas",
                             "GraphicRaycaster",
                             "CanvasGroup",
                             "Image",
                             "RawImage",
                             "Text",
                             "Shadow",
                             "Outline",
                             "Gradient",
                             "UICircle",
                             "UILine",
                             "Mask",
                             "RectMask2D",
                             "Selectable",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "Slider",
                             "Scrollbar",
                             "ScrollRect",
                             "Dropdown",
                             "InputField",
                             "EventTrigger",
                             "LayoutElement",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "ContentSizeFitter",
                             "AspectRatioFitter",
                             "SpriteRenderer",
                             "MeshRenderer",
                             "ParticleSystemRenderer",
                             "AudioSource"})
        EXPECT_TRUE(types_seen.count(type)) << type << " is not in the round-trip document";

    // References inside the copy point at the copy's objects.
    auto toggle = copy->transform()->Find("Widgets")->gameObject()->GetComponent<Toggle>();
    // The objects are compared by identity, which the field comparison above does not do. A
    // pointer still leading to the template's Pic would fail here, even though that object has the
    // same name and fields.
    EXPECT_EQ(toggle->graphic->gameObject(), copy->transform()->Find("Pic")->gameObject());
    EXPECT_EQ(toggle->group(), copy->GetComponent<ToggleGroup>().get())
        << "joined the copy's group when enabled";
}

TEST_F(UiTest, BadUiFieldValuesAreDocumentErrorsNamingTheField) {
    // The cases cover a number in place of a name, too few elements, an array in place of an
    // object, fractions for whole numbers, a point with one coordinate and a string as a
    // coordinate. 1e39 is valid JSON and fits a double, but lies beyond the largest float, about
    // 3.4e38. The Image case must stay first, because bad[0] is used again at the end of the test.
    const char* bad[] = {
        R"({"name": "R", "rect": {}, "components": [{"type": "Image", "fields": {"sprite": 12}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "GridLayoutGroup", "fields": {"padding": [1, 2]}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "Button", "fields": {"colors": [1, 2]}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "Text", "fields": {"fontSize": 1.5}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "UILine", "fields": {"points": [[1, 2], [3]]}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "UILine", "fields": {"points": [[1, 1e39]]}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "UILine", "fields": {"points": [["1", 2]]}}]})",
        R"({"name": "R", "rect": {}, "components": [{"type": "UICircle", "fields": {"segments": 2.5}}]})",
    };
    for (const char* doc : bad) {
        SCOPED_TRACE(doc);
        EXPECT_THROW(BuildTemplate(ParseDocument(doc, "bad")), SceneDocumentError);
    }
    // A line longer than a line may be is refused while loading, with the field named.
    std::string many =
        R"({"name": "R", "rect": {}, "components": [{"type": "UILine", "fields": {"points": [)";
    // The loop runs up to and including kMaxPoints, which makes one point more than the limit.
    // With a limit of 3 it would append "[0,0],[0,0],[0,0],[0,0]"; only the first point goes
    // without a leading comma.
    for (size_t i = 0; i <= UILine::kMaxPoints; ++i) many += i ? ",[0,0]" : "[0,0]";
    // Closes, in order, the points array, the fields object, the component, the components array
    // and the root object.
    many += "]}}]}";
    // EXPECT_THROW would check only the exception's type. Catching it by hand gives access to the
    // message, and ADD_FAILURE then has to cover the case where nothing is thrown.
    try {
        BuildTemplate(ParseDocument(many, "long line"));
        ADD_FAILURE() << "a line of " << UILine::kMaxPoints + 1 << " points loaded";
    } catch (const SceneDocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("UILine.points"), std::string::npos) << e.what();
    }
    // No ADD_FAILURE is needed in this block: the loop above has already reported a failure if
    // bad[0] loads without an exception. Only the "Type.field" form of the message is examined
    // here.
    try {
        BuildTemplate(ParseDocument(bad[0], "bad"));
    } catch (const SceneDocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("Image.sprite"), std::string::npos) << e.what();
    }
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on platforms that translate line endings, which
    // matters because a PNG is read through here as well as text. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(UiTest, TheDemoTemplatesWithAnImageAndAnAudioSourceLoadAndFindTheirAssets) {
    const std::string demo = std::string(HOLLIN_SOURCE_DIR) + "/examples/demo/";
    Ref<SceneObject> icon =
        BuildTemplate(ParseDocument(ReadFile(demo + "Prefabs/textureprefab/icon/item_101.prefab"), "icon"));
    Ref<SceneObject> button =
        BuildTemplate(ParseDocument(ReadFile(demo + "Prefabs/common/Button.prefab"), "button"));
    auto image = icon->GetComponent<Image>();
    ASSERT_TRUE(image);
    // The reference keeps its stored name although the asset cannot be found. The empty result
    // expected next depends on this running before the resolver is added.
    EXPECT_EQ(image->sprite.name(), "Textures/icon/item_101.png");
    EXPECT_FALSE(image->sprite.get()) << "no bundle or resolver holds the texture yet";
    ASSERT_TRUE(button->GetComponent<AudioSource>());
    // Only the clip's stored name is checked; the sound itself is not looked up in this test.
    EXPECT_EQ(button->GetComponent<AudioSource>()->clip.name(), "Sounds/click.wav");

    // Once something can answer for the texture, the image finds it by its stored name.
    const std::string png = ReadFile(demo + "Textures/icon/item_101.png");
    const Bytes bytes(png.begin(), png.end());
    // The expected size is taken from the picture's own header, so the checks below hold no fixed
    // numbers and still apply if the demo picture is replaced by one of another size.
    const PngInfo info = ReadPngInfo(bytes);
    // The lambda captures bytes and info by reference, so it must not stay registered after this
    // test returns. It answers for a single name and gives an empty Ref for others; the id is what
    // unregisters it.
    const int id = AssetLookup::AddResolver([&](std::string_view name) -> Ref<Asset> {
        if (name != "Textures/icon/item_101.png") return {};
        return MakeRef<Texture2D>(std::string(name), AssetBytesOf(bytes), info.width, info.height);
    });
    // This is the same call that came back empty above, so an earlier failed lookup must not
    // stick. Holding the result in tex keeps the texture alive once the resolver is gone.
    Ref<Texture2D> tex = image->sprite.get();
    // Must come before the ASSERT below. A failed ASSERT returns from the test at once, which
    // would leave a registered resolver pointing at destroyed locals.
    AssetLookup::RemoveResolver(id);
    ASSERT_TRUE(tex);
    // The resolver is already removed here, so the image has to get its width without asking it
    // again.
    EXPECT_EQ(image->preferredWidth(), static_cast<float>(info.width));
    // The null check guards the dereference that follows. The decoded picture's width is then
    // compared with the width ReadPngInfo read from the same bytes.
    ASSERT_NE(DecodedTexture(*tex), nullptr);
    EXPECT_EQ(DecodedTexture(*tex)->width, info.width);
}

}  // namespace
}  // namespace hollin::engine::ui
