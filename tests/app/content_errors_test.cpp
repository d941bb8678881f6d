// Content that does not load fails the run: a template or scene with bad JSON, an unknown component
// or field, a broken reference, a missing file, and a panel without a UI root are each an error line
// naming the file and a non-zero exit, whether the game runs from loose files or from packed bundles.
// A packaged set that changed under the same list version is kept, with a warning that says how to
// give the packer a new version; one with a higher version is extracted over the older set.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Writes small throwaway projects, plays them with the built player and judges each run by its
// exit status and output. A test calls Project to lay out a script, two templates and its own
// extra files under dir_, and then Player, either on the loose files or on a set that hollin-pack
// made from them. MainLua wraps the action under test in a script that itself asks for exit status
// 0. The runs of one test share a data folder, which the version test depends on; SetUp and
// TearDown clear everything under dir_.
constexpr const char* kGoodTemplate =
    R"({"name": "Good", "rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Image"}]})";
// Project puts this into each project, yet the panel case still finds no parent: its script asks
// only for the panel and never loads this template.
constexpr const char* kUiRoot =
    R"({"name": "GuiCanvas", "tag": "GuiCanvas", "rect": {}, "components": [{"type": "Canvas"}]})";

/// Main.lua: `action`, then a clean quit ten frames later, so that only content can fail the run.
std::string MainLua(const std::string& action) {
    // The action comes first and a load reports through a callback, so the script stays up for ten
    // updates before it quits.
    return "function Main()\n" + action +
           "\n  local n = 0\n"
           "  UpdateBeat:Add(function() n = n + 1; if n == 10 then Engine.Application.Quit(0) end end)\n"
           "end\n";
}

// Lua's print puts a tab between its arguments, so a template that loads prints "loaded", a tab
// and "true", which the good case looks for.
const std::string kLoad =
    "  Hollin.LuaHelper.GetResManager():LoadPrefab('ui/%s', function(a) print('loaded', a[1] ~= nil) end)";

// Fills a copy of kLoad: Load("Good") asks for 'ui/Good', which Project stores as
// Prefabs/ui/Good.prefab. The name lands inside a quoted Lua string, so it must not contain a
// single quote.
std::string Load(const std::string& name) {
    std::string s = kLoad;
    s.replace(s.find("%s"), 2, name);
    return s;
}

class ContentErrorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together give each test its own folder, even when
        // several test processes run at once.
        dir_ = fs::temp_directory_path() / ("hollin-content-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces a file that is already there, which the version test uses to change Main.lua. The
    // temporary stream closes at the end of its statement, so the text is on disk before a program
    // is started to read it.
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    /// A project with Prefabs/ui/Good.prefab, the UI root template and `extra` files.
    fs::path Project(const std::string& name, const std::string& main,
                     const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        const fs::path p = dir_ / name;
        Write(p / "Hollin/Lua/Main.lua", main);
        Write(p / "Prefabs/ui/Good.prefab", kGoodTemplate);
        Write(p / "Prefabs/ui/GuiCanvas.prefab", kUiRoot);
        // Written last, so an extra file with the path of a standard one replaces it.
        for (const auto& [rel, text] : extra) Write(p / rel, text);
        return p;
    }
    // The data folder is the same for each call within a test, so a set that one run extracts is
    // still there for the next.
    hollin::testing::CommandResult Player(const std::string& args) {
        return hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) + "/hollin run --fps 0 --frames 600 " +
                                           args + " --data-dir " + (dir_ / "data").string() + " 2>&1");
    }

    fs::path dir_;
};

