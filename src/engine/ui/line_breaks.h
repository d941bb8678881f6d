#pragma once
// Where lines may break: the Unicode line-breaking algorithm (libunibreak) with its tailoring for
// Chinese, and the greedy filling of lines that text and rich text share.
//
// The algorithm gives the East Asian rules: no line starts with closing punctuation or a mark that
// must follow what is before it (！。，、」』）：), none ends with opening punctuation (「『（), a number
// keeps its prefix and postfix signs ($100, 50%), a URL breaks after its slashes, Latin words break
// at spaces and CJK characters between each other. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace hollin::engine::ui {

enum class BreakKind : std::uint8_t {
    None,       // the line may not end here
    Allowed,    // it may
    Mandatory,  // it must (after a line feed, a carriage return, a line or paragraph separator)
};

/// The language the rules are tailored for.
inline constexpr const char* kBreakLanguage = "zh";

/// For each code point, whether a line may end before it (entry 0 is None).
std::vector<BreakKind> LineBreaks(std::u32string_view text);

/// Characters that take no room at the end of a line: spaces and tabs (they hang past the edge) and
/// the characters that force a break.
bool HangsAtLineEnd(char32_t c);
/// The characters that force a break and are not drawn.
constexpr bool IsLineSeparator(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

/// A piece of a line as the filling sees it: a cluster of characters, or a whole element.
struct FitUnit {
    float width = 0;
    BreakKind before = BreakKind::None;
    bool hangs = false;      // takes no room at the end of a line (HangsAtLineEnd)
    bool separator = false;  // forces a break and is not drawn (IsLineSeparator)
};

/// A cluster of characters as the filling sees it: it hangs when every character of it does, and
/// separates lines (and is not drawn) when every character of it is a separator, so a mark that clings
/// to a space or a line feed keeps its cluster drawn.
FitUnit ClusterUnit(std::u32string_view characters, float width, BreakKind before);

/// Where a unit's characters are in the text its breaks were found for: code points [first, end).
struct CharacterSpan {
    size_t first = 0;
    size_t end = 0;
};
/// Gives each unit the break before it from the breaks of its text: the one before its first
/// character, or a mandatory one when the rules force a break inside the unit before (after its first
/// character: a line feed a mark clings to; the cluster is drawn whole, so the line ends after it).
void AssignBreaks(std::span<FitUnit> units, std::span<const CharacterSpan> spans,
                  std::span<const BreakKind> breaks);

/// Fills lines of `width` greedily and returns the index of each line's first unit (none for no
/// units). A line ends before a mandatory break; when the next unit would pass the width (strictly),
/// at the last allowed break on the line; with none, before the unit that passes, so a word longer
/// than the line is broken between its clusters. A line always keeps its first unit, and hanging units
/// never pass the width.
std::vector<size_t> FitLines(std::span<const FitUnit> units, float width);

/// The end of the units a line draws, the line holding [first, next): a line that wraps (the next
/// one starts without a mandatory break) lets its closing hanging units go, and any line drops the
/// separators that end it.
size_t DrawnEnd(std::span<const FitUnit> units, size_t first, size_t next);

}  // namespace hollin::engine::ui
