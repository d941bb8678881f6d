#include "tools/cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace hollin::cli {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

/// "unknown option --bogus" or "unexpected argument extra" for each of CLI11's leftover arguments.
std::string DescribeExtras(std::string_view message) {
    const std::size_t colon = message.find("not expected: ");
    if (colon == std::string_view::npos) return std::string(message);
    std::string out;
    for (const std::string& arg : Words(message.substr(colon + 14))) {
        if (!out.empty()) out += "; ";
        out += (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg;
    }
    return out;
}

std::string LowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
        !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

std::string WithoutTrailingNewlines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

/// A number's text as a person writes it: 60, 0.5, 1e+06 for the very large.
std::string NumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

}  // namespace

std::string_view Version() {
    return HOLLIN_VERSION;
}

std::string Describe(const CLI::ParseError& error) {
    const std::string message = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        // A subcommand's extras come as "run: The following argument was not expected: ...".
        return DescribeExtras(message);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        // "--frames: 1 required INT missing" and the like: the option was given without its value.
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos && message.find(" required ") != std::string::npos &&
            message.find(" missing") != std::string::npos)
            return message.substr(0, colon) + " needs a value";
        return LowerFirst(message);
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error)) {
        // "Could not convert: --frames = abc".
        constexpr std::string_view kPrefix = "Could not convert: ";
        if (StartsWith(message, kPrefix)) {
            const std::string rest = message.substr(kPrefix.size());
            const std::size_t eq = rest.find(" = ");
            if (eq != std::string::npos)
                return rest.substr(0, eq) + ": not a valid value: " + rest.substr(eq + 3);
        }
        return LowerFirst(message);
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        // "--out is required", "SRC is required".
        constexpr std::string_view kSuffix = " is required";
        if (message.size() > kSuffix.size() && message.ends_with(kSuffix))
            return "missing " + message.substr(0, message.size() - kSuffix.size());
        return LowerFirst(message);
    }
    if (dynamic_cast<const CLI::ValidationError*>(&error)) {
        // "--project: Directory does not exist: x": the option's name, then what is wrong.
        const std::size_t colon = message.find(": ");
        if (colon != std::string::npos)
            return message.substr(0, colon + 2) + LowerFirst(message.substr(colon + 2));
    }
    return LowerFirst(message);
}

CommandLine::CommandLine(std::string program, std::string description)
    : program_(std::move(program)), app_(std::move(description), program_) {}

void CommandLine::AddVersionFlag() {
    app_.set_version_flag("--version", program_ + " " + std::string(Version()),
                          "Print the program's name and version and exit");
}

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    return Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes the arguments reversed
    try {
        app_.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return Finish(&e);
    }
    return Finish(nullptr);
}

std::optional<int> CommandLine::Finish(const CLI::ParseError* error) {
    if (error) {
        if (dynamic_cast<const CLI::CallForHelp*>(error) || dynamic_cast<const CLI::CallForAllHelp*>(error) ||
            dynamic_cast<const CLI::CallForVersion*>(error)) {
            app_.exit(*error, std::cout, std::cerr);
            return 0;
        }
        return UsageError(Describe(*error));
    }
    if (require_command_ && app_.get_subcommands().empty()) {
        std::string names;
        for (const CLI::App* sub : app_.get_subcommands({})) {
            if (sub->get_group().empty()) continue;  // hidden
            names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        return UsageError("a command is required: " + names, &app_);
    }
    return std::nullopt;
}

const CLI::App* CommandLine::DeepestGiven() const {
    const CLI::App* at = &app_;
    for (;;) {
        const auto given = at->get_subcommands();
        if (given.empty()) return at;
        at = given.front();
    }
}

int CommandLine::UsageError(std::string_view what, const CLI::App* where) const {
    if (!where) where = DeepestGiven();
    std::string path;
    for (const CLI::App* at = where; at; at = at->get_parent())
        path = at->get_name() + (path.empty() ? "" : " " + path);
    std::cerr << program_ << ": " << WithoutTrailingNewlines(std::string(what)) << "\nRun '" << path
              << " --help' for the options.\n";
    return kUsageError;
}

CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, value);
            if (ec == std::errc::result_out_of_range)
                return "out of range: " + text + " (from " + std::to_string(min) + " to " +
                       std::to_string(max) + ")";
            if (ec != std::errc() || ptr != end || text.empty()) return "not a whole number: " + text;
            if (value < min) return "must be at least " + std::to_string(min) + ": " + text;
            if (value > max) return "must be at most " + std::to_string(max) + ": " + text;
            return {};
        },
        "", "WholeNumber");
}

CLI::Validator Number(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, value);
            if (ec == std::errc::result_out_of_range && ptr == end)
                return "out of range: " + text + " (from " + NumberText(min) + " to " + NumberText(max) + ")";
            if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value))
                return "not a number: " + text;
            if (value < min) return "must be at least " + NumberText(min) + ": " + text;
            if (value > max) return "must be at most " + NumberText(max) + ": " + text;
            return {};
        },
        "", "Number");
}

}  // namespace hollin::cli
