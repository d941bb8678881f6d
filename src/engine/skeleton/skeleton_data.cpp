/*
 * Turns the JSON text of a skeleton into a SkeletonData object, or throws at the first fault with
 * a message that says where it is. Parse walks the top-level lists in order of dependence: slots
 * look up bones and animations look up events, and the names found are stored as indexes into the
 * lists already read. Reader does the type, range and length checks, and its Each adds the check
 * for repeated names. The object is returned only once the whole document has passed, and the Find
 * methods then search it by name.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/json_limits.h"

namespace hollin::engine::skeleton {

namespace {

using Json = nlohmann::json;
using L = SkeletonLimits;

/// Reads one document, naming the place of each fault.
class Reader {
  public:
    explicit Reader(std::string name) : name_(std::move(name)) {}

    // Builds messages such as "skeleton 'hero': bones[1]: "name" is missing"; an empty `where`
    // drops the middle part. Being noreturn, it lets callers go on without a return of their own.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw SkeletonDataError(
            fmt::format("skeleton '{}': {}{}{}", name_, where, where.empty() ? "" : ": ", what));
    }

    // The result refers into `doc` or to the shared empty list, so `doc` must outlive its use. An
    // absent optional list counts as empty, but a null value is present and fails as not a list.
    const Json& List(const Json& doc, const char* key, std::size_t limit, bool required) const {
        static const Json kEmpty = Json::array();
        const auto it = doc.find(key);
        if (it == doc.end()) {
            if (required) Fail("", fmt::format("\"{}\" is missing", key));
            return kEmpty;
        }
        if (!it->is_array()) Fail(key, "must be a list");
        if (it->size() > limit)
            Fail(key, fmt::format("has {} entries; at most {} are allowed", it->size(), limit));
        return *it;
    }

    const Json& Object(const Json& item, const std::string& where) const {
        if (!item.is_object()) Fail(where, "must be an object");
        return item;
    }

    // When the key is optional, an absent one and an empty string both give "", so callers cannot
    // tell them apart.
    std::string Name(const Json& item, const std::string& where, const char* key = "name",
                     bool required = true) const {
        const auto it = item.find(key);
        if (it == item.end()) {
            if (required) Fail(where, fmt::format("\"{}\" is missing", key));
            return {};
        }
        if (!it->is_string()) Fail(where, fmt::format("\"{}\" must be a string", key));
        const auto& s = it->get_ref<const std::string&>();
        if (required && s.empty()) Fail(where, fmt::format("\"{}\" is empty", key));
        if (s.size() > L::kMaxNameLength)
            Fail(where, fmt::format("\"{}\" is longer than {} bytes", key, L::kMaxNameLength));
        return s;
    }

    // The fallback applies only to an absent key; an empty string in the document is kept and so
    // can override a default.
    std::string Text(const Json& item, const std::string& where, const char* key,
                     const std::string& fallback) const {
        const auto it = item.find(key);
        if (it == item.end()) return fallback;
        if (!it->is_string()) Fail(where, fmt::format("\"{}\" must be a string", key));
        return it->get<std::string>();
    }

    double Number(const Json& item, const std::string& where, const char* key, double fallback) const {
        const auto it = item.find(key);
        if (it == item.end()) return fallback;
        if (!it->is_number()) Fail(where, fmt::format("\"{}\" must be a number", key));
        const double v = it->get<double>();
        if (!std::isfinite(v)) Fail(where, fmt::format("\"{}\" must be finite", key));
        return v;
    }

    /// A number that a float holds.
    float Float(const Json& item, const std::string& where, const char* key, float fallback) const {
        const double v = Number(item, where, key, fallback);
        // The range is checked before the cast because converting a double beyond the float range
        // is undefined.
        if (std::fabs(v) > std::numeric_limits<float>::max())
            Fail(where, fmt::format("\"{}\" is out of range", key));
        return static_cast<float>(v);
    }

    int Integer(const Json& item, const std::string& where, const char* key, int fallback) const {
        const double v = Number(item, where, key, fallback);
        // A double holds every 32-bit integer exactly, so going through Number loses nothing: 3.0
        // is accepted as 3, while 3.5 fails. The bounds come before the cast, which is undefined
        // outside them.
        if (v != std::trunc(v) || v < -2147483648.0 || v > 2147483647.0)
            Fail(where, fmt::format("\"{}\" must be a 32-bit whole number", key));
        return static_cast<int>(v);
    }

    /// Reads every entry of the list `doc`[key] with `read(entry, where)`, which returns the entry's
    /// name; a name used twice in the list is a fault.
    template <class Read>
    void Each(const Json& doc, const char* key, std::size_t limit, bool required, Read&& read) const {
        const Json& list = List(doc, key, limit, required);
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("{}[{}]", key, i);
            const std::string name = read(list[i], where);
            // By now `read` has already appended the entry to its list. That does no harm, as the
            // throw abandons the half-built data.
            if (!seen.insert(name).second) Fail(where, fmt::format("the name \"{}\" is used twice", name));
        }
    }

  private:
    std::string name_;
};

// Gives the first match in a linear search, or -1.
template <class T>
int IndexOf(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

Ref<SkeletonData> SkeletonData::Parse(std::string name, std::string_view text) {
    const Reader r(name);
    if (text.size() > L::kMaxBytes)
        r.Fail("",
               fmt::format("the document has {} bytes; at most {} are allowed", text.size(), L::kMaxBytes));
    if (JsonNestingDepth(text, L::kMaxDepth) > L::kMaxDepth)
        r.Fail("", fmt::format("the document nests deeper than {} levels", L::kMaxDepth));
    Json doc;
    // Parser exceptions are rethrown as SkeletonDataError, so malformed JSON reaches the caller in
    // the same form as a bad field.
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        r.Fail("", std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object()) r.Fail("", "the document must be an object");

    // The name can be moved here because the Reader took its own copy for later messages.
    auto data = MakeRef<SkeletonData>(std::move(name));
    SkeletonData& d = *data;
    if (const auto it = doc.find("size"); it != doc.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            r.Fail("size", "must be [width, height]");
        const double w = (*it)[0].get<double>(), h = (*it)[1].get<double>();
        // Written as negated ranges so that NaN, which fails every comparison, is refused too.
        if (!(w >= 0 && w <= 1e6) || !(h >= 0 && h <= 1e6)) r.Fail("size", "must be two sizes from 0 to 1e6");
        d.size_ = {static_cast<float>(w), static_cast<float>(h)};
    }

    r.Each(doc, "bones", L::kMaxBones, false, [&](const Json& item, const std::string& where) {
        const Json& b = r.Object(item, where);
        BoneData bone{r.Name(b, where), -1};
        const std::string parent = r.Name(b, where, "parent", false);
        if (!parent.empty()) {
            // The bone is appended only after this lookup, so just the earlier bones can match.
            // Parents therefore have lower indexes than their children, and neither a cycle nor a
            // bone that is its own parent can arise. In root, hip with parent root, hip gets 0.
            bone.parent = IndexOf(d.bones_, parent);
            if (bone.parent < 0)
                r.Fail(where, fmt::format("the parent \"{}\" is not an earlier bone", parent));
        }
        d.bones_.push_back(bone);
        return bone.name;
    });
    r.Each(doc, "slots", L::kMaxSlots, false, [&](const Json& item, const std::string& where) {
        const Json& s = r.Object(item, where);
        SlotData slot{r.Name(s, where), 0, r.Text(s, where, "attachment", "")};
        const std::string bone = r.Name(s, where, "bone");
        slot.bone = IndexOf(d.bones_, bone);
        if (slot.bone < 0) r.Fail(where, fmt::format("the bone \"{}\" does not exist", bone));
        d.slots_.push_back(slot);
        return slot.name;
    });
    r.Each(doc, "skins", L::kMaxSkins, false, [&](const Json& item, const std::string& where) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty())
            r.Fail(where, "must be a skin name");
        const std::string& skin = item.get_ref<const std::string&>();
        if (skin.size() > L::kMaxNameLength) r.Fail(where, "the name is too long");
        d.skins_.push_back(skin);
        return skin;
    });
    // Added only when the list is absent or empty; a document that lists just "gold" has no
    // "default" skin.
    if (d.skins_.empty()) d.skins_.push_back("default");
    r.Each(doc, "events", L::kMaxEventTypes, false, [&](const Json& item, const std::string& where) {
        const Json& e = r.Object(item, where);
        d.event_types_.push_back({r.Name(e, where), r.Integer(e, where, "int", 0),
                                  r.Float(e, where, "float", 0), r.Text(e, where, "string", "")});
        return d.event_types_.back().name;
    });
    r.Each(doc, "animations", L::kMaxAnimations, true, [&](const Json& item, const std::string& where) {
        const Json& a = r.Object(item, where);
        AnimationData animation{r.Name(a, where), 0, {}};
        // The -1 fallback makes a missing duration fail the same test as a negative one.
        const double duration = r.Number(a, where, "duration", -1);
        if (!(duration >= 0) || duration > L::kMaxDuration)
            r.Fail(where, fmt::format("\"duration\" must be given, from 0 to {} seconds", L::kMaxDuration));
        // The double is kept for checking event times below. Rounding to float preserves order, so
        // an event time that passes that check is also no greater than the stored duration, and
        // playback can reach it.
        animation.duration = static_cast<float>(duration);
        const Json& events = r.List(a, "events", L::kMaxEventsPerAnimation, false);
        for (std::size_t k = 0; k < events.size(); ++k) {
            const std::string at = fmt::format("{}.events[{}]", where, k);
            const Json& e = r.Object(events[k], at);
            const std::string type_name = r.Name(e, at);
            const int type = IndexOf(d.event_types_, type_name);
            if (type < 0)
                r.Fail(at, fmt::format("the event \"{}\" is not declared in \"events\"", type_name));
            const double time = r.Number(e, at, "time", 0);
            if (time < 0 || time > duration)
                r.Fail(at,
                       fmt::format("the time {} is outside the animation's 0 to {} seconds", time, duration));
            // Values left out of an animation's event come from its declaration: with "int"
            // declared as 3, an entry without "int" stores 3, and one with 0 stores 0. The
            // reference holds because event_types_ does not grow here.
            const EventData& defaults = d.event_types_[static_cast<std::size_t>(type)];
            animation.events.push_back({static_cast<float>(time), type,
                                        r.Integer(e, at, "int", defaults.intValue),
                                        r.Float(e, at, "float", defaults.floatValue),
                                        r.Text(e, at, "string", defaults.stringValue)});
        }
        // AnimationState::NoteEvents stops at the first event past its span, so it needs this
        // order. The sort is stable: times 0.5, 0.25, 0.5 become 0.25 and then the two at 0.5 as
        // written.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const TimedEvent& x, const TimedEvent& y) { return x.time < y.time; });
        d.animations_.push_back(std::move(animation));
        return d.animations_.back().name;
    });
    return data;
}

// Returns null for an unknown name. The pointer goes into animations_, and a TrackEntry keeps it
// for as long as it plays, so that vector must not change once Parse has returned.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    const int i = IndexOf(animations_, name);
    return i < 0 ? nullptr : &animations_[static_cast<std::size_t>(i)];
}

const BoneData* SkeletonData::FindBone(std::string_view name) const {
    const int i = IndexOf(bones_, name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    const int i = IndexOf(slots_, name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

// The comparison is exact, including case, and the "default" that Parse adds counts as a skin.
bool SkeletonData::HasSkin(std::string_view name) const {
    return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

}  // namespace hollin::engine::skeleton
