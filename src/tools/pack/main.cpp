// hollin-pack: packs a game source folder into a streaming-assets folder, and inspects bundles.

#include <CLI/CLI.hpp>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/bundles/resource_list.h"
#include "tools/cli/command_line.h"
#include "tools/pack/inspect.h"
#include "tools/pack/pack.h"
#include "tools/pack/progress_bar.h"

namespace {

constexpr const char* kDescription = R"(hollin-pack: build the resources of a Hollin game.

  hollin-pack [build] SRC --out DIR [--patch-out DIR [--platform P]] [--version N] [--game-id ID] [--sign-key KEY]
  hollin-pack keygen DIR
  hollin-pack inspect FILE
  hollin-pack --version        the program's version (after SRC, --version N is the list's version)

SRC is a game's project folder, the one "hollin run --editor --project SRC" runs as loose files:
  Hollin/Lua/**.lua       scripts -> lua/lua.unity3d, lua/lua_<dir>.unity3d (scrambled)
  Prefabs/<dir>/*         templates -> prefabs/<dir>.unity3d (files at the top: prefabs/_prefabs.unity3d,
                          in textureprefab/ itself: prefabs/textureprefab/.unity3d)
  Scenes/<path>.scene     one scene bundle each -> scenes/<path>.unity3d
  <Folder>/<dir>/*        other assets (Sounds, Textures, Fonts...) -> <folder>/<dir>.unity3d
  tests/                  the project's own tests: not packed
A string in a template or scene that names another packed file ("Textures/icon/a.png") makes that
file's bundle a dependency, recorded in the manifest bundle StreamingAssets.
DIR receives the bundles, StreamingAssets, game_id and files.txt (written last). The same SRC gives
the same bytes. N, the version on the first line of files.txt, is a whole number from 0 to
9223372036854775807 (default 1): give every changed release a higher one, or players that extracted
an earlier set under the same version keep it. ID names the game's data folder on a player's machine
($XDG_DATA_HOME/Hollin/ID); it defaults to SRC's folder name.

Signing: "hollin-pack keygen DIR" makes a key pair, DIR/list_signing_key.pem (the private key, kept
by the studio, readable by its owner only) and DIR/list_signing_key.pub (the public key, 64
hexadecimal digits, which goes into the player's build setting HOLLIN_PATCH_PUBLIC_KEYS). With
--sign-key KEY every files.txt written gets files.txt.sig beside it, the list's Ed25519 signature;
a player built with the public key refuses lists without a good one.

Exit status: 0 done; 1 the packing or inspection failed; 2 bad arguments.)";

constexpr int kDone = 0, kFailed = 1;

/// The check of --version for CLI11: empty when the resource list can carry it, otherwise why not.
std::string CheckVersion(std::string& text) {
    try {
        // Only the throw matters here: the number is dropped and `text` stays as typed, so main
        // parses it a second time after the command line is accepted.
        hollin::engine::ParseResourceListNumber(text, "the version");
        return {};
    } catch (const hollin::engine::ResourceListError& e) {
        return e.what();
    }
}

int Build(const hollin::tools::PackOptions& options) {
    const hollin::tools::PackReport report = hollin::tools::Pack(options);
    for (const auto& s : report.skipped) std::cerr << "hollin-pack: skipped " << s << "\n";
    std::cout << "hollin-pack: wrote " << report.files.size() << " files to " << options.out.string()
              << " (game id " << report.game_id << ")\n";
    if (!report.patch_dir.empty())
        std::cout << "hollin-pack: patch set in " << report.patch_dir.string() << "\n";
    return kDone;
}

}  // namespace

int main(int argc, char** argv) {
    // "build" may be left out: anything but a known command or help means a build. "--version" alone
    // asks for the program's version; after SRC it is the list's.
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool program_version = args.size() == 1 && args[0] == "--version";
    if (!program_version && (args.empty() || (args[0] != "build" && args[0] != "inspect" &&
                                              args[0] != "keygen" && args[0] != "-h" && args[0] != "--help")))
        args.insert(args.begin(), "build");

    hollin::cli::CommandLine line("hollin-pack", kDescription);
    CLI::App& app = line.app();
    if (program_version) line.AddVersionFlag();
    line.RequireCommand();

    hollin::tools::PackOptions options;
    std::string patch_out;
    CLI::App* build = app.add_subcommand("build", "Pack SRC into a streaming-assets folder");
    build->add_option("SRC", options.source, "Game source folder")->required()->check(CLI::ExistingDirectory);
    build->add_option("--out", options.out, "Output folder (created if missing)")->required();
    build->add_option("--patch-out", patch_out, "Also lay the set out as a patch server folder here");
    build
        ->add_option("--platform", options.platform,
                     "Patch server platform folder: android, ios, win, or none")
        ->check(CLI::IsMember({"android", "ios", "win", "none"}))
        ->default_val("none");
    std::string version = "1";
    build
        ->add_option("--version", version,
                     "Version of the resource list (first line of files.txt), 0 or more")
        ->type_name("N")
        ->default_str("1")
        ->check(CLI::Validator(CheckVersion, "", "version"));
    std::string game_id;
    build
        ->add_option("--game-id", game_id,
                     "The game's id, the name of its data folder on a player's machine (default: SRC's "
                     "folder name)")
        ->type_name("ID");

    std::string sign_key;
    build->add_option("--sign-key", sign_key, "Sign files.txt with this Ed25519 private key (PEM)")
        ->type_name("KEY")
        ->check(CLI::ExistingFile);

    std::string key_dir;
    CLI::App* keygen = app.add_subcommand("keygen", "Make a key pair for signing resource lists");
    keygen->add_option("DIR", key_dir, "Folder for the key files (created if missing)")->required();

    std::string inspect_file;
    CLI::App* inspect = app.add_subcommand("inspect", "List a bundle's header and assets");
    inspect->add_option("FILE", inspect_file, "Bundle file")->required();

    if (const auto status = line.Parse(args)) return *status;
    try {
        if (*inspect) return hollin::tools::Inspect(inspect_file, std::cout, std::cerr);
        if (*keygen) {
            const std::string hex = hollin::tools::MakeSigningKeys(key_dir);
            std::cout << "hollin-pack: private key "
                      << (std::filesystem::path(key_dir) / hollin::tools::kPrivateKeyFile).string()
                      << " (keep it secret)\nhollin-pack: public key " << hex << "\n";
            return kDone;
        }
        if (!patch_out.empty()) options.patch_out = patch_out;
        if (!sign_key.empty()) options.sign_key = sign_key;
        if (build->count("--game-id") > 0) options.game_id = game_id;
        options.version = hollin::engine::ParseResourceListNumber(version, "the version");  // checked above
        options.progress = hollin::tools::ProgressBar::StderrIsTerminal();
        return Build(options);
    } catch (const std::exception& e) {
        // PackError for what the packer refuses; anything else (a file system failure) as well.
        std::cerr << "hollin-pack: " << e.what() << "\n";
        return kFailed;
    }
}
