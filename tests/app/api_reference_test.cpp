// The script API reference: docs/api is what `hollin api` writes from the class registry now, and it
// says what the registry knows: modules in their order, overloads with their argument types,
// properties with their access, enumerations with their values, for people and for the language server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs `hollin api` once for the whole suite, into a temporary folder, and lets both tests read
// what it wrote. FilesIn loads the files of one extension from one folder into a map from file
// name to text; the first test uses it to compare the fresh output with the committed reference in
// both directions, the second to look for exact fragments. The tests share out_ and result_, which
// are set before the first test and freed after the last. A folder that cannot be opened gives an
// empty map, because directory_iterator is given an error_code.
std::map<std::string, std::string> FilesIn(const fs::path& dir, const std::string& extension) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        // Binary mode reads the bytes as they are, so the comparison of two files is exact.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[entry.path().filename().string()] = text.str();
    }
    return files;
}

class ApiReferenceTest : public ::testing::Test {
  protected:
    // The process id in the folder name keeps test processes that run at the same time apart, and
    // remove_all clears what an earlier process with the same id may have left. Standard error is
    // merged into the output, so the first test can look for warnings there.
    static void SetUpTestSuite() {
        out_ = new fs::path(fs::temp_directory_path() / ("hollin-api-" + std::to_string(::getpid())));
        fs::remove_all(*out_);
        result_ = new hollin::testing::CommandResult(hollin::testing::RunCommand(
            std::string(HOLLIN_BIN_DIR) + "/hollin api --markdown " + (*out_ / "md").string() + " --luals " +
            (*out_ / "luals").string() + " 2>&1"));
    }
    // The folder has to go first: its path is held by out_, which is deleted next.
    static void TearDownTestSuite() {
        fs::remove_all(*out_);
        delete out_;
        delete result_;
    }
    static inline fs::path* out_ = nullptr;
    static inline hollin::testing::CommandResult* result_ = nullptr;
};

TEST_F(ApiReferenceTest, TheCommittedReferenceIsWhatTheRegistryDescribesNow) {
    ASSERT_EQ(result_->status, 0) << result_->output;
    EXPECT_THAT(result_->output, Not(HasSubstr("warning"))) << "every type that scripts see is described";
    const fs::path committed = fs::path(HOLLIN_SOURCE_DIR) / "docs/api";
    const std::string fix = "docs/api is out of date; write it again with: " + std::string(HOLLIN_BIN_DIR) +
                            "/hollin api --markdown docs/api --luals docs/api/luals";
    // The Markdown files lie in docs/api itself and the language server's files in its luals
    // subfolder. FilesIn takes only regular files, so that subfolder doesn't show up among the
    // Markdown ones.
    for (const auto& [sub, extension] : {std::pair{"md", ".md"}, std::pair{"luals", ".lua"}}) {
        const auto fresh = FilesIn(*out_ / sub, extension);
        // `sub` is a plain character pointer; the std::string makes this a comparison of text, not
        // of addresses.
        const auto kept = FilesIn(sub == std::string("md") ? committed : committed / "luals", extension);
        // Two empty folders would agree with each other, since neither loop below would run.
        ASSERT_FALSE(fresh.empty());
        for (const auto& [name, text] : fresh) {
            auto it = kept.find(name);
            EXPECT_TRUE(it != kept.end()) << name << " is missing. " << fix;
            if (it != kept.end()) {
                // EXPECT_TRUE prints only the name and the command to run; EXPECT_EQ would print
                // both files whole.
                EXPECT_TRUE(it->second == text) << name << " differs. " << fix;
            }
        }
        // The other direction: a committed file that the command no longer writes.
        for (const auto& [name, text] : kept) EXPECT_TRUE(fresh.count(name)) << name << " is stale. " << fix;
    }
}

TEST_F(ApiReferenceTest, ItSaysWhatScriptsSee) {
    const auto md = FilesIn(*out_ / "md", ".md");
    const auto lua = FilesIn(*out_ / "luals", ".lua");
    // The Markdown cases below read these four files with at(), which throws on a missing key.
    ASSERT_TRUE(md.count("README.md") && md.count("Hollin.md") && md.count("Engine.md") &&
                md.count("Global.md"));
    // The modules in registration order.
    const std::string& index = md.at("README.md");
    std::size_t at = 0;
    for (const char* module :
         {"[global](Global.md)", "[Binding](Binding.md)", "[Engine](Engine.md)", "[Tween](Tween.md)",
          "[Skeleton](Skeleton.md)", "[Hollin](Hollin.md)", "[System](System.md)"}) {
        // Each search starts where the previous module was found, so a link that stands only
        // before that point gives npos and fails, just like a missing one.
        const auto found = index.find(module, at);
        ASSERT_NE(found, std::string::npos) << module << " is missing or out of order";
        at = found;
    }
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        // Overloads, each with its argument types; a constructor; a static property's access.
        {"Hollin.md",
         "- `Hollin.Util.Random(p1: integer, p2: integer): integer` — static function\n"
         "  - or `Hollin.Util.Random(p1: number, p2: number): number`"},
        {"Hollin.md", "`Hollin.Util.DataPath`: `string` — static property, read-only"},
        {"Global.md", "`Crypt.New(): Crypt` — constructor"},
        // A class and its base; an instance property; an enumeration's values.
        {"Hollin.md", "Derives from [`Engine.Component`](Engine.md#enginecomponent)."},
        {"Engine.md", "`object.name`: `string` — property, read and write"},
        {"Engine.md", "- `Engine.WrapMode.Loop` = `2`"},
        // A lazily built class says so.
        {"Engine.md", "Registered on its first `require(\"Engine.MeshRenderer\")`"},
        // The members every component class has.
        {"README.md", "`component:TweenGoto(p1: number, p2?: boolean): integer` — method"},
    };
    // A fragment may span lines: in the first case the second overload has to follow directly on
    // the line after the first.
    for (const Case& c : cases) EXPECT_THAT(md.at(c.file), HasSubstr(c.text)) << c.file;
    struct LuaCase {
        const char* file;
        const char* text;
    } lua_cases[] = {
        {"Hollin.lua",
         "---@param p1 integer\n---@param p2 integer\n---@return integer\n"
         "---@overload fun(p1: number, p2: number): number\nfunction Hollin.Util.Random(p1, p2) end"},
        {"Hollin.lua", "---@class Hollin.Main: Engine.Component, ComponentMembers"},
        {"Engine.lua", "---@enum Engine.WrapMode\nEngine.WrapMode = {"},
        {"Global.lua", "---@class Crypt\n"},
        {"ValueTypes.lua", "---@class Vector3\n---@field x number"},
    };
    for (const LuaCase& c : lua_cases) {
        ASSERT_TRUE(lua.count(c.file)) << c.file;
        EXPECT_THAT(lua.at(c.file), HasSubstr(c.text)) << c.file;
    }
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    for (const auto& [name, text] : lua) EXPECT_EQ(text.rfind("---@meta\n", 0), 0u) << name;
}

}  // namespace
