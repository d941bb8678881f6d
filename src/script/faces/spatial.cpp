/*
 * Exposes cameras, physics, lights, materials, sprites, renderers, particles and animation to
 * scripts, in two halves. RegisterSpatialFaces declares its classes and enumerations at once,
 * while RegisterLazySpatialFaces leaves builders with the registry, to run when a class is first
 * used. The lazy classes build on the eager half, naming bases such as Collider and Renderer from
 * it. FieldProperties supplies members from a class's field list, and the code here adds methods,
 * computed values and defaults. A particle system's settings are reached through view objects that
 * write to the system itself.
 */
#include "script/faces/faces.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/binding.h"
#include "binding/enumeration.h"
#include "binding/field_properties.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/spatial/animation.h"
#include "engine/spatial/animator.h"
#include "engine/spatial/bodies.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/collider_shapes.h"
#include "engine/spatial/light.h"
#include "engine/spatial/line_renderers.h"
#include "engine/spatial/particle_system.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/render_assets.h"
#include "engine/spatial/renderer.h"
#include "engine/spatial/spatial_fields.h"
#include "script/faces/engine_convert.h"
#include "script/util/script_callback.h"

namespace hollin::script {

namespace {

using binding::ClassRegistry;
using binding::Enumeration;
using binding::FieldProperties;
using binding::FunctionRef;
using binding::MemberProperty;
using namespace engine;

/// The first enabled camera on an active object tagged "MainCamera", or empty.
Ref<Camera> MainCamera() {
    // Only the camera that GetComponent returns is tried for each object; if it is disabled the
    // search goes on with the next tagged object. When several qualify, the order of the tag
    // search decides.
    for (const Ref<SceneObject>& o : SceneObject::FindGameObjectsWithTag("MainCamera"))
        if (o && o->activeInHierarchy())
            if (Ref<Camera> c = o->GetComponent<Camera>(); c && c->enabled()) return c;
    // Reached when no tagged object is active with an enabled camera. The search is repeated at
    // each read of Camera.main, so the answer can change as objects are switched on and off.
    return {};
}

/// One settings group of a particle system (its main settings, its emission), as scripts reach it
/// through `system.main` or `system.emission`. It reads and writes the system itself, so a change
/// made through it is the system's; once the system is destroyed every access is an error.
template <int Group>
class ParticleModuleView final : public Object {
  public:
    // Group takes no part in the behaviour; it makes the main and emission views two distinct C++
    // types, so each can be registered as a script class with its own properties.
    explicit ParticleModuleView(ParticleSystem& system) : system_(&system) {}
    ParticleSystem& system() const {
        // Looked up at each access and not once at construction, because a script may keep the
        // view in a variable after the system is gone. The method is const yet returns a mutable
        // system, which lets getters and setters share this one check.
        ParticleSystem* s = system_.get();
        if (!s) throw binding::HostError("ParticleSystem module: its particle system has been destroyed");
        return *s;
    }

