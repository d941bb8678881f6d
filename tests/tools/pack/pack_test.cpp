// The packer: naming rules, a full round trip of examples/demo, repeatability, and bad input.

#include "tools/pack/pack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/list_signature.h"
#include "tools/pack/script_scramble.h"

#include "support/run_command.h"

namespace hollin::tools {
namespace {

namespace fs = std::filesystem;
using engine::Bundle;
using engine::Ref;

// Tests the packer from its naming rules up to its command line. Place decides which bundle and
// asset name a source path gets; Pack applies that to a whole folder, and the tests reopen the
// written bundles and compare them with the sources, with md5sum and with the manifest. Further
// tests pack the same input repeatedly, feed in trees that must be refused, and run hollin-pack as
// a separate process. Output goes to a temporary folder owned by the fixture, while the demo
// folder serves purely as input.
const fs::path kDemo = fs::path(HOLLIN_SOURCE_DIR) / "examples" / "demo";

// Reads in binary mode so that the bytes can be compared exactly. A file that cannot be opened
// comes back as an empty string, not as an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, since ofstream does not. The stream is a temporary, so the
// file is flushed and closed by the end of the statement and the packer can read it at once.
void Spit(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

using RunResult = hollin::testing::CommandResult;

/// Runs a shell command and returns its exit status and standard output.
RunResult RunShell(const std::string& command) {
    return hollin::testing::RunCommand(command);
}

// Splits each line at the bars into path, MD5 and size, with the version as a fourth field on the
// first line. The field count is left as found, so callers have to check it before they index.
std::vector<std::vector<std::string>> ReadResourceList(const fs::path& p) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(Slurp(p));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream fs_in(line);
        for (std::string f; std::getline(fs_in, f, '|');) fields.push_back(f);
        lines.push_back(fields);
    }
    return lines;
}

// Gives each test a new folder and deletes it afterwards, so that no test sees the output of
// another.
class PackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "hollin-pack-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder. It needs a writable
        // buffer, which is why the template is a std::string, and dir_ is taken from it only after
        // the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Packs the demo with a fixed platform and version, so two calls differ in nothing but their
    // output folders. Both names are taken relative to the test's folder; without a patch name,
    // patch_out keeps its default.
    PackReport PackDemo(const std::string& out, std::optional<std::string> patch = std::nullopt) {
        PackOptions o;
        o.source = kDemo;
        o.out = dir_ / out;
        if (patch) o.patch_out = dir_ / *patch;
        o.platform = "android";
        o.version = 42;
        return Pack(o);
    }

    fs::path dir_;
};

TEST(PackNamingTest, PlacesFilesByTheLoadersRules) {
    struct Case {
        const char* rel;
        const char* bundle;
        const char* asset;
        BundleKind kind;
    };
    const std::vector<Case> cases = {
        {"Prefabs/loading/LoadingPanel.prefab", "prefabs/loading.unity3d",
         "Prefabs/loading/LoadingPanel.prefab", BundleKind::Assets},
        {"Prefabs/ui/Bag/BagPanel.prefab", "prefabs/ui/bag.unity3d", "Prefabs/ui/Bag/BagPanel.prefab",
         BundleKind::Assets},
        {"Prefabs/Login.prefab", "prefabs/_prefabs.unity3d", "Prefabs/Login.prefab", BundleKind::Assets},
        {"Prefabs/textureprefab/icon/item_101.prefab", "prefabs/textureprefab/icon.unity3d",
         "Prefabs/textureprefab/icon/item_101.prefab", BundleKind::Assets},
        {"Prefabs/TexturePrefab/item_101.prefab", "prefabs/textureprefab/.unity3d",
         "Prefabs/TexturePrefab/item_101.prefab", BundleKind::Assets},
        {"Scenes/City/main_city.scene", "scenes/city/main_city.unity3d", "Scenes/City/main_city.scene",
         BundleKind::Scene},
        {"Hollin/Lua/Main.lua", "lua/lua.unity3d", "Main.lua.bytes", BundleKind::Script},
        {"Hollin/Lua/UI/Login/LoginPanel.lua", "lua/lua_ui_login.unity3d", "LoginPanel.lua.bytes",
         BundleKind::Script},
        {"hollin/lua/logic/battle/skill.lua", "lua/lua_logic_battle.unity3d", "skill.lua.bytes",
         BundleKind::Script},
        {"Sounds/click.wav", "sounds/_sounds.unity3d", "Sounds/click.wav", BundleKind::Assets},
        {"Sounds/UI/Open.wav", "sounds/ui.unity3d", "Sounds/UI/Open.wav", BundleKind::Assets},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        const auto p = Place(c.rel);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->bundle, c.bundle);
        EXPECT_EQ(p->asset_name, c.asset);
        EXPECT_EQ(p->kind, c.kind);
    }
    EXPECT_FALSE(Place("README.md"));
    EXPECT_FALSE(Place("Hollin/Lua/notes.txt"));
    EXPECT_FALSE(Place("tests/click.jsonl")) << "a project's own tests do not ship";
    EXPECT_FALSE(Place("Hollin/ToLua/Lua/base.lua")) << "the framework folder's other files are the editor's";
    // Scripts outside Hollin/Lua would run in a packed game but not in the editor: refused by name.
    try {
        Place("Lua/Main.lua");
        ADD_FAILURE() << "a top-level Lua folder was packed";
    } catch (const PackError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Lua/Main.lua: scripts belong in Hollin/Lua/"));
    }
    EXPECT_THROW(Place("Scenes/city/notes.txt"), PackError);
    EXPECT_EQ(ScriptBundleKey("Main"), "lua");
    EXPECT_EQ(ScriptAssetName("Main"), "Main.lua.bytes");
    EXPECT_EQ(ScriptAssetName("a/b.lua"), "b.lua.bytes");
}

