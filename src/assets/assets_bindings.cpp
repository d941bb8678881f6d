// The script face of the resource manager. Loads that scripts start answer through script functions
// (called with the array of loaded objects) or through host callbacks made from script functions;
// an asset type is named by an engine class table (Engine.SceneObject, LuaHelper.GetType(...)) or
// by its name ("GameObject", "Texture2D", ...).

#include "assets/assets_bindings.h"

#include <array>
#include <optional>

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "binding/binding.h"
#include "core/manager.h"

namespace hollin::assets {

namespace {

using binding::FunctionRef;
using binding::Value;
using engine::Ref;
using Names = std::vector<std::string>;

// The engine classes scripts may name as an asset type, by their qualified names.
constexpr std::array<std::pair<std::string_view, AssetType>, 7> kTypeClasses = {{
    {"Engine.SceneObject", AssetType::Template},
    {"Engine.Texture2D", AssetType::Texture},
    {"Engine.AudioClip", AssetType::AudioClip},
    {"Engine.TextAsset", AssetType::Text},
    {"Engine.DocumentAsset", AssetType::Object},
    {"Engine.Asset", AssetType::Object},
    {"Engine.Object", AssetType::Object},
}};

// The asset type a script names; throws std::invalid_argument for anything else.
AssetType TypeFromScript(const Value& type) {
    // A string is settled here one way or the other: a known name returns its kind and an unknown
    // one throws, quoting the name. Matching is exact, so "texture2d" is refused.
    if (const std::string* name = type.Get<std::string>()) {
        if (const std::optional<AssetType> t = ParseAssetType(*name)) return *t;
        throw std::invalid_argument("unknown asset type \"" + *name + "\"");
    }
    // A class table is recognised by identity, not by its contents or a name field, so a copy of
    // Engine.Texture2D or a table derived from it does not count as that class.
    if (const binding::TableRef* table = type.Get<binding::TableRef>()) {
        // The comparison runs on the main Lua state of the table, and the registry is looked up
        // from that same state, so both tables belong to one Lua universe.
        lua_State* L = table->MainThread();
        binding::ClassRegistry& registry = binding::ClassRegistry::Of(L);
        // For Engine.TextAsset the first three rows compare unequal and the fourth returns Text.
        // Engine.DocumentAsset, Engine.Asset and Engine.Object all give Object, so the difference
        // between them is lost from here on.
        for (const auto& [qualified, asset_type] : kTypeClasses) {
            const binding::ClassInfo* info = registry.FindQualified(qualified);
            // A class that is not registered has no table to compare with, so its row is skipped
            // and the search goes on.
            if (!info) continue;
            // Comparing two pushed values raises nothing.
            lua_rawgeti(L, LUA_REGISTRYINDEX, info->class_table);
            // Pushed second, so the script's table is at -1 and the class table at -2.
            table->Push(L);
            // The raw comparison ignores an __eq metamethod, so script code cannot run in the
            // middle of the lookup.
            const bool same = lua_rawequal(L, -1, -2) != 0;
            // Both values are popped before the result is acted on, which leaves the stack
            // balanced on a match as well as on a miss.
            lua_pop(L, 2);
            if (same) return asset_type;
        }
    }
    // Values that are neither a string nor a table end here, and so do tables that match none of
    // the classes above.
    throw std::invalid_argument("the asset type must be an engine class or a type name");
}

}  // namespace

// Binds the manager through thin lambdas that fix the argument types scripts may pass, fill in
// what was left out and forward to the method of the same name. Where a method has several forms,
// the order of the lambdas is part of the behaviour: moving one can change which form a script
// call takes.
void RegisterResourceManagerBindings(binding::ClassRegistry& registry) {
    registry.Class<ResourceManager>("ResourceManager")
        .Base<core::Manager>()
        // Bundle loader.
        .Method("Initialize",
                [](ResourceManager& m, const std::string& manifestName, std::function<void()> initOK) {
                    m.Initialize(manifestName, std::move(initOK));
                })
        .Method("LoadAssetSync",
                [](ResourceManager& m, const std::string& path, const Value& type) {
                    // The type is converted before the manager is called, so an unknown type
                    // throws std::invalid_argument and no load is started.
                    return m.LoadAssetSync(path, TypeFromScript(type));
                })
        .Method("UnloadAssetBundle",
                [](ResourceManager& m, const std::string& abName, std::optional<bool> isThorough) {
                    // A call without the flag unloads with isThorough false, so a script must ask
                    // for the thorough form explicitly.
                    m.UnloadAssetBundle(abName, isThorough.value_or(false));
                })
        .Method("UnloadAllBundle", [](ResourceManager& m) { m.UnloadAllBundle(); })
        // Templates. A script function passed as the callback of a two- or three-argument call takes
        // the host-callback form, declared first, which answers the same way.
        .Method(
            "LoadPrefab",
            [](ResourceManager& m, const std::string& path, AssetAction action) {
                m.LoadPrefab(path, std::move(action));
            },
            [](ResourceManager& m, const std::string& path, FunctionRef func) {
                m.LoadPrefab(path, std::move(func));
            },
            [](ResourceManager& m, const std::string& abName, const Names& names, AssetAction action) {
                // The names arrive as a list of strings and tell this form from the path-only one.
                // The last form below takes both kinds of callback and passes both on.
                m.LoadPrefab(abName, names, std::move(action));
            },
            [](ResourceManager& m, const std::string& abName, const Names& names, FunctionRef func) {
                m.LoadPrefab(abName, names, std::move(func));
            },
            [](ResourceManager& m, const std::string& abName, const Names& names, AssetAction action,
               FunctionRef func) { m.LoadPrefab(abName, names, std::move(action), std::move(func)); })
        .Method(
            "LoadTexture",
            [](ResourceManager& m, const std::string& path, FunctionRef func) {
                // Textures have no host-callback form, so here a script function goes to the
                // manager as a FunctionRef, unlike in the short LoadPrefab calls.
                m.LoadTexture(path, std::move(func));
            },
            [](ResourceManager& m, const std::string& path, const Names& names, FunctionRef func) {
                m.LoadTexture(path, names, std::move(func));
            })
        // Scenes.
        .Method("LoadSceneBundle", [](ResourceManager& m, const std::string& path,
                                      AssetAction action) { m.LoadSceneBundle(path, std::move(action)); })
        .Method("LoadSceneAsync",
                [](ResourceManager& m, const std::string& path, std::optional<FunctionRef> progress,
                   std::optional<FunctionRef> finish) {
                    // Each callback may be missing independently of the other; an empty
                    // FunctionRef stands in for it, so the manager is always called with both
                    // arguments.
                    m.LoadSceneAsync(path, progress.value_or(FunctionRef()), finish.value_or(FunctionRef()));
                })
        .Method("LoadSceneSync",
                [](ResourceManager& m, const std::string& path, std::optional<FunctionRef> progress,
                   std::optional<FunctionRef> finish) {
                    m.LoadSceneSync(path, progress.value_or(FunctionRef()), finish.value_or(FunctionRef()));
                })
        .Property(
            "cur_scene", [](const ResourceManager& m) { return m.cur_scene; },
            [](ResourceManager& m, std::string scene) { m.cur_scene = std::move(scene); })
        // Instantiating helpers.
        .Method("LoadGoFromBundle", [](ResourceManager& m, Ref<engine::Bundle> ab,
                                       const std::string& name) { return m.LoadGoFromBundle(ab, name); })
        .Method("GetInstance",
                [](ResourceManager& m, Ref<engine::SceneObject> prefab) { return m.GetInstance(prefab); })
        .Method("AddPrefabChild",
                [](ResourceManager& m, Ref<engine::SceneObject> parent, Ref<engine::SceneObject> prefab) {
                    // The parent comes first and the prefab second. Both are scene objects, so
                    // swapping them passes the type check and goes unnoticed here.
                    return m.AddPrefabChild(parent, prefab);
                })
        .Method("RemoveAllChildren",
                [](ResourceManager& m, Ref<engine::SceneObject> parent) { m.RemoveAllChildren(parent); })
        // Cache read-outs.
        .Method("ClearAllCache", [](ResourceManager& m) { m.ClearAllCache(); })
        .Method("GetAssetCacheSize", [](const ResourceManager& m) { return m.GetAssetCacheSize(); })
        .Method("GetAssetCachePrintStr", [](const ResourceManager& m) { return m.GetAssetCachePrintStr(); });
}

// The two CanPlay queries are bound directly as member pointers, while the other methods go
// through lambdas that spell out one signature each. A further overload in SoundManager therefore
// stays out of reach of scripts until it is bound here.
void RegisterSoundManagerBindings(binding::ClassRegistry& registry) {
    registry.Class<SoundManager>("SoundManager")
        .Base<core::Manager>()
        .Method("LoadAudioClip",
                [](SoundManager& m, const std::string& path) { return m.LoadAudioClip(path); })
        .Method("CanPlayBackSound", &SoundManager::CanPlayBackSound)
        .Method("PlayBacksound", [](SoundManager& m, const std::string& name,
                                    bool canPlay) { m.PlayBacksound(name, canPlay); })
        .Method("CanPlaySoundEffect", &SoundManager::CanPlaySoundEffect)
        .Method("Play", [](SoundManager& m, const Ref<engine::AudioClip>& clip, engine::Vector3 position) {
            // The position has no default in this binding, so a script passes one with each clip.
            m.Play(clip, position);
        });
}

}  // namespace hollin::assets