  private:
    // A reference that can be asked whether its target still exists; a plain pointer would dangle
    // once the system is destroyed.
    Ref<ParticleSystem> system_;
};
using MainModuleView = ParticleModuleView<0>;
using EmissionModuleView = ParticleModuleView<1>;

/// A read-write property of a particle-system module over a member of its system.
template <class View, class V, class B>
void ModuleField(B& builder, std::string_view name, V ParticleSystem::*member) {
    // Both directions go through system(), so reading and writing raise the same error after the
    // system's destruction. The caller has to spell out View, which cannot be deduced from the
    // arguments, while the value and builder types are deduced.
    builder.Property(
        name, [member](const View& m) { return m.system().*member; },
        [member](View& m, V v) { m.system().*member = std::move(v); });
}

// ---- the classes built on their first use ----

void BuildColliders(ClassRegistry& registry) {
    // The builder captures nothing and uses the registry it is passed, so it can run after this
    // function has returned. The same holds for the other Preload calls in this group.
    registry.Preload<BoxCollider>("Engine.BoxCollider", [](ClassRegistry& r) {
        auto c = r.Class<BoxCollider>("BoxCollider").Base<Collider>();
        FieldProperties(c);
    });
    registry.Preload<MeshCollider>("Engine.MeshCollider", [](ClassRegistry& r) {
        auto c = r.Class<MeshCollider>("MeshCollider").Base<Collider>();
        FieldProperties(c);
    });
    registry.Preload<SphereCollider>("Engine.SphereCollider", [](ClassRegistry& r) {
        auto c = r.Class<SphereCollider>("SphereCollider").Base<Collider>();
        FieldProperties(c);
    });
    registry.Preload<CapsuleCollider>("Engine.CapsuleCollider", [](ClassRegistry& r) {
        auto c = r.Class<CapsuleCollider>("CapsuleCollider").Base<Collider>();
        FieldProperties(c);
    });
    registry.Preload<CharacterController>("Engine.CharacterController", [](ClassRegistry& r) {
        auto c = r.Class<CharacterController>("CharacterController").Base<Collider>();
        // Unlike the four shapes above, which consist of their fields alone, the controller has
        // methods of its own. Move and SimpleMove hand the engine's result back to the script, and
        // isGrounded can only be read.
        c.Method("Move", [](CharacterController& cc, Vector3 motion) { return cc.Move(motion); })
            .Method("SimpleMove", [](CharacterController& cc, Vector3 speed) { return cc.SimpleMove(speed); })
            .Property("isGrounded", [](const CharacterController& cc) { return cc.isGrounded(); });
        FieldProperties(c);
    });
}

void BuildAnimation(ClassRegistry& registry) {
    registry.Preload<Animation>("Engine.Animation", [](ClassRegistry& r) {
        auto c = r.Class<Animation>("Animation").Base<Component>();
        c.Method("AddClip", [](Animation& a, const Ref<AnimationClip>& clip,
                               const std::string& name) { a.AddClip(clip, name); })
            .Method("RemoveClip", [](Animation& a, const std::string& name) { a.RemoveClip(name); })
            .Method("GetClipCount", [](const Animation& a) { return a.GetClipCount(); })
            // What animation["walk"] means to game scripts: the state of that name, or nil.
            .Method("get_Item", [](const Animation& a, const std::string& name) { return a.State(name); })
            .Method(
                "Play", [](Animation& a) { return a.Play(); },
                [](Animation& a, const std::string& name) { return a.Play(name); },
                [](Animation& a, const std::string& name, PlayMode mode) { return a.Play(name, mode); })
            .Method("CrossFade", [](Animation& a, const std::string& name,
                                    std::optional<float>) { return a.CrossFade(name); })
            .Method("PlayQueued",
                    [](Animation& a, const std::string& name, std::optional<QueueMode> mode) {
                        // With no mode given the clip is queued as CompleteOthers; a script has to
                        // pass QueueMode.PlayNow to get the other behaviour.
                        return a.PlayQueued(name, mode.value_or(QueueMode::CompleteOthers));
                    })
            .Method(
                "Stop", [](Animation& a) { a.Stop(); },
                [](Animation& a, const std::string& name) { a.Stop(name); })
            .Method("IsPlaying",
                    [](const Animation& a, const std::string& name) { return a.IsPlaying(name); })
            .Property("isPlaying", [](const Animation& a) { return a.isPlaying(); });
        FieldProperties(c);
        // For scripts only: templates hold no default clip, it is set at run time.
        MemberProperty(c, "clip", &Animation::clip);
    });
    registry.Preload<AnimationClip>("Engine.AnimationClip", [](ClassRegistry& r) {
        auto c = r.Class<AnimationClip>("AnimationClip").Base<Asset>();
        // A clip made by a script without a name is called "New Animation". The name goes to the
        // Asset-based object at construction, and the members below are reached separately.
        c.Constructor([](std::optional<std::string> name) {
            return MakeRef<AnimationClip>(name.value_or("New Animation"));
        });
        MemberProperty(c, "length", &AnimationClip::length);
        MemberProperty(c, "frameRate", &AnimationClip::frameRate);
        MemberProperty(c, "wrapMode", &AnimationClip::wrapMode);
        MemberProperty(c, "legacy", &AnimationClip::legacy);
    });
    // This is the state of one clip in an Animation, not the type of the same name in the skeleton
    // faces, which plays animations on tracks.
    registry.Preload<AnimationState>("Engine.AnimationState", [](ClassRegistry& r) {
        auto c = r.Class<AnimationState>("AnimationState").Base<Object>();
        // The clip and length have no setter. normalizedTime is written through SetNormalizedTime,
        // whereas time below is a plain member of the state.
        c.Property("clip", [](const AnimationState& s) { return s.clip(); })
            .Property("length", [](const AnimationState& s) { return s.length(); })
            .Property(
                "normalizedTime", [](const AnimationState& s) { return s.normalizedTime(); },
                [](AnimationState& s, float t) { s.SetNormalizedTime(t); });
        MemberProperty(c, "time", &AnimationState::time);
        MemberProperty(c, "speed", &AnimationState::speed);
        MemberProperty(c, "weight", &AnimationState::weight);
        MemberProperty(c, "layer", &AnimationState::layer);
        MemberProperty(c, "enabled", &AnimationState::enabled);
        MemberProperty(c, "wrapMode", &AnimationState::wrapMode);
    });
    // No C++ class is given to Preload, since the enumeration is over plain int; only the script
    // name leads to this builder.
    registry.Preload("Engine.BlendWeights", [](ClassRegistry& r) {
        // The values are the bone counts themselves, so they are not consecutive: FourBones is 4,
        // and there is no constant for 3.
        Enumeration<int>(r, "BlendWeights", {{"OneBone", 1}, {"TwoBones", 2}, {"FourBones", 4}});
    });
}

void BuildRendering(ClassRegistry& registry) {
    // Has no members of its own; what scripts can do with it comes from Renderer.
    registry.Preload<MeshRenderer>("Engine.MeshRenderer", [](ClassRegistry& r) {
        r.Class<MeshRenderer>("MeshRenderer").Base<Renderer>();
    });
    registry.Preload<ParticleSystem>("Engine.ParticleSystem", [](ClassRegistry& r) {
        auto c = r.Class<ParticleSystem>("ParticleSystem").Base<Component>();
        // Each read of main or emission makes a new view over the same system. Setting
        // system.main.startSpeed to 5 therefore lasts although the view is dropped at once,
        // because the value is stored in the system. Play, Stop, Pause and Clear accept an
        // optional flag that does not alter the call, so scripts may pass it or leave it out.
        c.Method("Play", [](ParticleSystem& p, std::optional<bool>) { p.Play(); })
            .Method("Stop", [](ParticleSystem& p, std::optional<bool>) { p.Stop(); })
            .Method("Pause", [](ParticleSystem& p, std::optional<bool>) { p.Pause(); })
            .Method("Clear", [](ParticleSystem& p, std::optional<bool>) { p.Clear(); })
            .Property("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
            .Property("isPaused", [](const ParticleSystem& p) { return p.isPaused(); })
            .Property("isStopped", [](const ParticleSystem& p) { return p.isStopped(); })
            .Property("time", [](const ParticleSystem& p) { return p.time(); })
            .Property("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
            .Property("main", [](ParticleSystem& p) { return MakeRef<MainModuleView>(p); })
            .Property("emission", [](ParticleSystem& p) { return MakeRef<EmissionModuleView>(p); });
        FieldProperties(c);
    });
}

void BuildTextureAndBody(ClassRegistry& registry) {
    registry.Preload<RenderTexture>("Engine.RenderTexture", [](ClassRegistry& r) {
        r.Class<RenderTexture>("RenderTexture")
            .Base<Object>()
            .Constructor([](int w, int h, std::optional<int> depth) {
                // The depth argument may be left out and is then 24. Width, height and depth are
                // given here once; the properties below offer scripts no way to change them.
                return MakeRef<RenderTexture>(w, h, depth.value_or(24));
            })
            .Property("width", [](const RenderTexture& t) { return t.width; })
            .Property("height", [](const RenderTexture& t) { return t.height; })
            .Property("depth", [](const RenderTexture& t) { return t.depth; })
            .Method("Create", [](RenderTexture& t) { return t.Create(); })
            .Method("Release", [](RenderTexture& t) { t.Release(); })
            .Method("IsCreated", [](const RenderTexture& t) { return t.IsCreated(); });
    });
    registry.Preload<Rigidbody>("Engine.Rigidbody", [](ClassRegistry& r) {
        auto c = r.Class<Rigidbody>("Rigidbody").Base<Component>();
        // The body's whole script surface beyond Component comes from its field list, so a new
        // script property belongs in that list unless it needs code.
        FieldProperties(c);
    });
}

}  // namespace

// Declares the eager half. The builders of classes with further members are kept in variables, so
// that FieldProperties and MemberProperty can add to the same class after the chained calls.
void RegisterSpatialFaces(ClassRegistry& r) {
    Enumeration<CameraClearFlags>(r, "CameraClearFlags",
                                  {{"Skybox", CameraClearFlags::Skybox},
                                   {"SolidColor", CameraClearFlags::SolidColor},
                                   {"Depth", CameraClearFlags::Depth},
                                   {"Nothing", CameraClearFlags::Nothing}});
    // Render listeners: function(camera), told for each enabled camera once a frame after the late
    // updates, pre-render then post-render.
    const auto render_listener = [](const char* name, auto add, auto remove) {
        // Returns the function that scripts will call, so the captures are copies that outlive
        // this registration. The name is kept as a bare pointer and must stay valid as long; the
        // string literals passed below do.
        return [name, add, remove](FunctionRef fn) {
            // The prefix makes the full name, such as "Camera.AddPreRender", that goes with this
            // listener. The add and remove functions are passed together and have to belong to the
            // same event, or an id would be looked up in the wrong list.
            return AddSelfRemovingListener<Ref<Camera>>(
                std::string("Camera.") + name, std::move(fn),
                [add](std::function<void(Ref<Camera>)> told) {
                    // The engine tells its listeners a Camera&, while the script callback takes a
                    // Ref<Camera>; this lambda converts between them. It owns the callback by
                    // moving it in, as the outer lambda's parameter is gone after the call.
                    return add([told = std::move(told)](Camera& c) { told(Ref<Camera>(&c)); });
                },
                remove);
        };
    };
    auto camera =
        r.Class<Camera>("Camera")
            .Base<Component>()
            .StaticProperty("main", [] { return MainCamera(); })
            .StaticProperty("allCameras", [] { return Camera::allCameras(); })
            .Static("AddPreRender", render_listener("AddPreRender", &Camera::AddPreRenderListener,
                                                    &Camera::RemovePreRenderListener))
            .Static("RemovePreRender", [](int id) { Camera::RemovePreRenderListener(id); })
            .Static("AddPostRender", render_listener("AddPostRender", &Camera::AddPostRenderListener,
                                                     &Camera::RemovePostRenderListener))
            .Static("RemovePostRender", [](int id) { Camera::RemovePostRenderListener(id); })
            .Property("pixelRect", [](const Camera& c) { return c.pixelRect(); })
            .Property("aspect", [](const Camera& c) { return c.aspect(); })
            .Method("ScreenPointToRay", [](const Camera& c, Vector3 p) { return c.ScreenPointToRay(p); })
            .Method("WorldToScreenPoint", [](const Camera& c, Vector3 p) { return c.WorldToScreenPoint(p); })
            .Method("ScreenToWorldPoint", [](const Camera& c, Vector3 p) { return c.ScreenToWorldPoint(p); });
    // Adds the camera's listed fields to the computed values above, of which pixelRect and aspect
    // are read-only.
    FieldProperties(camera);

    // The common base of the shapes and the character controller that are built on first use. The
    // fields added here are therefore available on each of them.
    auto collider = r.Class<Collider>("Collider").Base<Component>();
    FieldProperties(collider);
    // Raycast(origin, direction [, maxDistance [, layerMask]]) -> {collider, point, distance} or nil.
    r.StaticClass("Physics").Static(
        "Raycast", [](Vector3 origin, Vector3 direction, std::optional<float> max_distance,
                      std::optional<std::int64_t> layer_mask) {
            // Without a distance the ray has no end, and without a mask it tests every layer. The
            // mask arrives as a 64-bit integer so that both signed and unsigned spellings fit: -1
            // and 4294967295 become the same 32 bits, all set. Narrowing the parameter to int
            // would lose the second form.
            return Physics::Raycast(
                {origin, direction}, max_distance.value_or(std::numeric_limits<float>::infinity()),
                layer_mask ? static_cast<std::uint32_t>(*layer_mask) : LayerMask::kEverything);
        });

    Enumeration<CollisionFlags>(r, "CollisionFlags",
                                {{"None", CollisionFlags::None},
                                 {"Sides", CollisionFlags::Sides},
                                 {"Above", CollisionFlags::Above},
                                 {"Below", CollisionFlags::Below}});

    Enumeration<LightType>(r, "LightType",
                           {{"Spot", LightType::Spot},
                            {"Directional", LightType::Directional},
                            {"Point", LightType::Point},
                            {"Area", LightType::Area}});
    Enumeration<LightShadows>(
        r, "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    auto light = r.Class<Light>("Light").Base<Component>();
    FieldProperties(light);

    r.Class<Shader>("Shader").Base<Object>().Static(
        "Find", [](const std::string& name) { return Shader::Find(name); });

    auto material = r.Class<Material>("Material").Base<Object>();
    // The two constructors are told apart by the type of their argument: a shader starts a new
    // material, a material is copied.
    material
        .Constructor([](const Ref<Shader>& shader) { return MakeRef<Material>(shader); },
                     [](const Ref<Material>& source) {
                         // The copy dereferences its source, so an empty reference has to be
                         // turned into a script error first.
                         if (!source) throw binding::HostError("Material.New: the material to copy is nil");
                         return Material::Copy(*source);
                     })
        .Property(
            "color", [](const Material& m) { return m.color(); }, [](Material& m, Color c) { m.SetColor(c); })
        .Property(
            "mainTexture", [](const Material& m) { return m.mainTexture(); },
            [](Material& m, const Ref<Texture2D>& t) { m.SetMainTexture(t); })
        .Method("HasProperty", [](const Material& m, const std::string& n) { return m.HasProperty(n); })
        .Method("SetFloat", [](Material& m, const std::string& n, float v) { m.SetFloat(n, v); })
        .Method("GetFloat", [](const Material& m, const std::string& n) { return m.GetFloat(n); })
        .Method("SetColor", [](Material& m, const std::string& n, Color c) { m.SetColor(n, c); })
        .Method("GetColor", [](const Material& m, const std::string& n) { return m.GetColor(n); })
        .Method("SetTexture",
                [](Material& m, const std::string& n, const Ref<Texture2D>& t) { m.SetTexture(n, t); })
        .Method("GetTexture", [](const Material& m, const std::string& n) { return m.GetTexture(n); });
    // These are plain members of Material, unlike color and mainTexture, which go through accessor
    // functions.
    MemberProperty(material, "shader", &Material::shader);
    MemberProperty(material, "renderQueue", &Material::renderQueue);

    auto sprite = r.Class<Sprite>("Sprite").Base<Object>();
    sprite.Static("Create",
                  [](const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, std::optional<float> ppu) {
                      // A missing last argument becomes 100 pixels per unit, at which 200 pixels
                      // make 2 units.
                      return Sprite::Create(texture, rect, pivot, ppu.value_or(100));
                  });
    MemberProperty(sprite, "texture", &Sprite::texture);
    MemberProperty(sprite, "rect", &Sprite::rect);
    MemberProperty(sprite, "pivot", &Sprite::pivot);
    MemberProperty(sprite, "pixelsPerUnit", &Sprite::pixelsPerUnit);

    // The sorting layer's id is declared by hand because it goes through an accessor pair. As the
    // base of the renderers below and of MeshRenderer, this class passes it on to all of them.
    auto renderer = r.Class<Renderer>("Renderer");
    renderer.Base<Component>().Property(
        "sortingLayerID", [](const Renderer& x) { return x.sortingLayerID(); },
        [](Renderer& x, int id) { x.SetSortingLayerID(id); });
    FieldProperties(renderer);

    auto sprite_renderer = r.Class<SpriteRenderer>("SpriteRenderer").Base<Renderer>();
    FieldProperties(sprite_renderer);
    // Adds nothing to Renderer, but gives scripts a separate class for this renderer type.
    r.Class<ParticleSystemRenderer>("ParticleSystemRenderer").Base<Renderer>();

    auto skinned = r.Class<SkinnedMeshRenderer>("SkinnedMeshRenderer").Base<Renderer>();
    FieldProperties(skinned);

    auto line = r.Class<LineRenderer>("LineRenderer").Base<Renderer>();
    // SetPositions replaces the whole list, so its length changes too: after passing five points
    // GetPositions returns five, whatever was there before. GetPositions returns a copy, so
    // changing that list leaves the line as it was until it is passed back to SetPositions.
    line.Property(
            "positionCount", [](const LineRenderer& l) { return l.positionCount(); },
            [](LineRenderer& l, int n) { l.SetPositionCount(n); })
        .Method("SetPosition", [](LineRenderer& l, int i, Vector3 p) { l.SetPosition(i, p); })
        .Method("GetPosition", [](const LineRenderer& l, int i) { return l.GetPosition(i); })
        .Method("SetPositions", [](LineRenderer& l, const std::vector<Vector3>& p) { l.positions = p; })
        .Method("GetPositions", [](const LineRenderer& l) { return l.positions; });
    FieldProperties(line);

    auto trail = r.Class<TrailRenderer>("TrailRenderer").Base<Renderer>();
    // Clear is the trail's one method of its own here; its settings come from the field list and
    // its sorting from Renderer.
    trail.Method("Clear", [](TrailRenderer& t) { t.Clear(); });
    FieldProperties(trail);

    auto text = r.Class<TextMesh>("TextMesh").Base<Component>();
    FieldProperties(text);

    // Clamp and Once are two script names for one engine value, so a wrapMode set to Clamp reads
    // back equal to Once. The six names cover five values.
    Enumeration<WrapMode>(r, "WrapMode",
                          {{"Default", WrapMode::Default},
                           {"Once", WrapMode::Once},
                           {"Clamp", WrapMode::Once},
                           {"Loop", WrapMode::Loop},
                           {"PingPong", WrapMode::PingPong},
                           {"ClampForever", WrapMode::ClampForever}});
    // PlayMode and QueueMode are declared at once although Animation, whose Play and PlayQueued
    // take them, is built on first use. A script can thus name the constants before it has touched
    // an Animation.
    Enumeration<PlayMode>(r, "PlayMode",
                          {{"StopSameLayer", PlayMode::StopSameLayer}, {"StopAll", PlayMode::StopAll}});
    Enumeration<QueueMode>(r, "QueueMode",
                           {{"CompleteOthers", QueueMode::CompleteOthers}, {"PlayNow", QueueMode::PlayNow}});

    // Parameters are addressed by name, with a setter and a getter for each of bool, float and
    // integer. A trigger has no value to pass: it is set, reset or queried. The current state is
    // read as a property and changed through Play.
    auto animator = r.Class<Animator>("Animator").Base<Component>();
    animator.Method("SetBool", [](Animator& a, const std::string& n, bool v) { a.SetBool(n, v); })
        .Method("GetBool", [](const Animator& a, const std::string& n) { return a.GetBool(n); })
        .Method("SetFloat", [](Animator& a, const std::string& n, float v) { a.SetFloat(n, v); })
        .Method("GetFloat", [](const Animator& a, const std::string& n) { return a.GetFloat(n); })
        .Method("SetInteger", [](Animator& a, const std::string& n, int v) { a.SetInteger(n, v); })
        .Method("GetInteger", [](const Animator& a, const std::string& n) { return a.GetInteger(n); })
        .Method("SetTrigger", [](Animator& a, const std::string& n) { a.SetTrigger(n); })
        .Method("ResetTrigger", [](Animator& a, const std::string& n) { a.ResetTrigger(n); })
        .Method("IsTriggerSet", [](const Animator& a, const std::string& n) { return a.IsTriggerSet(n); })
        .Method("Play", [](Animator& a, const std::string& state) { a.Play(state); })
        .Property("currentState", [](const Animator& a) { return a.currentState(); });
    FieldProperties(animator);

    // The two view classes are declared between BeginModule and EndModule, which have to stay
    // paired so that later registrations do not land in this module.
    r.BeginModule("ParticleSystemModules");
    auto main = r.Class<MainModuleView>("MainModule").Base<Object>();
    // The view type is written out at each call and must match the builder's class, because the
    // getter and setter take that type as their object.
    ModuleField<MainModuleView>(main, "duration", &ParticleSystem::duration);
    ModuleField<MainModuleView>(main, "loop", &ParticleSystem::loop);
    ModuleField<MainModuleView>(main, "playOnAwake", &ParticleSystem::playOnAwake);
    ModuleField<MainModuleView>(main, "startDelay", &ParticleSystem::startDelay);
    ModuleField<MainModuleView>(main, "startLifetime", &ParticleSystem::startLifetime);
    ModuleField<MainModuleView>(main, "startSpeed", &ParticleSystem::startSpeed);
    ModuleField<MainModuleView>(main, "startSize", &ParticleSystem::startSize);
    ModuleField<MainModuleView>(main, "startColor", &ParticleSystem::startColor);
    // The script name differs from the engine's here: simulationSpeed reads and writes the
    // system's playbackSpeed.
    ModuleField<MainModuleView>(main, "simulationSpeed", &ParticleSystem::playbackSpeed);
    ModuleField<MainModuleView>(main, "maxParticles", &ParticleSystem::maxParticles);
    auto emission = r.Class<EmissionModuleView>("EmissionModule").Base<Object>();
    // Within the emission view the names lose their prefix: enabled is the system's
    // emissionEnabled, and rateOverTime its emissionRate. Turning emission off this way leaves the
    // component's own enabled switch alone.
    ModuleField<EmissionModuleView>(emission, "enabled", &ParticleSystem::emissionEnabled);
    ModuleField<EmissionModuleView>(emission, "rateOverTime", &ParticleSystem::emissionRate);
    r.EndModule();
}

// In the order the thirteen were listed: mesh renderer, particle system, the colliders, the character
// controller, animation, animation clip and state, blend weights, render texture, rigid body.
void RegisterLazySpatialFaces(ClassRegistry& registry) {
    // These calls hand over builders and build no class yet. The order across the four groups
    // gives the listed order, so moving a call or a Preload within a group changes it.
    BuildRendering(registry);
    BuildColliders(registry);
    BuildAnimation(registry);
    BuildTextureAndBody(registry);
}

}  // namespace hollin::script
