#pragma once
// Skeleton data: what a skeleton is made of (bones, slots, skins) and its named animations with their
// durations and events, read from a JSON document (a ".skeleton" asset):
//
//   {"name": "hero", "size": [120, 240],
//    "bones": [{"name": "root"}, {"name": "hip", "parent": "root"}],
//    "slots": [{"name": "body", "bone": "hip", "attachment": "body"}],
//    "skins": ["default", "gold"],
//    "events": [{"name": "footstep", "int": 0, "float": 0, "string": ""}],
//    "animations": [{"name": "walk", "duration": 1.0,
//                    "events": [{"time": 0.25, "name": "footstep", "string": "left"}]}]}
//
// Only "animations" is required. A bone's parent is an earlier bone; a slot's bone must exist; an
// animation event names a declared event, whose values it may override, at a time within the
// animation. Names are unique within their list. The text is checked for size and nesting before it
// is parsed, and every list has a bound. Nothing here draws or poses bones: the stand-in keeps the
// structure and the timing. Main thread only.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math.h"
#include "engine/bundles/asset_formats.h"

namespace hollin::engine::skeleton {

/// Skeleton data that cannot be used; the message says where and why.
class SkeletonDataError : public AssetFormatError {
  public:
    using AssetFormatError::AssetFormatError;
};

struct SkeletonLimits {
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr std::size_t kMaxDepth = 16;
    static constexpr std::size_t kMaxBones = 1024, kMaxSlots = 1024, kMaxSkins = 256, kMaxEventTypes = 1024;
    static constexpr std::size_t kMaxAnimations = 1024, kMaxEventsPerAnimation = 10000;
    static constexpr std::size_t kMaxNameLength = 256;
    static constexpr double kMaxDuration = 1e6;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct TimedEvent {
    float time = 0;
    int type = 0;  // index into the declared events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<TimedEvent> events;  // by time, ties in document order
};

class SkeletonData : public Asset {
  public:
    /// Parses `text`, a skeleton document; `name` becomes the asset name and starts error messages.
    /// Throws SkeletonDataError.
    static Ref<SkeletonData> Parse(std::string name, std::string_view text);

    float width() const { return size_.x; }
    float height() const { return size_.y; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    /// The skin names; "default" when the document names none.
    const std::vector<std::string>& skins() const { return skins_; }
    const std::vector<EventData>& eventTypes() const { return event_types_; }
    const std::vector<AnimationData>& animations() const { return animations_; }

    const AnimationData* FindAnimation(std::string_view name) const;
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    bool HasSkin(std::string_view name) const;

    /// Use Parse(); public for MakeRef.
    explicit SkeletonData(std::string name) : Asset(std::move(name)) {}

  private:
    Vector2 size_{100, 100};
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::string> skins_;
    std::vector<EventData> event_types_;
    std::vector<AnimationData> animations_;
};

}  // namespace hollin::engine::skeleton
