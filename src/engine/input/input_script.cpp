#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/json_limits.h"

namespace hollin::engine {

namespace {

using Json = nlohmann::json;

// The JSON keys an event takes besides "frame" and "event". The views point at string literals, so
// they outlive the table.
struct Kind {
    InputEvent::Kind kind;
    std::set<std::string_view> required, optional;
};

const std::map<std::string_view, Kind>& Kinds() {
    using K = InputEvent::Kind;
    static const std::map<std::string_view, Kind> kinds{
        {"down", {K::PointerDown, {"x", "y"}, {"pointer", "button"}}},
        {"up", {K::PointerUp, {"x", "y"}, {"pointer", "button"}}},
        {"move", {K::PointerMove, {"x", "y"}, {"pointer"}}},
        {"scroll", {K::Scroll, {"dy"}, {"dx", "x", "y", "pointer"}}},
        {"key_down", {K::KeyDown, {"key"}, {}}},
        {"key_up", {K::KeyUp, {"key"}, {}}},
        {"text", {K::Text, {"text"}, {}}},
    };
    return kinds;
}

// The key must be present: at() throws a Json exception otherwise. The bound also keeps the
// callers' narrowing to float in range.
double Number(const Json& o, const char* key) {
    const Json& v = o.at(key);
    if (!v.is_number()) throw InputScriptError(fmt::format("\"{}\" must be a number", key));
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > InputScriptLimits::kMaxCoordinate)
        throw InputScriptError(
            fmt::format("\"{}\" must be a finite number within ±{}", key, InputScriptLimits::kMaxCoordinate));
    return d;
}

// A number written as 12.0 is refused, because the JSON reader stores it as floating point. hi
// must not be negative, since it is compared as unsigned.
int64_t Integer(const Json& o, const char* key, int64_t lo, int64_t hi) {
    const Json& v = o.at(key);
    if (!v.is_number_integer()) throw InputScriptError(fmt::format("\"{}\" must be a whole number", key));
    // Non-negative literals are stored unsigned. Comparing with hi before the cast matters:
    // 18446744073709551615 would turn into -1 as int64_t, but the first test already fails it.
    const bool in_range = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                                       static_cast<int64_t>(v.get<uint64_t>()) >= lo
                                                 : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    if (!in_range) throw InputScriptError(fmt::format("\"{}\" must be within {}..{}", key, lo, hi));
    return v.get<int64_t>();
}

ScriptedInput ParseLine(std::string_view line) {
    // The depth is measured on the raw text, so a deeply nested line is refused before the parser
    // builds anything from it.
    if (JsonNestingDepth(line, 2) > 1) throw InputScriptError("an event is one flat JSON object");
    Json o;
    try {
        o = Json::parse(line);
    } catch (const Json::parse_error& e) {
        throw InputScriptError(std::string("not valid JSON: ") + e.what());
    }
    if (!o.is_object()) throw InputScriptError("an event must be a JSON object");
    if (!o.contains("frame")) throw InputScriptError("missing \"frame\"");
    if (!o.contains("event") || !o["event"].is_string()) throw InputScriptError("missing \"event\" name");
    const std::string name = o["event"].get<std::string>();
    const auto kind = Kinds().find(name);
    if (kind == Kinds().end())
        throw InputScriptError(
            fmt::format("unknown event \"{}\" (use down, up, move, scroll, key_down, key_up or text)", name));
    // Keys are checked per kind, so a misspelt "buton" or a "button" on a "move" is an error
    // instead of being silently ignored.
    for (const auto& [key, value] : o.items()) {
        if (key == "frame" || key == "event" || kind->second.required.contains(key) ||
            kind->second.optional.contains(key))
            continue;
        throw InputScriptError(fmt::format("\"{}\" is not a key of a \"{}\" event", key, name));
    }
    for (std::string_view key : kind->second.required)
        if (!o.contains(key)) throw InputScriptError(fmt::format("a \"{}\" event needs \"{}\"", name, key));

    ScriptedInput s;
    s.frame = Integer(o, "frame", 1, InputScriptLimits::kMaxFrame);
    InputEvent& e = s.event;
    e.kind = kind->second.kind;
    // Absent "pointer" and "button" keep the InputEvent default of 0, which is why FormatInputLine
    // may leave zeros out.
    if (o.contains("pointer"))
        e.pointer = static_cast<int>(Integer(o, "pointer", 0, Input::kMaxPointers - 1));
    if (o.contains("button")) {
        e.button = static_cast<int>(Integer(o, "button", 0, Input::kMouseButtons - 1));
        if (e.button != 0 && e.pointer != 0)
            throw InputScriptError("only pointer 0 (the mouse) has buttons other than 0");
    }
    const bool has_xy = o.contains("x") || o.contains("y");
    if (has_xy) {
        // Only a scroll can fail here: the pointer events have both keys in their required set,
        // and the other kinds refuse them as unknown.
        if (!o.contains("x") || !o.contains("y")) throw InputScriptError("\"x\" and \"y\" come together");
        e.position = {static_cast<float>(Number(o, "x")), static_cast<float>(Number(o, "y"))};
    } else if (e.kind == InputEvent::Kind::Scroll) {
        // A scroll without a position happens where the pointer is.
        e.position = {std::nanf(""), std::nanf("")};
    }
    if (e.kind == InputEvent::Kind::Scroll)
        e.scroll = {o.contains("dx") ? static_cast<float>(Number(o, "dx")) : 0.0f,
                    static_cast<float>(Number(o, "dy"))};
    if (o.contains("key")) {
        if (!o["key"].is_string()) throw InputScriptError("\"key\" must be a key name");
        e.key = o["key"].get<std::string>();
        if (!Input::IsKeyName(e.key)) throw InputScriptError(fmt::format("unknown key name \"{}\"", e.key));
    }
    if (o.contains("text")) {
        if (!o["text"].is_string()) throw InputScriptError("\"text\" must be a string");
        e.text = o["text"].get<std::string>();
        // Counts UTF-8 bytes after JSON escapes are resolved, so a two-character \n escape counts
        // as one byte.
        if (e.text.size() > InputScriptLimits::kMaxTextBytes)
            throw InputScriptError(
                fmt::format("\"text\" is longer than {} bytes", InputScriptLimits::kMaxTextBytes));
    }
    return s;
}

}  // namespace