TEST_F(PackTest, RoundTripOfTheDemo) {
    const PackReport report = PackDemo("out");
    const fs::path out = dir_ / "out";

    // files.txt: every file written, path order, the version on the first line only.
    const auto lines = ReadResourceList(out / "files.txt");
    ASSERT_EQ(lines.size(), report.files.size());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].size(), 4u);
    EXPECT_EQ(lines[0][3], "42");
    std::map<std::string, std::string> md5_of;
    std::string paths;
    for (const auto& l : lines) {
        ASSERT_GE(l.size(), 3u);
        if (&l != &lines[0]) {
            EXPECT_EQ(l.size(), 3u) << l[0];
        }
        EXPECT_EQ(std::stoull(l[2]), fs::file_size(out / l[0])) << l[0];
        md5_of[l[0]] = l[1];
        paths += " '" + l[0] + "'";
    }
    for (const char* expected :
         {"StreamingAssets", "lua/lua.unity3d", "lua/lua_logic_battle.unity3d", "lua/lua_ui_login.unity3d",
          "prefabs/_prefabs.unity3d", "prefabs/common.unity3d", "prefabs/loading.unity3d",
          "prefabs/textureprefab/icon.unity3d", "scenes/city/main_city.unity3d", "sounds/_sounds.unity3d",
          "textures/icon.unity3d"})
        EXPECT_TRUE(md5_of.contains(expected)) << expected;

    // The MD5s are what md5sum prints.
    const RunResult sums = RunShell("cd '" + out.string() + "' && md5sum --" + paths);
    ASSERT_EQ(sums.status, 0);
    std::istringstream sums_in(sums.output);
    std::size_t checked = 0;
    for (std::string digest, path; sums_in >> digest >> path; ++checked)
        EXPECT_EQ(md5_of[path], digest) << path;
    EXPECT_EQ(checked, lines.size());

    // Every source file comes back, byte for byte, from the bundle its name says.
    std::size_t source_files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kDemo)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = entry.path().lexically_relative(kDemo).generic_string();
        const auto place = Place(rel);
        if (!place) continue;
        ++source_files;
        SCOPED_TRACE(rel);
        Ref<Bundle> b = Bundle::LoadFromFile(out / place->bundle);
        EXPECT_EQ(b->builtName(), place->bundle);
        EXPECT_EQ(b->isScene(), place->kind == BundleKind::Scene);
        Ref<engine::Asset> asset = b->LoadAsset(place->asset_name);
        ASSERT_TRUE(asset);
        std::string source = Slurp(entry.path());
        std::string loaded;
        if (auto t = engine::RefCast<engine::TextAsset>(asset)) {
            engine::Bytes bytes(t->bytes().begin(), t->bytes().end());
            if (place->kind == BundleKind::Script) ScrambleScript(bytes);  // undoes the scrambling
            loaded.assign(bytes.begin(), bytes.end());
        } else if (auto d = engine::RefCast<engine::DocumentAsset>(asset)) {
            loaded = d->text();
        } else if (auto c = engine::RefCast<engine::AudioClip>(asset)) {
            loaded.assign(c->data().begin(), c->data().end());
            EXPECT_DOUBLE_EQ(c->length(), 0.25);
        } else if (auto x = engine::RefCast<engine::Texture2D>(asset)) {
            loaded.assign(x->data().begin(), x->data().end());
            EXPECT_EQ(x->width(), 16);
        } else {
            ADD_FAILURE() << "unexpected kind";
        }
        EXPECT_EQ(loaded, source);
        // The loaders ask for templates by their short name.
        if (place->kind == BundleKind::Assets) {
            EXPECT_EQ(b->LoadAsset(fs::path(rel).filename().string()), asset);
        }
    }
    std::size_t packed_assets = 0;
    for (const auto& l : lines)
        if (l[0] != "StreamingAssets") packed_assets += Bundle::LoadFromFile(out / l[0])->assetNames().size();
    EXPECT_EQ(packed_assets, source_files);  // nothing extra

    // The manifest lists every bundle with its full dependency array.
    auto manifest = Bundle::LoadFromFile(out / "StreamingAssets")
                        ->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), lines.size() - 1);
    using Names = std::vector<std::string>;
    EXPECT_EQ(manifest->GetAllDependencies("prefabs/common.unity3d"), Names{"sounds/_sounds.unity3d"});
    EXPECT_EQ(manifest->GetAllDependencies("prefabs/textureprefab/icon.unity3d"),
              Names{"textures/icon.unity3d"});
    EXPECT_TRUE(manifest->GetAllDependencies("scenes/city/main_city.unity3d").empty());
    EXPECT_TRUE(manifest->GetAllDependencies("lua/lua.unity3d").empty());
}

