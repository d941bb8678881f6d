/*
 * Turns the bytes of a named asset into an asset object, using a decoder looked up under a key
 * taken from the name. The registry starts from Defaults, goes back to it at ResetAll or
 * RestoreDefaults, and changes through Register and Unregister. Decode falls back to a TextAsset
 * when no key matches.
 */
#include "engine/bundles/asset_decoders.h"

#include <map>

#include "engine/base/json_limits.h"
#include "engine/base/process_local.h"
#include "engine/bundles/asset_formats.h"
#include "engine/bundles/asset_json.h"
#include "engine/bundles/bundle_manifest.h"

namespace hollin::engine {

namespace {

Ref<Asset> DecodeWav(const std::string& name, AssetBytes bytes) {
    // The info must be read first, since the next line moves `bytes` away; DecodePng keeps the
    // same order.
    const WavInfo info = ReadWavInfo(bytes);
    return MakeRef<AudioClip>(name, std::move(bytes), info.channels, info.frequency, info.samples);
}

Ref<Asset> DecodePng(const std::string& name, AssetBytes bytes) {
    const PngInfo info = ReadPngInfo(bytes);
    return MakeRef<Texture2D>(name, std::move(bytes), info.width, info.height);
}

Ref<Asset> DecodeFont(const std::string& name, AssetBytes bytes) {
    return MakeRef<Font>(name, std::move(bytes));
}

Ref<Asset> DecodeDocument(const std::string& name, AssetBytes bytes) {
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    const std::string_view text(begin, bytes.size());
    // The size bound, then the nesting bound and the syntax in one pass.
    try {
        // A size failure arrives as JsonDocumentError and is rethrown as AssetFormatError, the
        // type the depth and syntax refusals below use.
        CheckJsonSize(text);
    } catch (const JsonDocumentError& e) {
        throw AssetFormatError(e.what());
    }
    switch (CheckJsonDocument(text, JsonLimits::max_depth.Get())) {
        case JsonCheck::WellFormed:
            break;
        case JsonCheck::TooDeep:
            throw AssetFormatError(JsonTooDeepText());
        case JsonCheck::Malformed:
            throw AssetFormatError("not valid JSON");
    }
    return MakeRef<DocumentAsset>(name, std::string(begin, bytes.size()));
}

Ref<Asset> DecodeManifest(const std::string& name, AssetBytes bytes) {
    return AssetBundleManifest::Parse(
        name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

using DecoderMap = std::map<std::string, AssetDecoder, std::less<>>;

DecoderMap Defaults() {
    return {
        {".wav", DecodeWav},        {".png", DecodePng},
        {".ttf", DecodeFont},       {".prefab", DecodeDocument},
        {".scene", DecodeDocument}, {std::string(AssetBundleManifest::kAssetName), DecodeManifest},
    };
}

DecoderMap& Registry() {
    static ProcessLocal<DecoderMap> registry{ProcessState::Stage::Engine, &Defaults};
    return *registry;
}

}  // namespace

void AssetDecoders::Register(std::string key, AssetDecoder decoder) {
    // A key already present gets the new decoder, so a default can be replaced. Decode searches
    // for keys as KeyOf forms them, so an ending needs its dot and lower case: ".png", not "PNG".
    Registry().insert_or_assign(std::move(key), std::move(decoder));
}

void AssetDecoders::Unregister(const std::string& key) {
    Registry().erase(key);
}

void AssetDecoders::RestoreDefaults() {
    Registry() = Defaults();
}

std::string AssetDecoders::KeyOf(std::string_view asset_name) {
    // The folder is cut off first, so a dot in it does not count: "v1.2/readme" gives "readme",
    // and "ui/Icon.PNG" gives ".png". Only endings are lower-cased; a name without a dot keeps its
    // case.
    const std::size_t slash = asset_name.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? asset_name : asset_name.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return std::string(file);
    std::string key(file.substr(dot));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

Ref<Asset> AssetDecoders::Decode(const std::string& name, AssetBytes bytes) {
    const auto& registry = Registry();
    const auto it = registry.find(KeyOf(name));
    if (it == registry.end()) return MakeRef<TextAsset>(name, std::move(bytes));
    Ref<Asset> asset = it->second(name, std::move(bytes));
    // A null result from a decoder becomes an error here, so callers get a non-null asset or an
    // exception.
    if (!asset) throw AssetFormatError("decoder produced no asset");
    return asset;
}

}  // namespace hollin::engine
