/*
 * Exposes the scene graph to scripts: objects, components, transforms, asynchronous operations and
 * layers. All declarations are made in one pass, with Object first, then Component and
 * SceneObject, then Transform and RectTransform, so a base is declared before the classes that
 * name it. Scripts name component types by string: GetComponent compares the string with the
 * attached components' type names, and AddComponent looks it up in ComponentTypes. Many members
 * forward to one engine call, while argument defaults, range checks and the arithmetic of
 * Translate and Rotate are done here.
 */
#include "script/faces/faces.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/faces/engine_convert.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using binding::FunctionRef;
using namespace engine;

/// The first live component of `object` whose registered type name (or transform kind) is `type`.
Ref<Component> FindComponent(const SceneObject& object, const std::string& type) {
    // The match is exact, so a base type's name does not find a derived component: "Renderer"
    // passes over one whose TypeName is "SpriteRenderer". Empty references in the list are
    // skipped, and with several matches the earliest in Components() wins.
    for (const auto& c : object.Components())
        if (c && c->TypeName() == type) return c;
    // No match gives an empty reference rather than an error, so a script can probe for a
    // component it is not sure of.
    return {};
}

}  // namespace

void RegisterSceneFaces(ClassRegistry& r) {
    // The static functions take the object as an argument. Destroy and DestroyImmediate pass the
    // reference on as it came, empty or not, while DontDestroyOnLoad needs a real object and tests
    // for one.
    r.Class<Object>("Object")
        .Property(
            "name", [](const Object& o) { return o.Name(); },
            [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", [](const Object& o) { return o.InstanceId(); })
        .Static("Destroy", [](const Ref<Object>& o) { Destroy(o); })
        .Static("DestroyImmediate", [](const Ref<Object>& o) { DestroyImmediate(o); })
        .Static("DontDestroyOnLoad", [](SceneObject* o) {
            // The engine call takes a reference, so a null pointer has to stop here; the script
            // call then does nothing.
            if (o) DontDestroyOnLoad(*o);
        });

    r.Class<Component>("Component")
        .Base<Object>()
        .Property("gameObject", [](const Component& c) { return c.gameObject(); })
        .Property("transform", [](const Component& c) { return c.transform(); })
        .Property(
            "enabled", [](const Component& c) { return c.enabled(); },
            [](Component& c, bool on) { c.SetEnabled(on); })
        .Property("isActiveAndEnabled", [](const Component& c) { return c.isActiveAndEnabled(); })
        .Method("GetComponent", [](const Component& c, const std::string& type) {
            // The lookup dereferences the object, so a component without one gets an empty
            // reference instead.
            return c.gameObject() ? FindComponent(*c.gameObject(), type) : Ref<Component>();
        });

    // A missing name becomes "New Object". An empty string counts as a name that was given and is
    // passed on, because value_or steps in only when the argument is absent.
    r.Class<SceneObject>("SceneObject")
        .Base<Object>()
        .Constructor(
            [](std::optional<std::string> name) { return SceneObject::Create(name.value_or("New Object")); })
        .Property(
            "tag", [](const SceneObject& o) { return o.tag(); },
            [](SceneObject& o, std::string t) { o.SetTag(std::move(t)); })
        .Property(
            "layer", [](const SceneObject& o) { return o.layer(); },
            [](SceneObject& o, int l) { o.SetLayer(l); })
        .Property("activeSelf", [](const SceneObject& o) { return o.activeSelf(); })
        .Property("activeInHierarchy", [](const SceneObject& o) { return o.activeInHierarchy(); })
        .Property("transform", [](const SceneObject& o) { return o.transform(); })
        .Method("SetActive", [](SceneObject& o, bool on) { o.SetActive(on); })
        .Method("GetComponent",
                [](const SceneObject& o, const std::string& type) { return FindComponent(o, type); })
        .Method("AddComponent",
                [](SceneObject& o, const std::string& type) {
                    const ComponentType* t = ComponentTypes::Find(type);
                    // An unknown type name is a script error, unlike in GetComponent. Raise has to
                    // leave the function, since t is dereferenced right after it.
                    if (!t)
                        binding::Raise("SceneObject.AddComponent: no component type named '" + type + "'");
                    Ref<Component> c = t->create();
                    // Attached before it is returned, so the script receives a component that
                    // already belongs to its object. Nothing here looks for an existing component
                    // of the same type first.
                    o.AttachComponent(c);
                    return c;
                })
        .Static("Find", [](const std::string& name) { return SceneObject::Find(name); })
        .Static("FindWithTag", [](const std::string& tag) { return SceneObject::FindWithTag(tag); })
        .Static("FindGameObjectsWithTag",
                [](const std::string& tag) { return SceneObject::FindGameObjectsWithTag(tag); });

    // Space.Self (the default) moves and turns in the object's own axes, Space.World in the world's.
    Enumeration<int>(r, "Space", {{"World", 0}, {"Self", 1}});
    // SetParent passes true when its second argument is left out. Position and rotation can be
    // read and written in both local and world form; of the scales only localScale has a setter.
    r.Class<Transform>("Transform")
        .Base<Component>()
        .Property("parent", [](const Transform& t) { return t.parent(); })
        .Method("SetParent", [](Transform& t, Transform* parent,
                                std::optional<bool> stays) { t.SetParent(parent, stays.value_or(true)); })
        .Property("root", [](Transform& t) { return t.root(); })
        .Property("childCount", [](const Transform& t) { return t.childCount(); })
        .Method(
            "GetChild",
            [](const Transform& t, int index) {
                // Valid indices run from 0 to childCount - 1: with three children 0, 1 and 2 pass,
                // while -1 and 3 raise an error that names the index. With no children every index
                // is refused.
                if (index < 0 || index >= t.childCount())
                    binding::Raise("Transform.GetChild: index " + std::to_string(index) + " is out of range");
                return t.GetChild(index);
            })
        .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
        .Method("GetSiblingIndex", [](const Transform& t) { return t.GetSiblingIndex(); })
        .Method("SetSiblingIndex", [](Transform& t, int i) { t.SetSiblingIndex(i); })
        .Method("SetAsFirstSibling", [](Transform& t) { t.SetAsFirstSibling(); })
        .Method("SetAsLastSibling", [](Transform& t) { t.SetAsLastSibling(); })
        .Property(
            "localPosition", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
        .Property(
            "position", [](const Transform& t) { return t.position(); },
            [](Transform& t, Vector3 v) { t.SetPosition(v); })
        .Property(
            "localRotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, Quaternion q) { t.SetLocalRotation(q); })
        .Property(
            "rotation", [](const Transform& t) { return t.rotation(); },
            [](Transform& t, Quaternion q) { t.SetRotation(q); })
        .Property(
            "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); })
        .Property(
            "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
            [](Transform& t, Vector3 v) { t.SetEulerAngles(v); })
        .Property(
            "localScale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, Vector3 v) { t.SetLocalScale(v); })
        .Property("lossyScale", [](const Transform& t) { return t.lossyScale(); })
        .Method("TransformPoint", [](const Transform& t, Vector3 p) { return t.TransformPoint(p); })
        .Method("InverseTransformPoint",
                [](const Transform& t, Vector3 p) { return t.InverseTransformPoint(p); })
        .Method("Translate",
                [](Transform& t, Vector3 v, std::optional<int> space) {
                    // An omitted space counts as 1, which is Self. Any number other than 1 is
                    // taken as World, not just 0.
                    const bool self = space.value_or(1) == 1;
                    // In Self mode the offset is turned by the world rotation before it is added
                    // to the world position; scale plays no part. For an object at z = 5 that is
                    // turned half round about y, Translate by (0, 0, 2) ends at z = 3 in Self and
                    // at z = 7 in World.
                    t.SetPosition(t.position() + (self ? t.rotation() * v : v));
                })
        .Method("Rotate", [](Transform& t, Vector3 euler, std::optional<int> space) {
            const Quaternion q = Quaternion::Euler(euler);
            // Quaternion products do not commute, so the side q stands on picks the axes: on the
            // right it turns about the object's own, on the left about the world's. The first form
            // can work on the local rotation, because a parent's rotation multiplies from the left
            // and leaves q in its place.
            if (space.value_or(1) == 1)
                t.SetLocalRotation(t.localRotation() * q);
            else
                t.SetRotation(q * t.rotation());
        });

    // Adds the layout members to what Transform already offers. The rect property and
    // GetWorldCorners are results only; a script changes them through the anchors, pivot, size,
    // position and offsets.
    r.Class<RectTransform>("RectTransform")
        .Base<Transform>()
        .Property(
            "anchorMin", [](const RectTransform& t) { return t.anchorMin(); },
            [](RectTransform& t, Vector2 v) { t.SetAnchorMin(v); })
        .Property(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax(); },
            [](RectTransform& t, Vector2 v) { t.SetAnchorMax(v); })
        .Property(
            "pivot", [](const RectTransform& t) { return t.pivot(); },
            [](RectTransform& t, Vector2 v) { t.SetPivot(v); })
        .Property(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta(); },
            [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); })
        .Property(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); })
        .Property(
            "offsetMin", [](const RectTransform& t) { return t.offsetMin(); },
            [](RectTransform& t, Vector2 v) { t.SetOffsetMin(v); })
        .Property(
            "offsetMax", [](const RectTransform& t) { return t.offsetMax(); },
            [](RectTransform& t, Vector2 v) { t.SetOffsetMax(v); })
        .Property("rect", [](const RectTransform& t) { return t.rect(); })
        .Method("GetWorldCorners", [](const RectTransform& t) {
            // The corners are held in a local so that begin and end come from the same container;
            // two separate calls could give iterators into two different temporaries.
            const auto c = t.GetWorldCorners();
            return std::vector<Vector3>(c.begin(), c.end());
        });

    // Scripts can poll isDone and progress but not write them; allowSceneActivation is the one
    // setting they control.
    r.Class<AsyncOperation>("AsyncOperation")
        .Base<Object>()
        .Property("isDone", [](const AsyncOperation& o) { return o.isDone(); })
        .Property("progress", [](const AsyncOperation& o) { return o.progress(); })
        .Property(
            "allowSceneActivation", [](const AsyncOperation& o) { return o.allowSceneActivation(); },
            [](AsyncOperation& o, bool allow) { o.SetAllowSceneActivation(allow); });

    // Masks cross as numbers; a mask argument is taken modulo 2^32, so -1 is every layer.
    r.StaticClass("LayerMask")
        .Static("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); })
        .Static("LayerToName", [](int layer) { return LayerMask::LayerToName(layer); })
        .Static(
            "GetMask", [](const std::string& name) { return LayerMask::GetMask({std::string_view(name)}); },
            [](const std::vector<std::string>& names) { return LayerMask::GetMask(names); });
}

}  // namespace hollin::script
