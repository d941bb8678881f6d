/*
 * Converts between JSON documents and trees of scene objects, and copies such trees. Loading and
 * copying both take two passes: the first creates every object and component, the second fills in
 * the component fields, because a field may refer to something that comes later in the tree. A
 * RefContext carries the references through: DocumentRefs turns them into name paths and back for
 * documents, while CloneRefs maps originals to copies for Instantiate. Building works outside the
 * loaded scene, which the finished roots join in a separate step.
 */
#include "engine/scene/scene_document.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/base/json_limits.h"
#include "engine/scene/component_types.h"
#include "engine/scene/world.h"

namespace hollin::engine {

namespace {

/// The roots of one document and the paths between its objects.
class DocumentRefs : public RefContext {
  public:
    // The order of the roots matters: same-named roots are told apart by their position in this
    // list, so it must follow the order of the document.
    explicit DocumentRefs(std::vector<SceneObject*> roots) : roots_(std::move(roots)) {}

    // Gives null for whatever a path cannot express: a null target, a detached component, an
    // object outside this document, or a target that is neither an object nor a component.
    Json Write(const Object* target) const override {
        if (!target) return nullptr;
        if (auto* o = dynamic_cast<const SceneObject*>(target)) {
            auto path = PathOf(*o);
            return path.empty() ? Json(nullptr) : Json{{"$ref", path}};
        }
        if (auto* c = dynamic_cast<const Component*>(target)) {
            const SceneObject* owner = c->gameObject();
            if (!owner) return nullptr;
            auto path = PathOf(*owner);
            if (path.empty()) return nullptr;
            const std::string type = c->TypeName();
            // Counts the components of the same type that come before this one. The second of a
            // type gets "index": 1; the first gets no index, which Resolve reads as 0.
            int index = 0;
            for (const auto& other : owner->Components()) {
                if (other.raw() == c) break;
                if (other->TypeName() == type) ++index;
            }
            Json j{{"$ref", path}, {"type", type}};
            if (index > 0) j["index"] = index;
            return j;
        }
        return nullptr;
    }

    // The inverse of Write. Null gives an empty reference, but a path, type or index that matches
    // nothing throws, so a broken link fails the load instead of turning silently into null.
    Ref<Object> Resolve(const Json& j) const override {
        if (j.is_null()) return {};
        if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_string())
            throw SceneDocumentError("a reference must be null or {\"$ref\": path}, not " + j.dump());
        SceneObject* o = FindPath(j["$ref"].get<std::string>());
        if (!o)
            throw SceneDocumentError("reference to a missing object '" + j["$ref"].get<std::string>() + "'");
        if (!j.contains("type")) return Ref<Object>(o);
        const std::string type = j["type"].get<std::string>();
        // The index-th component of that type, counting from 0.
        const int index = j.contains("index") ? LoadInteger<int>(j["index"]) : 0;
        int seen = 0;
        // The type test comes first, so seen advances just for components of the wanted type.
        for (const auto& c : o->Components())
            if (c->TypeName() == type && seen++ == index) return Ref<Object>(c.raw());
        throw SceneDocumentError(
            fmt::format("reference to a missing component {} on '{}'", type, j["$ref"].get<std::string>()));
    }

    // Loading and saving make no copies, so a reference stays as it is.
    Object* Remap(Object* original) const override { return original; }