TEST_F(ContentErrorsTest, EachContentErrorEndsTheRunNonZeroAndNamesTheFile) {
    const struct {
        // Also the project's folder name, so it has to be unique: rows with the same name would
        // mix their files.
        const char* name;
        std::string main;
        std::vector<std::pair<std::string, std::string>> files;
        const char* says;  // empty: the run passes
    } cases[] = {
        {"good", MainLua(Load("Good")), {}, ""},
        {"bad_json",
         MainLua(Load("Bad")),
         {{"Prefabs/ui/Bad.prefab", "{\"name\": \"Bad\", "}},
         "Prefabs/ui/Bad.prefab"},
        {"unknown_component",
         MainLua(Load("Odd")),
         {{"Prefabs/ui/Odd.prefab", R"({"name": "Odd", "components": [{"type": "NoSuchThing"}]})"}},
         "Odd.prefab: Odd: unknown component type 'NoSuchThing'"},
        {"unknown_field",
         MainLua(Load("Odd")),
         {{"Prefabs/ui/Odd.prefab",
           R"({"name": "Odd", "rect": {}, "components": [{"type": "Image", "fields": {"colour": [1, 0, 0, 1]}}]})"}},
         "Image has no field 'colour'"},
        {"broken_reference",
         MainLua(Load("Odd")),
         {{"Prefabs/ui/Odd.prefab",
           R"({"name": "Odd", "rect": {}, "components": [{"type": "Image"},
              {"type": "Button", "fields": {"targetGraphic": {"$ref": "Odd/nothere", "type": "Image"}}}]})"}},
         "reference to a missing object 'Odd/nothere'"},
        {"missing_file",
         MainLua(Load("Missing")),
         {},
         "the template prefabs/ui/Missing.prefab is not in the project"},
        {"unknown_scene",
         MainLua("  Engine.SceneManagement.SceneManager.LoadScene('nowhere')"),
         {},
         "Scene 'nowhere' couldn't be loaded"},
        {"panel_without_ui_root",
         MainLua("  Hollin.LuaHelper.GetPanelManager():CreatePanel('ui/Good', nil, true, nil)"),
         {},
         "ui/Good: there is no parent to put the panel under"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path project = Project(c.name, c.main, c.files);
        const auto r = Player("--editor --project " + project.string());
        if (*c.says == '\0') {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_THAT(r.output, HasSubstr("loaded\ttrue"));
            EXPECT_THAT(r.output, Not(HasSubstr("error")));
            continue;
        }
        // The script asks for 0, so a status of 1 shows that the content error outranks it.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.says));
        // The count is part of the match: a single mistake must not be reported as two errors.
        EXPECT_THAT(r.output, HasSubstr("hollin: the run failed: 1 content error (the first: "));
    }
}

TEST_F(ContentErrorsTest, PackedTemplatesThatDoNotLoadAreErrorsToo) {
    // Two loads fail for different reasons: Odd is in the bundle but has an unknown component, and
    // NotThere was never written.
    const fs::path project =
        Project("packed", MainLua(Load("Odd") + "\n" + Load("NotThere")),
                {{"Prefabs/ui/Odd.prefab", R"({"name": "Odd", "components": [{"type": "NoSuchThing"}]})"}});
    const fs::path packed = dir_ / "packed-set";
    const auto pack = hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) + "/hollin-pack " +
                                                  project.string() + " --out " + packed.string() + " 2>&1");
    // Packing succeeds although Odd names an unknown component; the error comes only when the
    // player loads the template.
    ASSERT_EQ(pack.status, 0) << pack.output;
    const auto r = Player("--streaming-assets " + packed.string());
    EXPECT_EQ(r.status, 1) << r.output;
    // From a packed set the file named is the bundle that holds the templates.
    EXPECT_THAT(r.output, HasSubstr("prefabs/ui.unity3d"));
    EXPECT_THAT(r.output, HasSubstr("unknown component type 'NoSuchThing'"));
    EXPECT_THAT(r.output, HasSubstr("no object template named \"NotThere.prefab\""));
    // Both errors are counted, so the first failed load does not keep the second from being tried.
    EXPECT_THAT(r.output, HasSubstr("hollin: the run failed: 2 content errors"));
}

TEST_F(ContentErrorsTest, APackagedSetChangedUnderTheSameVersionIsKeptWithAWarningAndAHigherOneIsExtracted) {
    const fs::path project = Project("versions", MainLua("  print('release one')"));
    const fs::path packed = dir_ / "versions-set";
    const std::string pack = std::string(HOLLIN_BIN_DIR) + "/hollin-pack " + project.string() + " --out " +
                             packed.string() + " 2>&1";
    ASSERT_EQ(hollin::testing::RunCommand(pack).status, 0);
    const auto first = Player("--streaming-assets " + packed.string());
    ASSERT_EQ(first.status, 0) << first.output;
    // The data folder is still empty here, so there is no older set to warn about.
    EXPECT_THAT(first.output, Not(HasSubstr("warning")));

    Write(project / "Hollin/Lua/Main.lua", MainLua("  print('release two')"));
    // Packs into the same folder without a --version, so the list keeps version 1 while its
    // content changes.
    ASSERT_EQ(hollin::testing::RunCommand(pack).status, 0);
    const auto same_version = Player("--streaming-assets " + packed.string());
    // Keeping the older set is only a warning and does not fail the run.
    EXPECT_EQ(same_version.status, 0) << same_version.output;
    EXPECT_THAT(same_version.output, HasSubstr("release one")) << "the extracted set is kept";
    EXPECT_THAT(same_version.output, HasSubstr("under the same list version 1"));
    EXPECT_THAT(same_version.output, HasSubstr("hollin-pack SRC --out DIR --version 2"));

    // The shell still passes on words that follow a redirection, so the option can be appended
    // after the 2>&1 that `pack` ends with.
    ASSERT_EQ(hollin::testing::RunCommand(pack + " --version 2").status, 0);
    const auto new_version = Player("--streaming-assets " + packed.string());
    EXPECT_EQ(new_version.status, 0) << new_version.output;
    EXPECT_THAT(new_version.output, HasSubstr("release two"));
    EXPECT_THAT(new_version.output, Not(HasSubstr("warning")));
}

}  // namespace
