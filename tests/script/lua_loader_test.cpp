// Where scripts are read from: the name -> bundle key and asset mapping, the choice of the bundle folder,
// scrambled bundles, loose files and the failures that must not be reported as a script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/bundles/bundle_writer.h"
#include "script/runtime/lua_loader.h"
#include "script/runtime/script_bundle_layout.h"
#include "script/util/util.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

std::vector<std::uint8_t> BytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

/// A script bundle as the packer writes it: each script scrambled, under its asset name.
void WriteScriptBundle(const fs::path& file,
                       const std::vector<std::pair<std::string, std::string>>& scripts) {
    engine::BundleWriter writer(file.filename().string(), false);
    // The source is scrambled before it is stored, so the plain text these tests expect back can
    // only come out if ReadFile undoes the transform. Assets are stored under the bare file name
    // with its .lua.bytes ending; the folder part of a script name appears only in the bundle key.
    for (const auto& [asset, source] : scripts) writer.Add(asset, Util::ProtectLua(BytesOf(source)));
    // Callers pass nested targets such as lua/sub/lua_x.unity3d, whose folders do not exist yet,
    // so they are made before the archive is written. Folders that already exist are no error,
    // which lets one test write several bundles side by side.
    fs::create_directories(file.parent_path());
    writer.Write(file);
}