    // Climbs from the object to its root, collecting one segment a level, then joins them in
    // reverse. For the second of two children named "B" under root "A" the segments are "B@1" and
    // "A", and the path is "A/B@1". Returns an empty string when the topmost ancestor is not one
    // of roots_.
    std::string PathOf(const SceneObject& o) const {
        std::vector<std::string> parts;
        const SceneObject* cur = &o;
        while (true) {
            const Transform* parent = cur->transform()->parent();
            const SceneObject* parent_obj = parent ? parent->gameObject() : nullptr;
            // Siblings of the same name that stand before this one. FindPath counts in the same
            // order, so both must walk children and roots from the front.
            int same_before = 0;
            if (parent_obj) {
                for (int i = 0; i < parent->childCount(); ++i) {
                    const SceneObject* s = parent->GetChild(i)->gameObject();
                    if (s == cur) break;
                    if (s->Name() == cur->Name()) ++same_before;
                }
            } else {
                bool in_document = false;
                for (SceneObject* r : roots_) {
                    if (r == cur) {
                        in_document = true;
                        break;
                    }
                    if (r->Name() == cur->Name()) ++same_before;
                }
                if (!in_document) return {};
            }
            // The first of several same-named siblings carries no suffix, so a name that is unique
            // among its siblings appears unchanged.
            parts.push_back(same_before ? fmt::format("{}@{}", cur->Name(), same_before) : cur->Name());
            if (!parent_obj) break;
            cur = parent_obj;
        }
        std::string path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!path.empty()) path += '/';
            path += *it;
        }
        return path;
    }

  private:
    // Splits "Name@k" into the name and k; without a suffix k is 0, meaning the first match. The
    // last '@' counts, so "a@b@2" gives "a@b" and 2. A trailing '@', or a number too large for an
    // int, leaves the whole segment as the name.
    static std::pair<std::string, int> Segment(std::string_view seg) {
        const size_t at = seg.rfind('@');
        if (at != std::string_view::npos && at + 1 < seg.size()) {
            try {
                return {std::string(seg.substr(0, at)), std::stoi(std::string(seg.substr(at + 1)))};
            } catch (const std::exception&) {
                // Not a number after the '@': it is part of the name.
            }
        }
        return {std::string(seg), 0};
    }

    // Walks the path one segment at a time, looking among the roots first and then among the
    // children of the object just found. Returns null as soon as a segment has no match.
    SceneObject* FindPath(std::string_view path) const {
        SceneObject* cur = nullptr;
        bool first = true;
        while (true) {
            const size_t slash = path.find('/');
            // For the last segment slash is npos, and substr then takes the rest of the path.
            auto [name, k] = Segment(path.substr(0, slash));
            SceneObject* next = nullptr;
            int seen = 0;  // same-named ones before; counted up, so no "@k" can make it wrap
            if (first) {
                for (SceneObject* r : roots_)
                    if (r->Name() == name && seen++ == k) {
                        next = r;
                        break;
                    }
            } else {
                Transform* t = cur->transform();
                for (int i = 0; i < t->childCount(); ++i)
                    if (t->GetChild(i)->gameObject()->Name() == name && seen++ == k) {
                        next = t->GetChild(i)->gameObject();
                        break;
                    }
            }
            if (!next) return nullptr;
            cur = next;
            first = false;
            if (slash == std::string_view::npos) return cur;
            path = path.substr(slash + 1);
        }
    }

    std::vector<SceneObject*> roots_;
};

/// Maps objects and components of an original tree onto its copy. Pairs are added while the tree is
/// copied (each original once) and sorted once before the first Remap; a tree is copied in one go, so
/// a flat list serves it with one allocation rather than one a node.
class CloneRefs : public RefContext {
  public:
    CloneRefs() = default;
    /// Room for `expected` pairs before the list grows.
    explicit CloneRefs(size_t expected) { pairs_.reserve(expected); }
    void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
    /// Ends the adding: Remap may be called from here on.
    void Seal() { std::sort(pairs_.begin(), pairs_.end(), ByOriginal); }
    Json Write(const Object*) const override { return nullptr; }
    Ref<Object> Resolve(const Json&) const override { return {}; }
    // Binary search, valid only after Seal. An object that is not part of the copied tree is
    // returned unchanged, so a reference leading out of the tree still points at the same object
    // in the copy, and null stays null.
    Object* Remap(Object* original) const override {
        const Object* key = original;
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), Pair(key, nullptr), ByOriginal);
        return it != pairs_.end() && it->first == key ? it->second : original;
    }

  private:
    using Pair = std::pair<const Object*, Object*>;
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    static bool ByOriginal(const Pair& a, const Pair& b) {
        return std::less<const Object*>()(a.first, b.first);
    }
    std::vector<Pair> pairs_;
};