TEST_F(PackTest, ADependencyArrayHoldsEverythingReachable) {
    // A scene names a template that names a sound: the scene depends on both.
    const fs::path src = dir_ / "src";
    Spit(src / "Hollin" / "Lua" / "Main.lua", "function Main() end");
    Spit(src / "Scenes" / "town.scene",
         R"({"name":"town","objects":[{"name":"Gate","spawns":"Prefabs/ui/Bell.prefab"}]})");
    Spit(src / "Prefabs" / "ui" / "Bell.prefab", R"({"name":"Bell","clip":"Sounds/ring.wav"})");
    Spit(src / "Sounds" / "ring.wav", "not decoded by the packer");
    PackOptions o;
    o.source = src;
    o.out = dir_ / "out";
    Pack(o);
    auto manifest = Bundle::LoadFromFile(o.out / "StreamingAssets")
                        ->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    using Names = std::vector<std::string>;
    EXPECT_EQ(manifest->GetAllDependencies("scenes/town.unity3d"),
              (Names{"prefabs/ui.unity3d", "sounds/_sounds.unity3d"}));
    EXPECT_EQ(manifest->GetAllDependencies("prefabs/ui.unity3d"), Names{"sounds/_sounds.unity3d"});
}

TEST_F(PackTest, SameInputSameBytesAndPatchSetMatches) {
    PackDemo("first", "patch");
    PackDemo("second");
    const auto lines = ReadResourceList(dir_ / "first" / "files.txt");
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
        SCOPED_TRACE(l[0]);
        const std::string first = Slurp(dir_ / "first" / l[0]);
        EXPECT_EQ(first, Slurp(dir_ / "second" / l[0]));
        // The patch set lies in a subfolder named after the platform and holds the same bytes as
        // the main output.
        EXPECT_EQ(first, Slurp(dir_ / "patch" / "android" / l[0]));
    }
    EXPECT_EQ(Slurp(dir_ / "first" / "files.txt"), Slurp(dir_ / "second" / "files.txt"));
    EXPECT_EQ(Slurp(dir_ / "first" / "files.txt"), Slurp(dir_ / "patch" / "android" / "files.txt"));
    // Packing over an earlier output changes nothing either.
    PackDemo("first");
    // files.txt carries the MD5 and size of the packed files, so comparing it also covers what
    // they contain.
    EXPECT_EQ(Slurp(dir_ / "first" / "files.txt"), Slurp(dir_ / "second" / "files.txt"));
}

