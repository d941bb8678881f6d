#include "tools/pack/pack.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/game_id.h"
#include "engine/bundles/list_signature.h"
#include "tools/pack/progress_bar.h"
#include "tools/pack/script_scramble.h"

namespace hollin::tools {

namespace fs = std::filesystem;

namespace {

const std::string kResourceList(engine::kResourceListName);

// Compares whole path elements, so "/a/bc" is not inside "/a/b" although the text starts the same,
// and a folder counts as inside itself. Links and ".." are not interpreted here: pass both paths
// through Resolve first.
bool Inside(const fs::path& path, const fs::path& root) {
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

// weakly_canonical follows links in the part that exists and tidies the rest as text, so an output
// folder that is yet to be created can be compared too. The path is made absolute first because a
// relative one with no existing part would stay relative.
fs::path Resolve(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p), ec);
    if (ec) throw PackError(p.string() + ": cannot resolve (" + ec.message() + ")");
    // "/a/b/" would compare as a folder with an empty last element: drop the trailing separator.
    if (!r.has_filename() && r.has_parent_path() && r != r.root_path()) r = r.parent_path();
    return r;
}

// `label` is the name shown in errors; Pack passes the path relative to the source folder.
std::vector<std::uint8_t> ReadFile(const fs::path& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackError(label + ": cannot be read");
    // istreambuf_iterator takes the raw bytes, where istream_iterator would skip white space.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw PackError(label + ": read failed");
    return bytes;
}

/// A writable output folder: created if missing; every target is checked to stay inside it.
class OutputFolder {
  public:
    explicit OutputFolder(const fs::path& dir) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) throw PackError(dir.string() + ": cannot create the output folder (" + ec.message() + ")");
        // Resolved after the folder exists, so links in `dir` are followed and Target compares
        // real locations.
        root_ = Resolve(dir);
    }
    const fs::path& root() const { return root_; }

    /// The path for `rel`, with its folder created. Refuses names that would land outside the root,
    /// also through a symbolic link already inside it.
    fs::path Target(const std::string& rel) const {
        // Tested before anything is created, so a refused name leaves no folders behind.
        if (!engine::IsSafeEntryName(rel)) throw PackError(rel + ": unsafe output path");
        const fs::path target = root_ / rel;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) throw PackError(target.string() + ": cannot create its folder (" + ec.message() + ")");
        // Resolve shows where the folder really is: with root "/out" and a link "/out/lua" to
        // "/tmp/x", the target "lua/lua.unity3d" has the parent "/tmp/x" and is refused.
        if (!Inside(Resolve(target.parent_path()), root_))
            throw PackError(target.string() + ": would be written outside " + root_.string());
        // Only the parent was resolved above, so a link standing at the file name itself needs its
        // own test.
        if (fs::is_symlink(target)) throw PackError(target.string() + ": is a symbolic link, not replaced");
        return target;
    }

  private:
    // Absolute and resolved, as Inside requires.
    fs::path root_;
};

/// Removes the old list, then its signature: a signature never stands beside a list it was not made
/// for, and a folder without "files.txt" is known to be incomplete.
void RemoveResourceList(const OutputFolder& folder) {
    for (const std::string_view name :
         {std::string_view(engine::kResourceListName), std::string_view(engine::kListSignatureFile)}) {
        std::error_code ec;
        // A file that is not there is no error for remove, so a new folder passes.
        fs::remove(folder.root() / name, ec);
        if (ec) throw PackError((folder.root() / name).string() + ": cannot remove (" + ec.message() + ")");
    }
}

/// Writes the list, its signature first when there is one.
void WriteResourceList(const OutputFolder& folder, const std::string& list,
                       const std::optional<engine::Signature>& signature) {
    // Until the list below is in place the folder still counts as incomplete, so a failure between
    // the two writes never leaves a list without its signature.
    if (signature)
        WriteFileAtomically(
            folder.root() / engine::kListSignatureFile,
            std::string_view(reinterpret_cast<const char*>(signature->data()), signature->size()));
    WriteFileAtomically(folder.root() / kResourceList, list);
}

}  // namespace

// For "none" the empty result makes the caller's path end in a separator ("Patch" / "" is
// "Patch/"), which Resolve drops.
std::string PatchPlatformFolder(const std::string& platform) {
    if (platform == "android" || platform == "ios" || platform == "win") return platform + "/";
    return "";
}

