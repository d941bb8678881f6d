#include "engine/bundles/asset_ref.h"

#include <map>

#include "engine/base/log.h"
#include "engine/base/process_local.h"
#include "engine/bundles/bundle.h"

namespace hollin::engine {

namespace {
struct Resolvers {
    std::map<int, AssetLookup::Resolver> by_id;
    int next = 1;
};
Resolvers& R() {
    // A reset drops every resolver; ids go on rising, so an owner of an earlier run that removes its
    // resolver late never removes a newer one.
    static ProcessLocal<Resolvers> r{ProcessState::Stage::Engine,
                                     [](Resolvers& resolvers) { resolvers.by_id.clear(); }};
    return *r;
}
}  // namespace

int AssetLookup::AddResolver(Resolver resolver) {
    const int id = R().next++;
    R().by_id.emplace(id, std::move(resolver));
    return id;
}

void AssetLookup::RemoveResolver(int id) {
    R().by_id.erase(id);
}

Ref<Asset> AssetLookup::Find(std::string_view name) {
    if (name.empty()) return {};
    // Copied: a resolver may add or remove resolvers.
    const auto resolvers = R().by_id;
    for (auto it = resolvers.rbegin(); it != resolvers.rend(); ++it) {
        try {
            if (Ref<Asset> a = it->second(name)) return a;
        } catch (const std::exception& e) {
            Log::Error(fmt::format("looking up the asset \"{}\" failed: {}", name, e.what()));
        }
    }
    return Bundle::LoadFromOpenBundles(name);
}

}  // namespace hollin::engine