TEST_F(PackTest, BadInputIsRefusedNamingTheFileAndWritesNothing) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& src)> make;
        const char* error;  // a fragment of the message
    };
    const std::vector<Case> cases = {
        {"link out of the source folder",
         [](const fs::path& src) {
             fs::create_directories(src / "Textures");
             fs::create_symlink("/etc/hostname", src / "Textures" / "evil.png");
         },
         "Textures/evil.png: symbolic link leads out of the source folder"},
        {"backslash in a name",
         [](const fs::path& src) { Spit(src / "Prefabs" / "ui" / "a\\b.prefab", "{}"); },
         "a\\b.prefab: unusable as an asset name"},
        {"bar in a folder name", [](const fs::path& src) { Spit(src / "Sounds" / "a|b" / "c.wav", "x"); },
         "Sounds/a|b/c.wav: unusable as an asset name"},
        {"two templates with one name in one bundle",
         [](const fs::path& src) {
             Spit(src / "Prefabs" / "UI" / "Panel.prefab", "{}");
             Spit(src / "Prefabs" / "ui" / "Panel.prefab", "{}");
         },
         "already holds an asset named \"Panel.prefab\""},
        {"two scripts with one asset name",
         [](const fs::path& src) {
             Spit(src / "Hollin" / "Lua" / "a" / "b" / "x.lua", "return 1");
             Spit(src / "Hollin" / "Lua" / "a_b" / "x.lua", "return 2");
         },
         "bundle \"lua/lua_a_b.unity3d\" already holds an asset named \"x.lua.bytes\""},
        {"something else in Scenes", [](const fs::path& src) { Spit(src / "Scenes" / "notes.txt", "x"); },
         "Scenes/notes.txt: only .scene files belong"},
        {"template not JSON",
         [](const fs::path& src) { Spit(src / "Prefabs" / "ui" / "Broken.prefab", "{oops"); },
         "Prefabs/ui/Broken.prefab: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path case_dir = dir_ / "case";
        fs::remove_all(case_dir);
        const fs::path src = case_dir / "src";
        Spit(src / "Hollin" / "Lua" / "Main.lua", "function Main() end");
        c.make(src);
        PackOptions o;
        o.source = src;
        o.out = case_dir / "out";
        try {
            Pack(o);
            ADD_FAILURE() << "packed";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(case_dir / "out")) << "the plan is checked before anything is written";
    }
}