// Loads a vector with the same codec that component fields use. The empty CloneRefs only fills the
// context parameter.
Vector2 V2(const Json& j) {
    Vector2 v;
    FieldCodec<Vector2>::Load(v, j, CloneRefs{});
    return v;
}
Vector3 V3(const Json& j) {
    Vector3 v;
    FieldCodec<Vector3>::Load(v, j, CloneRefs{});
    return v;
}
Json J(Vector2 v) {
    return Json::array({v.x, v.y});
}
Json J(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

// The fields of one component, put aside by BuildNode until LoadFields runs. The fields pointer
// leads into the source document, which must stay alive and unchanged until then. The where path
// is kept for error messages.
struct PendingFields {
    Ref<Component> component;
    const ComponentType* type;
    const Json* fields;
    std::string where;
};

// Sets just the values the node gives; a missing key leaves the transform's current value, apart
// from the anchored position below.
void ApplyTransform(Transform& t, const Json& node) {
    if (auto it = node.find("transform"); it != node.end()) {
        if (it->contains("position")) t.SetLocalPosition(V3((*it)["position"]));
        if (it->contains("rotation")) t.SetLocalEulerAngles(V3((*it)["rotation"]));
        if (it->contains("scale")) t.SetLocalScale(V3((*it)["scale"]));
    }
    if (auto it = node.find("rect"); it != node.end()) {
        // The cast relies on BuildNode, which creates a rectangle transform exactly when the node
        // has a "rect" key.
        auto* r = dynamic_cast<RectTransform*>(&t);
        if (it->contains("anchorMin")) r->SetAnchorMin(V2((*it)["anchorMin"]));
        if (it->contains("anchorMax")) r->SetAnchorMax(V2((*it)["anchorMax"]));
        if (it->contains("pivot")) r->SetPivot(V2((*it)["pivot"]));
        if (it->contains("sizeDelta")) r->SetSizeDelta(V2((*it)["sizeDelta"]));
        // Without an anchored position the element sits where its anchors put it (an offset of zero),
        // unless its place is given as a position.
        const bool placed = node.contains("transform") && node["transform"].contains("position");
        // An explicit anchored position is applied last, so it has the final say even when the
        // node also gives a position.
        if (it->contains("anchoredPosition"))
            r->SetAnchoredPosition(V2((*it)["anchoredPosition"]));
        else if (!placed)
            r->SetAnchoredPosition({0, 0});
    }
}

// Creates one object with its components and then, recursively, its children. The where argument
// is the path of names down to the parent, empty for a root, and serves error messages only.
// Component fields are not loaded here but appended to pending, so the caller must run LoadFields
// once the whole document is built.
Ref<SceneObject> BuildNode(const Json& node, Transform* parent, const std::string& where,
                           std::vector<PendingFields>& pending) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string())
        throw SceneDocumentError(where + ": an object needs a \"name\"");
    const std::string name = node["name"].get<std::string>();
    const std::string here = where.empty() ? name : where + "/" + name;
    // A value of the wrong type or shape ("tag": 1, "position": [1]) is a bad document, like any other.
    try {
        const bool rect = node.contains("rect");
        Ref<SceneObject> o =
            SceneObject::CreateTemplate(name, rect ? TransformKind::Rect : TransformKind::Plain);
        o->SetTag(node.value("tag", std::string("Untagged")));
        if (auto it = node.find("layer"); it != node.end()) o->SetLayer(LoadInteger<int>(*it));
        o->SetActive(node.value("active", true));
        // The parent is set before the transform values, which are local and so are read relative
        // to it.
        if (parent) o->transform()->SetParent(parent, false);
        ApplyTransform(*o->transform(), node);
        if (auto it = node.find("components"); it != node.end()) {
            for (const auto& cj : *it) {
                const std::string type_name = cj.value("type", std::string());
                const ComponentType* type = ComponentTypes::Find(type_name);
                if (!type)
                    throw SceneDocumentError(fmt::format("{}: unknown component type '{}'", here, type_name));
                Ref<Component> c = type->create();
                c->SetEnabled(cj.value("enabled", true));
                o->AttachComponent(c);
                // Loading the fields now would fail for a reference to a sibling or child that has
                // not been created yet.
                if (auto f = cj.find("fields"); f != cj.end()) {
                    if (!f->is_object())
                        throw SceneDocumentError(fmt::format("{}: the fields of {} must be an object, not {}",
                                                             here, type_name, f->dump()));
                    pending.push_back({c, type, &*f, here});
                }
            }
        }
        if (auto it = node.find("children"); it != node.end())
            for (const auto& child : *it) BuildNode(child, o->transform(), here, pending);
        return o;
    } catch (const Json::exception& e) {
        // Adds the object's path to the message. A SceneDocumentError from a child passes both
        // handlers untouched, so its path is not prefixed again at each level on the way up.
        throw SceneDocumentError(fmt::format("{}: {}", here, e.what()));
    } catch (const FieldError& e) {
        throw SceneDocumentError(fmt::format("{}: {}", here, e.what()));
    }
}