PackReport Pack(const PackOptions& options) {
    // Before anything is written: the list could not carry it.
    if (options.version < 0)
        throw PackError("the version of the resource list must be 0 or more, not " +
                        std::to_string(options.version));
    if (options.sign_key) {
        try {
            engine::PublicKeyOf(*options.sign_key);
        } catch (const engine::SigningError& e) {
            throw PackError(e.what());
        }
    }
    const fs::path source = Resolve(options.source);
    const std::string game_id = options.game_id.value_or(engine::GameIdFromFolder(source));
    if (!engine::IsValidGameId(game_id))
        throw PackError("the game id must be 1 to " + std::to_string(engine::kMaxGameIdLength) +
                        " letters, digits, '.', '_' or '-' (and not \".\" or \"..\"), not \"" + game_id +
                        "\"");
    const fs::path out_dir = Resolve(options.out);
    if (Inside(out_dir, source))
        throw PackError(options.out.string() + ": the output folder lies inside the source folder");
    std::optional<fs::path> patch_dir;
    if (options.patch_out) {
        patch_dir = Resolve(*options.patch_out / PatchPlatformFolder(options.platform));
        if (Inside(*patch_dir, source))
            throw PackError(options.patch_out->string() + ": the patch folder lies inside the source folder");
        if (Inside(*patch_dir, out_dir) || Inside(out_dir, *patch_dir))
            throw PackError(options.patch_out->string() + ": the patch folder and the output folder overlap");
    }

    const Plan plan = MakePlan(source);
    PackReport report;
    report.skipped = plan.skipped;

    const OutputFolder out(out_dir);
    RemoveResourceList(out);
    const std::size_t patch_steps = patch_dir ? plan.bundles.size() + 2 : 0;
    ProgressBar bar(std::cerr, plan.bundles.size() + 2 + patch_steps, options.progress);

    std::vector<std::string> written;
    std::vector<engine::ManifestEntry> manifest;
    for (const PlannedBundle& b : plan.bundles) {
        bar.Step(b.name);
        engine::BundleWriter writer(b.name, b.kind == BundleKind::Scene);
        for (const PlannedAsset& a : b.assets) {
            std::vector<std::uint8_t> bytes = ReadFile(a.path, a.source);
            if (b.kind == BundleKind::Script) ScrambleScript(bytes);
            writer.Add(a.name, std::move(bytes));
        }
        try {
            writer.Write(out.Target(b.name));
        } catch (const engine::BundleWriteError& e) {
            throw PackError(e.what());
        }
        written.push_back(b.name);
        manifest.push_back(engine::ManifestEntry{b.name, b.dependencies});
    }

    bar.Step(engine::AssetBundleManifest::kBundleName);
    {
        const std::string name(engine::AssetBundleManifest::kBundleName);
        const std::string json = engine::AssetBundleManifest::Serialize(manifest);
        engine::BundleWriter writer(name, false);
        writer.Add(std::string(engine::AssetBundleManifest::kAssetName),
                   std::vector<std::uint8_t>(json.begin(), json.end()));
        try {
            writer.Write(out.Target(name));
        } catch (const engine::BundleWriteError& e) {
            throw PackError(e.what());
        }
        written.push_back(name);
    }

    std::sort(written.begin(), written.end());
    for (const auto& rel : written) {
        const fs::path path = out.root() / rel;
        report.files.push_back(
            engine::ResourceListEntry{rel, Md5OfFile(path), static_cast<std::int64_t>(fs::file_size(path))});
    }
    std::string list;
    try {
        list = engine::FormatResourceList(engine::ResourceList{options.version, report.files});
    } catch (const engine::ResourceListError& e) {
        throw PackError(e.what());
    }
    std::optional<engine::Signature> signature;
    if (options.sign_key) {
        try {
            signature = engine::SignList(*options.sign_key, list);
        } catch (const engine::SigningError& e) {
            throw PackError(e.what());
        }
    }
    WriteFileAtomically(out.Target(std::string(engine::kGameIdFileName)), game_id);
    report.game_id = game_id;
    bar.Step(kResourceList);
    WriteResourceList(out, list, signature);

    if (patch_dir) {
        const OutputFolder patch(*patch_dir);
        RemoveResourceList(patch);
        for (const auto& rel : written) {
            bar.Step("patch: " + rel);
            std::error_code ec;
            fs::copy_file(out.root() / rel, patch.Target(rel), fs::copy_options::overwrite_existing, ec);
            if (ec)
                throw PackError((patch.root() / rel).string() + ": cannot be written (" + ec.message() + ")");
        }
        bar.Step(std::string("patch: ") + kResourceList);
        WriteResourceList(patch, list, signature);
        report.patch_dir = patch.root();
    }
    bar.Finish();
    return report;
}

std::string MakeSigningKeys(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw PackError(dir.string() + ": cannot create the key folder (" + ec.message() + ")");
    // symlink_status does not follow links, so even a link that leads nowhere counts as an
    // existing file.
    const fs::path public_file = dir / kPublicKeyFile;
    // Checked first so that a refused run leaves no new private key behind.
    if (fs::exists(fs::symlink_status(public_file)))
        throw PackError(public_file.string() + ": already exists, not replaced");
    std::string hex;
    try {
        // The private key goes to its file inside this call; what comes back is written, as hex,
        // to the public file. The returned string lacks the line break that the file has.
        hex = engine::ListSigning::ToHex(engine::GenerateSigningKey(dir / kPrivateKeyFile));
    } catch (const engine::SigningError& e) {
        throw PackError(e.what());
    }
    WriteFileAtomically(public_file, hex + "\n");
    return hex;
}

}  // namespace hollin::tools
