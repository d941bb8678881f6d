#pragma once
// The command-line conventions of every Hollin program, in one place so that a new option follows
// them without thinking:
//
// - every message starts with the program's name ("hollin-pack: ...");
// - a usage error says what was wrong in words ("unknown option --bogus", "--frames: not a whole
//   number: abc"), points to the help of the command it happened in and exits with status 2;
// - --help prints the help once and exits with 0; --version prints "<program> <version>" and exits 0;
// - a program with commands and none given says which commands there are (status 2).
//
// Options that take numbers use WholeNumber and Number, whose refusals are words with readable
// bounds, never a range in scientific digits.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::cli {

/// The exit status of a usage error, for every program.
inline constexpr int kUsageError = 2;

/// The version of this build (the project's version), the same for every program.
std::string_view Version();

class CommandLine {
  public:
    /// `program` is the name messages start with; `description` opens the help.
    CommandLine(std::string program, std::string description);

    CLI::App& app() { return app_; }
    const std::string& program() const { return program_; }

    /// Adds --version (printing "<program> <version>") to the top level.
    void AddVersionFlag();
    /// After parsing, a program whose commands are all optional to CLI11 needs one of them: this
    /// makes "no command given" a usage error that lists them.
    void RequireCommand() { require_command_ = true; }

    /// Parses the arguments (argv[0] is skipped). Empty: go on with the parsed options. Otherwise the
    /// exit status, with everything already printed: 0 after --help or --version, kUsageError after a
    /// usage error.
    std::optional<int> Parse(int argc, char** argv);
    std::optional<int> Parse(const std::vector<std::string>& args);

    /// Prints "<program>: <what>" and the pointer to the help of `where` (default: the deepest command
    /// that was given) on standard error; returns kUsageError.
    int UsageError(std::string_view what, const CLI::App* where = nullptr) const;

  private:
    std::optional<int> Finish(const CLI::ParseError* error);
    const CLI::App* DeepestGiven() const;

    std::string program_;
    CLI::App app_;
    bool require_command_ = false;
};

/// A whole number from `min` to `max`: refuses "abc" with "not a whole number: abc" and 0 with
/// "must be at least 1: 0".
CLI::Validator WholeNumber(long long min, long long max);
/// A finite number from `min` to `max` (also refuses "nan" and "inf").
CLI::Validator Number(double min, double max);

/// The words of a CLI11 parse error ("unknown option --bogus"); exposed for the tests.
std::string Describe(const CLI::ParseError& error);

}  // namespace hollin::cli