// The second pass. It expects ctx to cover the finished tree, since loading a field may resolve a
// path to any object in it. Fields the document leaves out are not touched, so they keep what the
// component was created with; a key the type does not know is an error.
void LoadFields(const std::vector<PendingFields>& pending, const RefContext& ctx) {
    for (const auto& p : pending) {
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            const FieldInfo* field = nullptr;
            for (const auto& f : p.type->fields)
                if (f.name == it.key()) field = &f;
            if (!field)
                throw SceneDocumentError(
                    fmt::format("{}: {} has no field '{}'", p.where, p.type->name, it.key()));
            try {
                field->load(*p.component, it.value(), ctx);
            } catch (const SceneDocumentError& e) {
                // Resolve knows only the reference that failed, so the object, component and field
                // are added here.
                throw SceneDocumentError(
                    fmt::format("{}: {}.{}: {}", p.where, p.type->name, it.key(), e.what()));
            } catch (const FieldError& e) {
                throw SceneDocumentError(
                    fmt::format("{}: {}.{}: {}", p.where, p.type->name, it.key(), e.what()));
            } catch (const Json::exception& e) {
                throw SceneDocumentError(
                    fmt::format("{}: {}.{}: {}", p.where, p.type->name, it.key(), e.what()));
            }
        }
    }
}

// Writes a node that BuildNode can read back. Tag, layer and active are left out at "Untagged", 0
// and true, so those values must stay in step with what a new object gets when the keys are
// missing.
Json SaveNode(const SceneObject& o, const RefContext& ctx) {
    Json node{{"name", o.Name()}};
    if (o.tag() != "Untagged") node["tag"] = o.tag();
    if (o.layer() != 0) node["layer"] = o.layer();
    if (!o.activeSelf()) node["active"] = false;
    const Transform& t = *o.transform();
    node["transform"] = {{"position", J(t.localPosition())},
                         {"rotation", J(t.localEulerAngles())},
                         {"scale", J(t.localScale())}};
    if (const RectTransform* r = o.rectTransform())
        node["rect"] = {{"anchorMin", J(r->anchorMin())},
                        {"anchorMax", J(r->anchorMax())},
                        {"pivot", J(r->pivot())},
                        {"sizeDelta", J(r->sizeDelta())},
                        {"anchoredPosition", J(r->anchoredPosition())}};
    Json components = Json::array();
    for (const auto& c : o.Components()) {
        // The transform is also in the component list, but its values are already in "transform"
        // and "rect".
        if (c.raw() == o.transform()) continue;
        const ComponentType* type = ComponentTypes::Find(c->TypeName());
        if (!type) continue;  // host-only components are not part of documents
        Json cj{{"type", type->name}};
        if (!c->enabled()) cj["enabled"] = false;
        Json fields = Json::object();
        // Writes every registered field, whatever its value; ctx turns references into paths.
        for (const auto& f : type->fields) fields[f.name] = f.save(*c, ctx);
        if (!fields.empty()) cj["fields"] = std::move(fields);
        components.push_back(std::move(cj));
    }
    if (!components.empty()) node["components"] = std::move(components);
    if (t.childCount() > 0) {
        Json children = Json::array();
        // Children are written in sibling order, which the "@k" in reference paths depends on.
        for (int i = 0; i < t.childCount(); ++i)
            children.push_back(SaveNode(*t.GetChild(i)->gameObject(), ctx));
        node["children"] = std::move(children);
    }
    return node;
}

