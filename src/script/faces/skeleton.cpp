/*
 * Lets scripts inspect skeleton data, put animations on numbered tracks and hear about them as
 * they play. SkeletonData answers queries by name, AnimationState controls the tracks, TrackEntry
 * exposes one entry of a track, and the components lead to their state and skin. Members that
 * several classes share are added by function templates working on each class's builder. Script
 * functions are wrapped by ReportingCallback and stored in the engine objects, so this code keeps
 * no state of its own.
 */
#include "script/faces/faces.h"

#include <optional>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "binding/field_properties.h"
#include "engine/base/asset.h"
#include "engine/scene/component.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_fields.h"
#include "engine/spatial/spatial_fields.h"
#include "script/util/script_callback.h"

namespace hollin::script {

namespace {

using binding::ClassBuilder;
using binding::ClassRegistry;
using binding::FieldProperties;
using binding::FunctionRef;
using engine::Component;
using engine::Ref;
using namespace engine::skeleton;

// Collects the name of each item in the order of the engine's list; an empty list gives an empty
// result. It serves animations, bones and slots, whereas skins() is handed to scripts as it is.
template <class T>
std::vector<std::string> Names(const std::vector<T>& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const T& i : items) names.push_back(i.name);
    return names;
}

void RegisterData(ClassRegistry& r) {
    r.Class<SkeletonData>("SkeletonData")
        .Base<engine::Asset>()
        .Property("width", [](const SkeletonData& d) { return d.width(); })
        .Property("height", [](const SkeletonData& d) { return d.height(); })
        .Method("GetAnimationNames", [](const SkeletonData& d) { return Names(d.animations()); })
        .Method("GetBoneNames", [](const SkeletonData& d) { return Names(d.bones()); })
        .Method("GetSlotNames", [](const SkeletonData& d) { return Names(d.slots()); })
        .Method("GetSkinNames", [](const SkeletonData& d) { return d.skins(); })
        .Method("HasAnimation", [](const SkeletonData& d,
                                   const std::string& name) { return d.FindAnimation(name) != nullptr; })
        // The duration of an animation in seconds, or nil when there is none of that name.
        .Method("GetAnimationDuration", [](const SkeletonData& d, const std::string& name) {
            const AnimationData* a = d.FindAnimation(name);
            // The optional keeps a missing animation apart from one without length: a duration of
            // 0 comes back as 0, not as nil.
            return a ? std::optional<float>(a->duration) : std::nullopt;
        });

    // Scripts only read an event. The members have getters and no setters, so one listener cannot
    // change through them what another sees.
    r.Class<SkeletonEvent>("Event")
        .Base<engine::Object>()
        .Property("name", [](const SkeletonEvent& e) { return e.name; })
        .Property("intValue", [](const SkeletonEvent& e) { return e.intValue; })
        .Property("floatValue", [](const SkeletonEvent& e) { return e.floatValue; })
        .Property("stringValue", [](const SkeletonEvent& e) { return e.stringValue; })
        .Property("time", [](const SkeletonEvent& e) { return e.time; });
}

/// OnStart, OnInterrupt, OnEnd, OnComplete and OnEvent of an entry or a state; each replaces the one
/// before, and nil removes it.
template <class T>
void AddTrackCallbacks(ClassBuilder<T>& b) {
    using Entry = Ref<TrackEntry>;
    // The outer lambda picks the slot and the inner one becomes the script method. The member
    // pointer is captured by value, because the inner lambda is called after this function has
    // returned.
    const auto set = [](TrackCallback TrackCallbacks::*member) {
        return [member](T& x, const FunctionRef& f) { x.callbacks.*member = ReportingCallback<Entry>(f); };
    };
    b.Method("OnStart", set(&TrackCallbacks::start))
        .Method("OnInterrupt", set(&TrackCallbacks::interrupt))
        .Method("OnEnd", set(&TrackCallbacks::end))
        .Method("OnComplete", set(&TrackCallbacks::complete))
        .Method("OnEvent", [](T& x, const FunctionRef& f) {
            // An event callback receives the event as a second argument, so its type does not fit
            // the TrackCallback slots that `set` fills.
            x.callbacks.event = ReportingCallback<Entry, Ref<SkeletonEvent>>(f);
        });
}

void RegisterState(ClassRegistry& r) {
    // The builder stays in a variable because AddTrackCallbacks takes it by non-const reference
    // and goes on adding to the same class.
    auto entry = r.Class<TrackEntry>("TrackEntry");
    entry.Base<engine::Object>()
        .Property("animationName", [](const TrackEntry& e) { return e.animationName(); })
        .Property("animationDuration", [](const TrackEntry& e) { return e.animationDuration(); })
        .Property("trackIndex", [](const TrackEntry& e) { return e.trackIndex(); })
        .Property("trackTime", [](const TrackEntry& e) { return e.trackTime(); })
        .Property("animationTime", [](const TrackEntry& e) { return e.animationTime(); })
        .Property("delay", [](const TrackEntry& e) { return e.delay(); })
        .Property("next", [](const TrackEntry& e) { return e.next(); })
        .Property(
            "loop", [](const TrackEntry& e) { return e.loop; }, [](TrackEntry& e, bool on) { e.loop = on; })
        .Property(
            "timeScale", [](const TrackEntry& e) { return e.timeScale; },
            [](TrackEntry& e, float s) { e.timeScale = s; })
        .Method("IsComplete", &TrackEntry::IsComplete);
    AddTrackCallbacks(entry);

    auto state = r.Class<AnimationState>("AnimationState");
    state.Base<engine::Object>()
        .Method("SetAnimation", [](AnimationState& s, int track, const std::string& name,
                                   bool loop) { return s.SetAnimation(track, name, loop); })
        .Method(
            "AddAnimation",
            [](AnimationState& s, int track, const std::string& name, bool loop, std::optional<float> delay) {
                // A missing delay is sent as 0, so leaving it out and passing 0 are the same call.
                return s.AddAnimation(track, name, loop, delay.value_or(0));
            })
        .Method("ClearTrack", [](AnimationState& s, int track) { s.ClearTrack(track); })
        .Method("ClearTracks", [](AnimationState& s) { s.ClearTracks(); })
        .Method("GetCurrent", [](const AnimationState& s, int track) { return s.GetCurrent(track); })
        .Property("data", [](const AnimationState& s) { return s.data(); })
        .Property(
            "timeScale", [](const AnimationState& s) { return s.timeScale; },
            [](AnimationState& s, float v) { s.timeScale = v; });
    // These callbacks are kept in the state's own member, apart from those of an entry, so setting
    // OnEnd on the state does not replace the OnEnd of an entry.
    AddTrackCallbacks(state);
}

/// What the skeleton components share besides their fields: their skin.
template <class T>
void AddSkeletonMembers(ClassBuilder<T>& b) {
    // The skin is read as a property but changed by name through SetSkin. Initialize passes false
    // for overwrite unless the script says otherwise.
    b.Property("skin", [](const T& c) { return c.skin(); })
        .Method("SetSkin", [](T& c, const std::string& name) { c.SetSkin(name); })
        .Method("Initialize",
                [](T& c, std::optional<bool> overwrite) { return c.Initialize(overwrite.value_or(false)); });
}

/// What the animated components share besides their fields: their state and update callbacks.
template <class T>
void AddAnimatedMembers(ClassBuilder<T>& b) {
    // Both callbacks are told the component as Ref<Component>, the common base, so one form serves
    // SkeletonAnimation and SkeletonGraphic. Assigning a new function replaces the one set before.
    b.Property("AnimationState", [](const T& c) { return c.state(); })
        .Method("OnUpdateLocal",
                [](T& c, const FunctionRef& f) { c.UpdateLocal() = ReportingCallback<Ref<Component>>(f); })
        .Method("OnUpdateComplete", [](T& c, const FunctionRef& f) {
            c.UpdateComplete() = ReportingCallback<Ref<Component>>(f);
        });
}

void RegisterComponents(ClassRegistry& r) {
    // A skeleton renderer is a renderer to scripts only by its sorting (its class's base is the
    // component's): templates leave its sorting at the default.
    auto renderer = r.Class<SkeletonRenderer>("SkeletonRenderer").Base<Component>();
    // The template argument names the class whose field list is used, here the engine's Renderer
    // instead of the builder's own class. The next call adds the fields of SkeletonRenderer
    // itself.
    FieldProperties<engine::Renderer>(renderer);
    FieldProperties(renderer);
    AddSkeletonMembers(renderer);

    // The skin members come from the SkeletonRenderer base, so only the animated ones are added
    // here.
    auto animation = r.Class<SkeletonAnimation>("SkeletonAnimation").Base<SkeletonRenderer>();
    FieldProperties(animation);
    AddAnimatedMembers(animation);

    auto graphic = r.Class<SkeletonGraphic>("SkeletonGraphic");
    graphic.Base<Component>().Method("SetNativeSize", [](SkeletonGraphic& c) { c.SetNativeSize(); });
    FieldProperties(graphic);
    // To scripts this class derives from Component and not from SkeletonRenderer, so it inherits
    // neither shared group and has to be given both.
    AddSkeletonMembers(graphic);
    AddAnimatedMembers(graphic);
}

}  // namespace

void RegisterSkeletonFaces(ClassRegistry& registry) {
    RegisterData(registry);
    RegisterState(registry);
    RegisterComponents(registry);
}

}  // namespace hollin::script
