#include "engine/bundles/bundle.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "engine/base/json_limits.h"
#include "engine/base/log.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/asset_formats.h"
#include "engine/bundles/bundle_format.h"
#include "engine/bundles/bundle_limits.h"

namespace hollin::engine {

namespace {

std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view LastComponent(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Every bundle between construction and unloading. A bundle may be freed on a worker thread (the last
// reference of a finished request), so the list has its own lock. Not per-run state: each bundle
// adds and removes itself, so a reset has nothing of its own to undo here.
struct OpenList {
    std::mutex mutex;
    std::vector<Bundle*> bundles;  // guarded by mutex
};
/// Never destroyed: the last reference to a bundle may go while statics are torn down at exit.
class ImmortalOpenList {
  public:
    ImmortalOpenList() { new (bytes_) OpenList(); }
    OpenList& get() { return *std::launder(reinterpret_cast<OpenList*>(bytes_)); }

  private:
    alignas(OpenList) unsigned char bytes_[sizeof(OpenList)];
};
OpenList& Open() {
    static ImmortalOpenList list;
    return list.get();
}
void Forget(Bundle* b) {
    std::lock_guard lock(Open().mutex);
    std::erase(Open().bundles, b);
}

}  // namespace

Ref<Asset> Bundle::LoadFromOpenBundles(std::string_view name) {
    // Under the lock throughout: a bundle freed meanwhile on another thread waits in its destructor
    // until the look-up is over, so no listed bundle goes away while it is read.
    std::lock_guard lock(Open().mutex);
    for (Bundle* b : Open().bundles) {
        if (b->unloaded_ || !b->Contains(name)) continue;
        try {
            if (Ref<Asset> a = b->LoadAsset(name)) return a;
        } catch (const BundleError& e) {
            Log::Error(e.what());
        }
    }
    return {};
}

Bundle::~Bundle() {
    Forget(this);
}

BundleError::BundleError(const std::string& source, const std::string& reason)
    : std::runtime_error("bundle \"" + source + "\": " + reason), source_(source) {}

Ref<Bundle> Bundle::LoadFromFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    try {
        return MakeRef<Bundle>(ZipReader::OpenFile(path), source);
    } catch (const ZipError& e) {
        throw BundleError(source, std::string("not a readable bundle archive (") + e.what() + ")");
    }
}

Ref<Bundle> Bundle::LoadFromMemory(Bytes bytes, std::string source) {
    try {
        return MakeRef<Bundle>(ZipReader::OpenMemory(std::move(bytes)), source);
    } catch (const ZipError& e) {
        throw BundleError(source, std::string("not a readable bundle archive (") + e.what() + ")");
    }
}

Bundle::Bundle(ZipReader reader, std::string source)
    : source_(std::move(source)), reader_(std::move(reader)) {
    // The recorded sizes and count, before anything is inflated or indexed.
    try {
        CheckBundleBounds(reader_);
    } catch (const BundleLimitError& e) {
        throw BundleError(source_, e.what());
    }
    // Every entry name must be safe and unique, listed or not: tools extract whole archives.
    std::unordered_map<std::string, std::size_t> entries;
    for (std::size_t i = 0; i < reader_.EntryCount(); ++i) {
        const std::string& name = reader_.Entry(i).name;
        if (!IsSafeEntryName(name)) throw BundleError(source_, "unsafe entry name \"" + name + "\"");
        if (!entries.emplace(name, i).second)
            throw BundleError(source_, "two entries named \"" + name + "\"");
    }
    const auto header_entry = entries.find(std::string(kBundleHeaderEntry));
    if (header_entry == entries.end()) throw BundleError(source_, "no bundle.json: not a bundle");
    if (reader_.Entry(header_entry->second).size > JsonLimits::max_bytes.Get())
        throw BundleError(source_, "bundle.json is larger than the limit of " +
                                       std::to_string(JsonLimits::max_bytes.Get()) + " bytes");
    BundleHeader header;
    try {
        const AssetBytes text = reader_.Read(header_entry->second);
        header = ParseBundleHeader(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    } catch (const ZipError& e) {
        throw BundleError(source_, std::string("bundle.json: ") + e.what());
    } catch (const BundleHeaderError& e) {
        throw BundleError(source_, e.what());
    }
    SetName(header.name);
    is_scene_ = header.is_scene;
    names_ = std::move(header.assets);
    entry_of_.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const auto entry = entries.find(names_[i]);
        if (entry == entries.end())
            throw BundleError(source_, "bundle.json lists \"" + names_[i] + "\" but the archive lacks it");
        entry_of_.push_back(entry->second);
        const int index = static_cast<int>(i);
        exact_.emplace(names_[i], index);
        short_.emplace(std::string(LastComponent(names_[i])), index);
        folded_.emplace(Fold(names_[i]), index);
    }
    // Short names fold after every full name, so that a full-name match always wins step 3.
    for (std::size_t i = 0; i < names_.size(); ++i)
        folded_.emplace(Fold(LastComponent(names_[i])), static_cast<int>(i));
    std::lock_guard lock(Open().mutex);
    Open().bundles.push_back(this);
}

int Bundle::Find(std::string_view name) const {
    const std::string key(name);
    if (const auto it = exact_.find(key); it != exact_.end()) return it->second;
    if (const auto it = short_.find(key); it != short_.end()) return it->second;
    if (const auto it = folded_.find(Fold(key)); it != folded_.end()) return it->second;
    return -1;
}

Ref<Asset> Bundle::LoadAsset(std::string_view name) {
    if (unloaded_) return {};
    const int index = Find(name);
    if (index < 0) return {};
    const auto i = static_cast<std::size_t>(index);
    if (const auto it = loaded_.find(i); it != loaded_.end()) return it->second;
    Ref<Asset> asset;
    try {
        asset = AssetDecoders::Decode(names_[i], reader_.Read(entry_of_[i]));
    } catch (const ZipError& e) {
        throw BundleError(source_, "asset \"" + names_[i] + "\": " + e.what());
    } catch (const AssetFormatError& e) {
        throw BundleError(source_, "asset \"" + names_[i] + "\": " + e.what());
    }
    loaded_.emplace(i, asset);
    return asset;
}

std::vector<Ref<Asset>> Bundle::LoadAllAssets() {
    std::vector<Ref<Asset>> out;
    if (unloaded_) return out;
    out.reserve(names_.size());
    for (const auto& name : names_) out.push_back(LoadAsset(name));
    return out;
}

void Bundle::Unload(bool destroyLoadedAssets) {
    if (unloaded_) return;
    unloaded_ = true;
    Forget(this);
    if (destroyLoadedAssets)
        for (auto& [index, asset] : loaded_)
            if (asset.raw()) asset.raw()->DestroyFromBundle();
    loaded_.clear();
    reader_.Close();
    MarkDestroyed();
}

}  // namespace hollin::engine