/// A component copied by CloneNode, whose fields are copied once the whole tree exists.
struct ComponentCopy {
    const ComponentType* type;
    const Component* source;
    Component* copy;
};

// Copies one object and its subtree, recording each original and its copy in refs. Component
// fields are not copied yet: their references can only be remapped once the whole tree is in refs,
// so the components are listed in copies for the caller.
Ref<SceneObject> CloneNode(const SceneObject& src, Transform* parent, CloneRefs& refs,
                           std::vector<ComponentCopy>& copies) {
    const RectTransform* src_rect = src.rectTransform();
    Ref<SceneObject> o =
        SceneObject::CreateTemplate(src.Name(), src_rect ? TransformKind::Rect : TransformKind::Plain);
    // The object, its transform and, further down, its components each get their own pair, because
    // a field may refer to any of them.
    refs.Add(&src, o.raw());
    refs.Add(src.transform(), o->transform());
    o->SetTag(src.tag());
    o->SetLayer(src.layer());
    o->SetActive(src.activeSelf());
    if (parent) o->transform()->SetParent(parent, false);
    Transform& t = *o->transform();
    t.SetLocalPosition(src.transform()->localPosition());
    t.SetLocalRotation(src.transform()->localRotation());
    t.SetLocalScale(src.transform()->localScale());
    if (src_rect) {
        RectTransform& r = *o->rectTransform();
        r.SetAnchorMin(src_rect->anchorMin());
        r.SetAnchorMax(src_rect->anchorMax());
        r.SetPivot(src_rect->pivot());
        r.SetSizeDelta(src_rect->sizeDelta());
    }
    for (const auto& c : src.Components()) {
        // The transform was copied by hand above, and the new object already has its own.
        if (c.raw() == src.transform() || c->IsDestroyed()) continue;
        const Component& component = *c.raw();
        const ComponentType* type = ComponentTypes::Find(c->TypeName());
        // SaveNode leaves out an unregistered component, but a copy fails instead of coming out
        // incomplete.
        if (!type)
            throw SceneDocumentError(fmt::format("cannot copy '{}': a component of type {} is not registered",
                                                 src.Name(), typeid(component).name()));
        Ref<Component> copy = type->create();
        copy->SetEnabled(c->enabled());
        o->AttachComponent(copy);
        refs.Add(c.raw(), copy.raw());
        copies.push_back({type, c.raw(), copy.raw()});
    }
    for (int i = 0; i < src.transform()->childCount(); ++i)
        CloneNode(*src.transform()->GetChild(i)->gameObject(), o->transform(), refs, copies);
    return o;
}

}  // namespace

// Prefixes the parse error with what, and turns it into the same exception type the builders
// throw, so callers have one type to catch.
Json ParseDocument(std::string_view text, std::string_view what) {
    try {
        return ParseBoundedJson(text);
    } catch (const JsonDocumentError& e) {
        throw SceneDocumentError(fmt::format("{}: {}", what, e.what()));
    }
}

