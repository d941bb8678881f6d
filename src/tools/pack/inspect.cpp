#include "tools/pack/inspect.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/zip_archive.h"

namespace hollin::tools {

namespace {

using namespace hollin::engine;

// The first cast that succeeds decides the label, so a class derived from another one listed here
// must be tested before its base.
std::string Describe(const Ref<Asset>& asset) {
    if (auto t = RefCast<Texture2D>(asset)) return fmt::format("Texture2D {}x{}", t->width(), t->height());
    if (auto c = RefCast<AudioClip>(asset))
        return fmt::format("AudioClip {} ch, {} Hz, {:.3f} s", c->channels(), c->frequency(), c->length());
    if (auto m = RefCast<AssetBundleManifest>(asset))
        return fmt::format("AssetBundleManifest, {} bundles", m->entries().size());
    if (RefCast<Font>(asset)) return "Font";
    if (RefCast<DocumentAsset>(asset)) return "Document (JSON)";
    if (RefCast<TextAsset>(asset)) return "TextAsset";
    return "Asset";
}

}  // namespace

int Inspect(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    Ref<Bundle> bundle;
    std::unordered_map<std::string, ZipEntryInfo> entries;
    try {
        bundle = Bundle::LoadFromFile(file);
        const ZipReader zip = ZipReader::OpenFile(file);
        for (std::size_t i = 0; i < zip.EntryCount(); ++i) entries.emplace(zip.Entry(i).name, zip.Entry(i));
    } catch (const BundleError& e) {
        err << e.what() << "\n";
        return 1;
    } catch (const ZipError& e) {
        err << file.string() << ": " << e.what() << "\n";
        return 1;
    }
    out << "file:     " << file.string() << "\n";
    out << "name:     " << bundle->builtName() << "\n";
    out << "isScene:  " << (bundle->isScene() ? "true" : "false") << "\n";
    out << "assets:   " << bundle->assetNames().size() << "\n";
    int status = 0;
    Ref<AssetBundleManifest> manifest;
    for (const auto& name : bundle->assetNames()) {
        // Asset names must also be zip entry names: at() throws std::out_of_range for one that is
        // not, and that passes through to the caller.
        const ZipEntryInfo& e = entries.at(name);
        std::string kind;
        try {
            Ref<Asset> asset = bundle->LoadAsset(name);
            kind = Describe(asset);
            // Keeps the first manifest met, for the dependency list printed after the assets.
            if (!manifest) manifest = RefCast<AssetBundleManifest>(asset);
        } catch (const BundleError& ex) {
            err << ex.what() << "\n";
            kind = "UNREADABLE";
            // The loop goes on, so the remaining assets are still listed and the exit code
            // remembers the failure.
            status = 1;
        }
        out << fmt::format("  {}  {} bytes, {}  {}\n", name, e.size,
                           e.stored ? "stored" : fmt::format("deflated to {}", e.compressed_size), kind);
    }
    if (manifest) {
        out << "bundles:  " << manifest->entries().size() << "\n";
        for (const auto& b : manifest->entries()) {
            out << "  " << b.name;
            if (!b.dependencies.empty())
                out << "  needs " << fmt::format("{}", fmt::join(b.dependencies, ", "));
            out << "\n";
        }
    }
    return status;
}

}  // namespace hollin::tools
