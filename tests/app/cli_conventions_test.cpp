// Every program follows one set of command-line conventions: a usage error exits with 2 and says, after
// the program's name, what was wrong in words and where the help is; --help prints the help once and
// exits with 0; --version prints the program's name and version.

#include <unistd.h>

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the command-line programs with the arguments of a table row and checks the exit status and
// the text they print. RunProgram joins the folder of the built programs, the program's name and
// the arguments into one command, with standard error merged into the output, so a single string
// holds whatever either stream said. The arguments are not quoted, so each word becomes its own
// argument and an empty string passes none. Count then tells how often a piece of text occurs,
// which bounds the number of lines and of help texts.
hollin::testing::CommandResult RunProgram(const std::string& program, const std::string& args) {
    return hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) + "/" + program + " " + args + " 2>&1");
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa". The two texts counted here, a newline and "Usage:", cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(CliConventionsTest, EveryProgramAnswersBadOptionsMissingArgumentsHelpAndVersionAlike) {
    const struct {
        const char* program;
        std::string args;
        // Also selects the checks in the loop: 2 gets those for a usage error, while other values
        // get those for help and version.
        int status;
        std::string says;  // the whole first line for errors; a part of the output otherwise
    } cases[] = {
        // bad options
        {"hollin", "run --bogus", 2, "hollin: unknown option --bogus"},
        {"hollin", "--bogus", 2, "hollin: unknown option --bogus"},
        {"hollin-pack", ". --out x --bogus", 2, "hollin-pack: unknown option --bogus"},
        {"hollin-devserver", "patch . --bogus", 2, "hollin-devserver: unknown option --bogus"},
        {"hollin-mapedit", "check map.json --bogus", 2, "hollin-mapedit: unknown option --bogus"},
        // bad values, in words with readable bounds
        {"hollin", "run --frames abc", 2, "hollin: --frames: not a whole number: abc"},
        {"hollin", "run --frames 0", 2, "hollin: --frames: must be at least 1: 0"},
        {"hollin", "run --fps -1", 2, "hollin: --fps: must be at least 0: -1"},
        {"hollin-devserver", "patch . --port 70000", 2,
         "hollin-devserver: --port: must be at most 65535: 70000"},
        {"hollin-mapedit", "new map.json one 2", 2, "hollin-mapedit: X: not a whole number: one"},
        // missing arguments and commands
        {"hollin", "", 2, "hollin: a command is required: run, new, api"},
        {"hollin", "new", 2, "hollin: missing DIR"},
        {"hollin", "run --frames", 2, "hollin: --frames needs a value"},
        {"hollin-pack", "", 2, "hollin-pack: missing SRC"},
        {"hollin-pack", "inspect", 2, "hollin-pack: missing FILE"},
        {"hollin-devserver", "", 2, "hollin-devserver: a command is required: patch, game, flood"},
        {"hollin-devserver", "patch", 2, "hollin-devserver: missing DIR"},
        {"hollin-mapedit", "check", 2, "hollin-mapedit: missing MAP"},
        // help and version
        {"hollin", "--help", 0, "Usage: hollin"},
        {"hollin", "run --help", 0, "Usage: hollin run"},
        {"hollin-pack", "--help", 0, "Usage: hollin-pack"},
        {"hollin-devserver", "--help", 0, "Usage: hollin-devserver"},
        {"hollin-mapedit", "--help", 0, "Usage: hollin-mapedit"},
        {"hollin", "--version", 0, "hollin 0.1.0"},
        {"hollin-pack", "--version", 0, "hollin-pack 0.1.0"},
        {"hollin-devserver", "--version", 0, "hollin-devserver 0.1.0"},
        {"hollin-mapedit", "--version", 0, "hollin-mapedit 0.1.0"},
    };
    for (const auto& c : cases) {
        // Puts the command into each failure message, since the checks are shared by all rows.
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const auto r = RunProgram(c.program, c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (c.status == 2) {
            // The added newline pins the end of the line: "hollin: missing DIR" followed by more
            // words would not match.
            EXPECT_THAT(r.output, StartsWith(c.says + "\n"));
            EXPECT_THAT(r.output, HasSubstr(" --help' for the options."));
            EXPECT_EQ(Count(r.output, "\n"), 2u) << "one line of what is wrong, one of where the help is";
        } else {
            EXPECT_THAT(r.output, HasSubstr(c.says));
            // A version row must print no usage text at all; the help rows, `run --help` included,
            // must print it exactly once.
            EXPECT_EQ(Count(r.output, "Usage:"), c.args == "--version" ? 0u : 1u) << "the help prints once";
        }
    }
}

// The rows above look for one fragment each, so the mention of --version in the help is checked
// here.
TEST(CliConventionsTest, EveryHelpSaysHowToPrintTheVersion) {
    for (const char* program : {"hollin", "hollin-pack", "hollin-devserver", "hollin-mapedit"}) {
        const auto r = RunProgram(program, "--help");
        EXPECT_THAT(r.output, HasSubstr("--version")) << program;
    }
}

}  // namespace
