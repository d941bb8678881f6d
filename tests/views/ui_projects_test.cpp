// The UI layer as view scripts see it: loose-file projects run by the player with replayed input.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/player_project.h"

namespace hollin::views::testing {
namespace {

using ::testing::HasSubstr;

// Each test runs the player on a copy of a project folder and asks for two things: exit status 0
// and the line "ALL CHECKS PASSED" in the output. The line is needed as well, because a run that
// ends cleanly before reaching its checks also returns 0.
class UiProjectTest : public hollin::testing::PlayerProjectTest {
  protected:
    /// Runs a project of tests/views/projects with its input.jsonl replayed.
    RunResult Run(const std::string& project) {
        // {project} is passed on literally as a mark for the copy's folder, since that path is not
        // known here.
        return RunCopyOf(std::filesystem::path(HOLLIN_SOURCE_DIR) / "tests/views/projects" / project, 600,
                         "--input {project}/input.jsonl");
    }
};

TEST_F(UiProjectTest, ViewScriptsReceiveClicksLongPressesPointerAndValueEvents) {
    const RunResult r = Run("ui_view");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

TEST_F(UiProjectTest, ScriptsDriveTheToolkitsWidgetsEventsAndInput) {
    const RunResult r = Run("ui_toolkit");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

TEST_F(UiProjectTest, ChatScriptsDriveTheRichTextAndTheTabsOfTheDemoPanel) {
    // The project brings its script and input; the templates are the demo's own.
    namespace fs = std::filesystem;
    const fs::path source = fs::path(HOLLIN_SOURCE_DIR);
    // The copy is made first so that the templates below can be added to it and the source tree
    // stays as it is.
    const fs::path project = CopyOf(source / "tests/views/projects/rich_page");
    for (const char* tmpl : {"chat/ChatPanel.prefab", "common/text_for_rich.prefab"}) {
        // copy_file does not make missing folders, and it throws if the target already exists, so
        // the project must not bring these templates itself.
        fs::create_directories((project / "Prefabs" / tmpl).parent_path());
        fs::copy_file(source / "examples/demo/Prefabs" / tmpl, project / "Prefabs" / tmpl);
    }
    fs::create_directories(project / "Prefabs/ui");
    fs::copy_file(source / "tests/views/projects/ui_view/Prefabs/ui/GuiCanvas.prefab",
                  project / "Prefabs/ui/GuiCanvas.prefab");
    const RunResult r = RunAt(project, 600, "--input " + (project / "input.jsonl").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
    // This message about an empty RectTransform belongs to a passing run, so its absence is a
    // failure too.
    EXPECT_THAT(r.output, HasSubstr("rect上的RectTransform 为空"));
}

TEST_F(UiProjectTest, TemplatesCarryTheWidgetsAndScriptsReachTheirFaces) {
    const RunResult r = Run("ui_widgets");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ALL CHECKS PASSED"));
}

}  // namespace
}  // namespace hollin::views::testing