TEST_F(PackTest, WritesNothingOutsideTheOutputFolder) {
    // A link inside the output folder that leads elsewhere is not written through.
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(dir_ / "out");
    // The link has the name of the folder that the prefab bundles are written to, so a packer that
    // simply followed it would create files in elsewhere.
    fs::create_directory_symlink(elsewhere, dir_ / "out" / "prefabs");
    try {
        PackDemo("out");
        ADD_FAILURE() << "packed through the link";
    } catch (const PackError& e) {
        EXPECT_NE(std::string(e.what()).find("outside"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // The resource list must be missing too, so a refused run does not leave a folder that looks
    // complete.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "files.txt"));

    // An output folder inside the source folder would be packed again next time.
    PackOptions o;
    o.source = dir_;
    // The source here is the test's own folder, so the output path lies inside it.
    o.out = dir_ / "nested";
    EXPECT_THROW(Pack(o), PackError);
}

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    const std::string s = Slurp(p);
    return {s.begin(), s.end()};
}

TEST_F(PackTest, SignsEveryListItWritesWithTheGivenKey) {
    const std::string hex = MakeSigningKeys(dir_ / "keys");
    EXPECT_EQ(Slurp(dir_ / "keys" / kPublicKeyFile), hex + "\n");
    EXPECT_EQ(fs::status(dir_ / "keys" / kPrivateKeyFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A second key pair in the same folder would lose the first: refused.
    EXPECT_THROW(MakeSigningKeys(dir_ / "keys"), PackError);
    EXPECT_EQ(Slurp(dir_ / "keys" / kPublicKeyFile), hex + "\n");

    PackOptions o;
    o.source = kDemo;
    o.out = dir_ / "out";
    o.patch_out = dir_ / "patch";
    o.platform = "ios";
    o.sign_key = dir_ / "keys" / kPrivateKeyFile;
    Pack(o);
    const engine::PublicKey key = engine::ListSigning::ParseKeys(hex).at(0);
    for (const fs::path& folder : {dir_ / "out", dir_ / "patch" / "ios"}) {
        SCOPED_TRACE(folder.string());
        const std::vector<std::uint8_t> signature = Bytes(folder / engine::kListSignatureFile);
        EXPECT_EQ(signature.size(), 64u);
        EXPECT_TRUE(engine::VerifyList(key, Bytes(folder / "files.txt"), signature));
    }

    // Packed again without a key, no signature is left beside the new list.
    o.sign_key.reset();
    o.version = 2;
    Pack(o);
    EXPECT_FALSE(fs::exists(dir_ / "out" / engine::kListSignatureFile));
    EXPECT_FALSE(fs::exists(dir_ / "patch" / "ios" / engine::kListSignatureFile));

    // A key that is not one is refused before anything is written.
    Spit(dir_ / "not-a-key.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    o.sign_key = dir_ / "not-a-key.pem";
    o.out = dir_ / "refused";
    o.patch_out.reset();
    EXPECT_THROW(Pack(o), PackError);
    EXPECT_FALSE(fs::exists(dir_ / "refused"));
}

TEST_F(PackTest, CommandLine) {
    const std::string exe = std::string(HOLLIN_BIN_DIR) + "/hollin-pack";
    const RunResult help = RunShell("'" + exe + "' --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Prefabs/<dir>"), std::string::npos) << help.output;

    // "build" may be left out; piped stderr gets no progress bar.
    const fs::path out = dir_ / "cli";
    const RunResult build = RunShell("'" + exe + "' '" + kDemo.string() + "' --out '" + out.string() +
                                     "' --version 3 2>" + (dir_ / "err").string());
    EXPECT_EQ(build.status, 0) << Slurp(dir_ / "err");
    EXPECT_EQ(Slurp(dir_ / "err").find('\r'), std::string::npos);
    EXPECT_NE(Slurp(out / "files.txt").find("|3\n"), std::string::npos);

    const RunResult inspect =
        RunShell("'" + exe + "' inspect '" + (out / "prefabs" / "common.unity3d").string() + "'");
    EXPECT_EQ(inspect.status, 0);
    EXPECT_NE(inspect.output.find("name:     prefabs/common.unity3d"), std::string::npos) << inspect.output;
    EXPECT_NE(inspect.output.find("Prefabs/common/Button.prefab"), std::string::npos) << inspect.output;

    // Bad arguments exit with 2 and say what is wrong; nothing is written.
    const std::string src = "'" + kDemo.string() + "'";
    const std::string to = " --out '" + (dir_ / "refused").string() + "'";
    const std::pair<std::string, const char*> bad_arguments[] = {
        {"", "hollin-pack: missing SRC"},
        {src + to + " --bogus", "hollin-pack: unknown option --bogus"},
        {src + to + " --platform mars", "--platform"},
        {src + to + " --version -1", "the version is negative: \"-1\""},
        {src + to + " --version 9223372036854775808", "the version does not fit 64 bits"},
        {src + to + " --version 1.5", "the version is not a number: \"1.5\""},
        {src + to + " --version 0x10", "the version is not a number"},
        {"inspect", "hollin-pack: missing FILE"},
    };
    for (const auto& [args, says] : bad_arguments) {
        const RunResult r = RunShell("'" + exe + "' " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
        EXPECT_NE(r.output.find(says), std::string::npos) << args << ": " << r.output;
    }
    EXPECT_FALSE(fs::exists(dir_ / "refused"));
    const RunResult largest = RunShell("'" + exe + "' " + src + " --out '" + (dir_ / "largest").string() +
                                       "' --version 9223372036854775807 2>&1");
    EXPECT_EQ(largest.status, 0) << largest.output;
    EXPECT_NE(Slurp(dir_ / "largest" / "files.txt").find("|9223372036854775807\n"), std::string::npos);

    // keygen, then a signed build; a second keygen into the same folder fails and keeps the keys.
    const fs::path keys = dir_ / "cli-keys";
    const RunResult keygen = RunShell("'" + exe + "' keygen '" + keys.string() + "' 2>&1");
    EXPECT_EQ(keygen.status, 0) << keygen.output;
    EXPECT_NE(keygen.output.find("public key " + Slurp(keys / kPublicKeyFile)), std::string::npos)
        << keygen.output;
    const RunResult again = RunShell("'" + exe + "' keygen '" + keys.string() + "' 2>&1");
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_NE(again.output.find("already exists"), std::string::npos) << again.output;
    const RunResult signed_build = RunShell("'" + exe + "' " + src + " --out '" + (dir_ / "signed").string() +
                                            "' --sign-key '" + (keys / kPrivateKeyFile).string() + "' 2>&1");
    EXPECT_EQ(signed_build.status, 0) << signed_build.output;
    EXPECT_TRUE(fs::exists(dir_ / "signed" / engine::kListSignatureFile));
    const RunResult no_key =
        RunShell("'" + exe + "' " + src + to + " --sign-key '" + (dir_ / "missing.pem").string() + "' 2>&1");
    EXPECT_EQ(no_key.status, 2) << no_key.output;
    EXPECT_FALSE(fs::exists(dir_ / "refused"));

    Spit(dir_ / "junk.unity3d", "junk");
    const RunResult bad = RunShell("'" + exe + "' inspect '" + (dir_ / "junk.unity3d").string() + "' 2>&1");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("junk.unity3d"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace hollin::tools