std::vector<ScriptedInput> ParseInputScript(std::string_view text) {
    if (text.size() > InputScriptLimits::kMaxFileBytes)
        throw InputScriptError(
            fmt::format("the input file is larger than {} bytes", InputScriptLimits::kMaxFileBytes));
    std::vector<ScriptedInput> out;
    size_t start = 0;
    // number counts blank lines too, so errors match what a text editor shows. For "a\nb" (size 3)
    // start goes 0, 2, 4 and the loop ends; a trailing line feed adds no extra line.
    for (size_t number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Moved on before the line is examined, because the blank-line continue below would
        // otherwise loop on the same line.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            if (line.size() > InputScriptLimits::kMaxLineBytes)
                throw InputScriptError(fmt::format("longer than {} bytes", InputScriptLimits::kMaxLineBytes));
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            if (out.size() >= InputScriptLimits::kMaxEvents)
                throw InputScriptError(fmt::format("more than {} events", InputScriptLimits::kMaxEvents));
            out.push_back(ParseLine(line));
        } catch (const InputScriptError& e) {
            throw InputScriptError(fmt::format("line {}: {}", number, e.what()));
        } catch (const Json::exception& e) {
            throw InputScriptError(fmt::format("line {}: {}", number, e.what()));
        }
    }
    // Input::SetReplay expects frame order. Stability keeps a "down" ahead of the "up" written
    // after it for the same frame.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    return out;
}

std::string FormatInputLine(const ScriptedInput& input) {
    using K = InputEvent::Kind;
    const InputEvent& e = input.event;
    if (input.frame < 1 || input.frame > InputScriptLimits::kMaxFrame)
        throw InputScriptError(
            fmt::format("frame {} is outside 1..{}", input.frame, InputScriptLimits::kMaxFrame));
    // The ordered variant keeps insertion order, so each line begins with "frame" and "event".
    nlohmann::ordered_json o;
    o["frame"] = input.frame;
    std::string_view name;
    // Looks the table up backwards, from kind to name; each kind appears there once.
    for (const auto& [n, kind] : Kinds())
        if (kind.kind == e.kind) name = n;
    o["event"] = std::string(name);
    const auto number = [&](const char* key, float v) {
        // Written as a negated <= so that NaN, which fails every comparison, is refused along with
        // values that are too large.
        if (!(std::fabs(v) <= InputScriptLimits::kMaxCoordinate))
            throw InputScriptError(
                fmt::format("\"{}\" {} is outside ±{}", key, v, InputScriptLimits::kMaxCoordinate));
        // The float is stored as a double and printed with enough digits to read back as the same
        // float.
        o[key] = v;
    };
    // Both or neither: ParseLine refuses one coordinate without the other.
    const bool has_xy = std::isfinite(e.position.x) && std::isfinite(e.position.y);
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerUp:
        case K::PointerMove:
        case K::Scroll:
            if (e.kind == K::Scroll) {
                number("dy", e.scroll.y);
                if (e.scroll.x != 0) number("dx", e.scroll.x);
            }
            if (has_xy) {
                number("x", e.position.x);
                number("y", e.position.y);
            } else if (e.kind != K::Scroll) {
                throw InputScriptError("a pointer event needs a finite position");
            }
            if (e.pointer != 0) o["pointer"] = e.pointer;
            // A move or scroll drops its button, since ParseLine would refuse the key for those
            // kinds.
            if (e.button != 0 && e.kind != K::PointerMove && e.kind != K::Scroll) o["button"] = e.button;
            break;
        case K::KeyDown:
        case K::KeyUp:
            o["key"] = e.key;
            break;
        case K::Text:
            if (e.text.size() > InputScriptLimits::kMaxTextBytes)
                throw InputScriptError(
                    fmt::format("a text event holds at most {} bytes", InputScriptLimits::kMaxTextBytes));
            o["text"] = e.text;
            break;
    }
    // An indent of -1 keeps the record on one line, and a line feed inside the text is escaped, so
    // it cannot split the record. Non-ASCII characters stay as UTF-8.
    return o.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

std::vector<ScriptedInput> LoadInputScript(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw InputScriptError(fmt::format("{}: cannot read: {}", path.string(), ec.message()));
    if (size > InputScriptLimits::kMaxFileBytes)
        throw InputScriptError(
            fmt::format("{}: larger than {} bytes", path.string(), InputScriptLimits::kMaxFileBytes));
    // Binary mode keeps the byte count equal to the file size where text mode would translate line
    // endings.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // Also covers a failed open and a file that shrank since its size was taken. An empty file
    // reads zero bytes and gives an empty list.
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        throw InputScriptError(fmt::format("{}: cannot read", path.string()));
    try {
        return ParseInputScript(text);
    } catch (const InputScriptError& e) {
        throw InputScriptError(fmt::format("{}: {}", path.string(), e.what()));
    }
}

}  // namespace hollin::engine