TEST(ScriptBundleLayout, ScriptNamesMapToTheirBundleKeyAndAsset) {
    struct Case {
        const char* name;
        const char* key;
        const char* asset;
    };
    // The folder part is lower-cased, its slashes become underscores and "lua_" goes in front,
    // while the asset keeps the case of the script name: UI/Login/LoginPanel gives lua_ui_login
    // and LoginPanel.lua.bytes. A name without a folder maps to plain "lua". The .lua ending is
    // optional and must not show up twice in the asset.
    const Case cases[] = {
        {"Main", "lua", "Main.lua.bytes"},
        {"Main.lua", "lua", "Main.lua.bytes"},
        {"UI/Login/LoginPanel", "lua_ui_login", "LoginPanel.lua.bytes"},
        {"logic/battle/skill.lua", "lua_logic_battle", "skill.lua.bytes"},
        {"/Main", "lua", "Main.lua.bytes"},  // a "/" at the first character does not start a folder
        {"a", "lua", "a.lua.bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptBundleKey(c.name), c.key) << c.name;
        EXPECT_EQ(ScriptAssetName(c.name), c.asset) << c.name;
    }
    EXPECT_EQ(BundleKeyOfFile("lua_common.unity3d"), "lua_common");
    // A bundle in a subfolder keeps that folder in its key, joined with a forward slash, so it
    // cannot collide with a bundle of the same file name at the top.
    EXPECT_EQ(BundleKeyOfFile(fs::path("sub") / "lua_x.unity3d"), "sub/lua_x");
}

class ScriptBundleFolderTest : public ScriptTest {};

TEST_F(ScriptBundleFolderTest, EachPointerSizeTakesItsOwnFolderOnlyWhenItExists) {
    // The trailing slash matters: the expected results are this string with the folder name
    // appended directly.
    const std::string data = (dir() / "data").string() + "/";
    fs::create_directories(data + "lua");
    // With only the common folder present, both pointer sizes fall back to it. The folders are
    // then added one at a time, and each changed answer shows that the disk is looked at on every
    // call rather than remembered from the first.
    EXPECT_EQ(ScriptBundleDirectory(data, 8), data + "lua/");
    EXPECT_EQ(ScriptBundleDirectory(data, 4), data + "lua/");
    fs::create_directories(data + "lua64");
    EXPECT_EQ(ScriptBundleDirectory(data, 8), data + "lua64/");
    EXPECT_EQ(ScriptBundleDirectory(data, 4), data + "lua/") << "a 32-bit build never reads 64-bit bundles";
    fs::create_directories(data + "lua32");
    EXPECT_EQ(ScriptBundleDirectory(data, 4), data + "lua32/");
    EXPECT_EQ(ScriptBundleDirectory(data, 8), data + "lua64/");
    // A file of that name is not a folder of bundles.
    const std::string other = (dir() / "other").string() + "/";
    // Nothing creates other/lua here, yet that path is still the expected answer: the fallback is
    // returned without a check that it exists.
    Write("other/lua64", "not a folder");
    EXPECT_EQ(ScriptBundleDirectory(other, 8), other + "lua/");
}

TEST(ScriptScrambling, ProtectAndUnprotectAreOneTransformThatKeepsItsInput) {
    // The samples cover both ends of the byte range, the sign bit, and the two values where XOR is
    // most telling: 0x00 turns into the key itself, and the key turns into 0x00. A zero byte must
    // therefore survive as data and not end the buffer.
    const std::vector<std::uint8_t> plain = {0x00, 0x01, 0x7f, 0x80, 0xff, Util::aByte};
    const auto scrambled = Util::ProtectLua(plain);
    // An assertion and not an expectation, because the loop below indexes the scrambled bytes by
    // the plain size.
    ASSERT_EQ(scrambled.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(scrambled[i], plain[i] ^ Util::aByte);
    EXPECT_EQ(Util::UnProtectLua(scrambled), plain);
    EXPECT_EQ(Util::ProtectLua(Util::UnProtectLua(scrambled)), scrambled);
    EXPECT_TRUE(Util::UnProtectLua({}).empty());
    EXPECT_EQ(plain[5], Util::aByte) << "the input is left as it was";
    EXPECT_EQ(Util::aByte, HOLLIN_SCRIPT_KEY) << "the key is the build's, shared with the packer";
}

class LuaLoaderTest : public ScriptTest {};

TEST_F(LuaLoaderTest, BundleModeReadsAndUnscramblesTheMappedAsset) {
    WriteScriptBundle(dir() / "lua" / "lua.unity3d", {{"Main.lua.bytes", "print('main')"}});
    WriteScriptBundle(dir() / "lua" / "lua_ui_login.unity3d", {{"LoginPanel.lua.bytes", "return 'login'"}});
    LuaLoader loader;
    ASSERT_TRUE(loader.beZip);
    // Keys come from the file names: lua.unity3d is registered as "lua" and lua_ui_login.unity3d
    // as "lua_ui_login", the same keys that the script names below are mapped to.
    loader.AddBundlesIn(dir() / "lua");
    EXPECT_THAT(loader.ReadFile("Main.lua"), Optional(std::string("print('main')")));
    EXPECT_THAT(loader.ReadFile("Main"), Optional(std::string("print('main')")));
    EXPECT_THAT(loader.ReadFile("UI/Login/LoginPanel.lua"), Optional(std::string("return 'login'")));
    EXPECT_EQ(loader.ReadFile("UI/Login/Missing.lua"), std::nullopt) << "asset missing from its bundle";
    EXPECT_EQ(loader.ReadFile("logic/battle/skill.lua"), std::nullopt) << "no such bundle";
}

TEST_F(LuaLoaderTest, BundleKeysKeepSubfoldersAndALaterBundleReplacesAnEarlierOne) {
    WriteScriptBundle(dir() / "lua" / "sub" / "lua_x.unity3d", {{"a.lua.bytes", "x"}});
    WriteScriptBundle(dir() / "v1.unity3d", {{"Main.lua.bytes", "one"}});
    WriteScriptBundle(dir() / "v2.unity3d", {{"Main.lua.bytes", "two"}});
    LuaLoader loader;
    // The scan goes down into subfolders and builds keys relative to the folder it was given,
    // hence sub/lua_x. The v1 and v2 archives lie beside that folder, so they are not picked up.
    loader.AddBundlesIn(dir() / "lua");
    std::vector<std::string> keys;
    for (const auto& [key, bundle] : loader.Bundles()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("sub/lua_x"));
    // The key is passed explicitly, so the file names v1 and v2 play no part in the lookup. Adding
    // the same key twice leaves the second archive in use.
    loader.AddBundle("lua", (dir() / "v1.unity3d").string());
    loader.AddBundle("lua", (dir() / "v2.unity3d").string());
    EXPECT_THAT(loader.ReadFile("Main"), Optional(std::string("two")));
    loader.UnloadBundles();
    EXPECT_EQ(loader.ReadFile("Main"), std::nullopt);
}

TEST_F(LuaLoaderTest, MissingAndDamagedBundlesAreSkipped) {
    Write("lua/lua.unity3d", "this is not an archive");
    LuaLoader loader;
    engine::LogCapture log;
    // The missing file is tried first, while the log is still empty; once the damaged archive has
    // been scanned, the check for no lines could no longer hold.
    loader.AddBundle("lua", (dir() / "nowhere.unity3d").string());
    EXPECT_TRUE(log.Lines().empty()) << "a missing file is not worth a line";
    loader.AddBundlesIn(dir() / "lua");
    EXPECT_TRUE(loader.Bundles().empty());
    EXPECT_TRUE(log.Contains("lua.unity3d")) << "the damaged file is named in a warning";
    EXPECT_EQ(loader.ReadFile("Main"), std::nullopt);
}

TEST_F(LuaLoaderTest, LooseModeSearchesThePathsInOrderAndNeverUnscrambles) {
    // Platform and debug flag are set before the loader is built, since beZip is already settled
    // on a freshly constructed loader.
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    core::AppConst::luaDebugMode = true;
    Write("first/Main.lua", "first");
    Write("second/Main.lua", "second");
    Write("second/logic/battle/skill.lua", "skill");
    LuaLoader loader;
    ASSERT_FALSE(loader.beZip) << "the editor with luaDebugMode reads loose files";
    loader.AddSearchPath((dir() / "first").string());
    // One search path is given without a trailing slash and one with it; both forms must work.
    loader.AddSearchPath((dir() / "second").string() + "/");
    // Main.lua exists in both folders and the first path wins. The skill script exists only in the
    // second, so its lookup has to go on after a miss in the first. The files hold plain text,
    // which an unscrambling step would garble.
    EXPECT_THAT(loader.ReadFile("Main.lua"), Optional(std::string("first")));
    EXPECT_THAT(loader.ReadFile("logic/battle/skill"), Optional(std::string("skill")));
    EXPECT_EQ(loader.ReadFile("absent.lua"), std::nullopt);
}

TEST_F(LuaLoaderTest, OnlyTheEditorWithLuaDebugModeReadsLooseFiles) {
    struct Case {
        engine::RuntimePlatform platform;
        bool lua_debug_mode;
        bool be_zip;
    };
    // Each row changes one condition of the first: the flag off in the editor, or the flag on
    // outside it. All of those stay in bundle mode.
    const Case cases[] = {{engine::RuntimePlatform::WindowsEditor, true, false},
                          {engine::RuntimePlatform::WindowsEditor, false, true},
                          {engine::RuntimePlatform::Android, true, true},
                          {engine::RuntimePlatform::LinuxPlayer, true, true}};
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        core::AppConst::luaDebugMode = c.lua_debug_mode;
        EXPECT_EQ(LuaLoader().beZip, c.be_zip)
            << engine::Application::PlatformName(c.platform) << " " << c.lua_debug_mode;
    }
}

}  // namespace
}  // namespace hollin::script::testing