Ref<SceneObject> BuildTemplate(const Json& node) {
    std::vector<PendingFields> pending;
    Ref<SceneObject> root;
    // Declared outside the try block so that it also spans the cleanup in the handler.
    World::BuildScope building;
    try {
        root = BuildNode(node, nullptr, "", pending);
        // The root is the only one in the context, so references in a template are resolved inside
        // its own tree.
        LoadFields(pending, DocumentRefs({root.raw()}));
    } catch (...) {
        if (root) World::DestroyNow(*root);  // references set so far must not keep the half-built tree alive
        throw;
    }
    return root;
}

// Builds all roots before loading any fields, so that an object may refer to one under a later
// root. If a field then fails to load, all the roots are destroyed and the exception goes on to
// the caller.
std::vector<Ref<SceneObject>> BuildSceneObjects(const Json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        throw SceneDocumentError("a scene needs an \"objects\" array");
    std::vector<PendingFields> pending;
    std::vector<Ref<SceneObject>> roots;
    World::BuildScope building;
    try {
        for (const auto& node : scene["objects"]) roots.push_back(BuildNode(node, nullptr, "", pending));
        std::vector<SceneObject*> raw;
        for (auto& r : roots) raw.push_back(r.raw());
        LoadFields(pending, DocumentRefs(raw));
    } catch (...) {
        for (auto& r : roots) World::DestroyNow(*r);
        throw;
    }
    return roots;
}

void AddSceneRoots(const std::vector<Ref<SceneObject>>& roots) {
    for (auto& r : roots) World::AddRoot(r);
}

// A document that fails to build throws before AddSceneRoots, so none of its objects reach the
// loaded scene.
std::vector<Ref<SceneObject>> BuildSceneRoots(const Json& scene) {
    std::vector<Ref<SceneObject>> roots = BuildSceneObjects(scene);
    AddSceneRoots(roots);
    return roots;
}

Json SaveObjectTree(const SceneObject& root) {
    // DocumentRefs keeps non-const pointers because Resolve hands out objects; saving only writes
    // references, so the cast does not lead to a change.
    return SaveNode(root, DocumentRefs({const_cast<SceneObject*>(&root)}));
}

Json SaveScene(std::string_view name, const std::vector<Ref<SceneObject>>& roots) {
    std::vector<SceneObject*> raw;
    for (auto& r : roots) raw.push_back(r.raw());
    // One context for all the roots, so a reference from one root's tree into another's is saved
    // as a path.
    DocumentRefs ctx(raw);
    Json objects = Json::array();
    for (auto& r : roots) objects.push_back(SaveNode(*r, ctx));
    return Json{{"name", name}, {"objects", std::move(objects)}};
}

// Clones the tree, seals the map, copies the fields through it, and only then puts the copy under
// its parent or into the loaded scene. The original is not modified.
Ref<SceneObject> Instantiate(const SceneObject& original, Transform* parent) {
    // The sizes here and below are just starting capacities; both lists grow for a larger tree.
    CloneRefs refs(8);  // a small template's objects, transforms and components
    std::vector<ComponentCopy> copies;
    copies.reserve(4);
    Ref<SceneObject> copy;
    {
        World::BuildScope building;
        copy = CloneNode(original, nullptr, refs, copies);
        // Must come after the last Add and before the first field copy, whose Remap searches the
        // sorted list.
        refs.Seal();
        for (const ComponentCopy& c : copies)
            for (const auto& f : c.type->fields) f.copy(*c.copy, *c.source, refs);
        // Only the root is renamed: "Door" becomes "Door(Clone)" while its children keep their
        // names.
        copy->SetName(original.Name() + "(Clone)");
    }
    if (parent)
        copy->transform()->SetParent(parent, false);
    else
        World::AddRoot(copy);
    return copy;
}

}  // namespace hollin::engine
