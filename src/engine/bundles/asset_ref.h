#pragma once
// References from components to assets by the assets' stored names ("Textures/icon/item_101.png").
//
// A template names the texture of an image or the clip of an audio source by the asset's stored name;
// the packer makes the bundle that holds it a dependency, so it is open by the time the template is
// instantiated. An AssetRef keeps the name and finds the asset when it is first asked for: in the
// places registered with AssetLookup (newest first), then in every open bundle. A reference whose
// asset cannot be found reads as empty and keeps its name, so a template still loads, saves and
// clones without it. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/asset.h"
#include "engine/scene/component_types.h"

namespace hollin::engine {

class AssetLookup {
  public:
    /// Answers with the asset of a stored name, or empty.
    using Resolver = std::function<Ref<Asset>(std::string_view name)>;
    /// Adds a place to look in before the open bundles; returns an id for RemoveResolver.
    static int AddResolver(Resolver resolver);
    static void RemoveResolver(int id);
    /// The asset with this stored name, or empty. A resolver that throws is logged and skipped.
    static Ref<Asset> Find(std::string_view name);

    /// The longest name a document may give (longer ones are a field error).
    static constexpr size_t kMaxNameLength = 1024;
};

template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    explicit AssetRef(Ref<T> asset) { Set(std::move(asset)); }

    const std::string& name() const { return name_; }
    /// Names the asset to find; forgets an asset found before.
    void SetName(std::string name) {
        name_ = std::move(name);
        found_ = {};
    }
    /// Holds this asset (and its name).
    void Set(Ref<T> asset) {
        name_ = asset ? asset->Name() : std::string();
        found_ = std::move(asset);
    }
    /// The asset while it lives, looked up by name when not found yet; empty when there is none.
    Ref<T> get() const {
        if (!found_ && !name_.empty()) found_ = RefCast<T>(AssetLookup::Find(name_));
        return found_ ? found_ : Ref<T>();
    }
    bool empty() const { return name_.empty() && !found_; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) {
        return a.name_ == b.name_ && a.found_.raw() == b.found_.raw();
    }

  private:
    std::string name_;
    mutable Ref<T> found_;
};

template <class T>
Json ToFieldJson(const AssetRef<T>& r) {
    return r.name().empty() ? Json(nullptr) : Json(r.name());
}

template <class T>
void FromFieldJson(AssetRef<T>& r, const Json& j) {
    if (j.is_null()) {
        r.SetName({});
        return;
    }
    if (!j.is_string()) throw FieldError("an asset is named by a string or null, not " + j.dump());
    const auto& name = j.get_ref<const std::string&>();
    if (name.size() > AssetLookup::kMaxNameLength)
        throw FieldError("an asset name longer than " + std::to_string(AssetLookup::kMaxNameLength) +
                         " bytes");
    r.SetName(name);
}

}  // namespace hollin::engine
