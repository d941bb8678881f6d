#include "engine/ui/line_breaks.h"

#include <linebreak.h>

#include <algorithm>
#include <string>

namespace hollin::engine::ui {

namespace {
void InitOnce() {
    static const bool done = [] {
        init_linebreak();
        return true;
    }();
    (void)done;
}
bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}
}  // namespace

std::vector<BreakKind> LineBreaks(std::u32string_view text) {
    std::vector<BreakKind> out(text.size(), BreakKind::None);
    if (text.size() < 2) return out;
    InitOnce();
    // Stand-ins for what this libunibreak cannot take: it reads U+FFFF as the end of the text (and
    // stops the process on finding more after it), so it is given U+FFFE, a noncharacter too, which
    // breaks the same way; and it stops the process on a regional indicator (a flag's half), so an
    // ideograph stands in for each (breaks allowed on both sides) and the flags' pairs are put back
    // together below.
    std::u32string guarded;
    const bool regional = std::any_of(text.begin(), text.end(), IsRegionalIndicator);
    if (regional || text.find(U'\uFFFF') != std::u32string_view::npos) {
        guarded.assign(text);
        for (char32_t& c : guarded) {
            if (c == U'\uFFFF') c = U'\uFFFE';
            if (IsRegionalIndicator(c)) c = U'\u4E00';
        }
    }
    const std::u32string_view given = guarded.empty() ? text : std::u32string_view(guarded);
    std::vector<char> after(text.size());
    // The text is decoded by the engine's decoder first, so libunibreak never reads raw bytes.
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(given.data()), given.size(), kBreakLanguage,
                         after.data());
    for (size_t i = 0; i + 1 < text.size(); ++i)
        out[i + 1] = after[i] == LINEBREAK_MUSTBREAK    ? BreakKind::Mandatory
                     : after[i] == LINEBREAK_ALLOWBREAK ? BreakKind::Allowed
                                                        : BreakKind::None;
    // Regional indicators go in pairs (one flag each): no break inside a pair, counted from the
    // first of a run.
    if (regional) {
        for (size_t i = 0; i < text.size();) {
            if (!IsRegionalIndicator(text[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && IsRegionalIndicator(text[end])) ++end;
            for (size_t k = i + 1; k < end; k += 2) out[k] = BreakKind::None;
            i = end;
        }
    }
    return out;
}

bool HangsAtLineEnd(char32_t c) {
    return c == U' ' || c == U'\t' || IsLineSeparator(c);
}

FitUnit ClusterUnit(std::u32string_view characters, float width, BreakKind before) {
    FitUnit unit{width, before, !characters.empty(), !characters.empty()};
    for (char32_t c : characters) {
        unit.hangs = unit.hangs && HangsAtLineEnd(c);
        unit.separator = unit.separator && IsLineSeparator(c);
    }
    return unit;
}

namespace {
/// Whether the rules force a break inside the span, after its first character.
bool MandatoryWithin(std::span<const BreakKind> breaks, CharacterSpan span) {
    for (size_t i = span.first + 1; i < span.end && i < breaks.size(); ++i)
        if (breaks[i] == BreakKind::Mandatory) return true;
    return false;
}
}  // namespace

void AssignBreaks(std::span<FitUnit> units, std::span<const CharacterSpan> spans,
                  std::span<const BreakKind> breaks) {
    for (size_t u = 0; u < units.size() && u < spans.size(); ++u) {
        const bool forced = u > 0 && MandatoryWithin(breaks, spans[u - 1]);
        units[u].before = forced ? BreakKind::Mandatory : breaks[spans[u].first];
    }
}

std::vector<size_t> FitLines(std::span<const FitUnit> units, float width) {
    std::vector<size_t> starts;
    size_t start = 0;
    while (start < units.size()) {
        starts.push_back(start);
        float x = 0;
        size_t last_break = start;  // the last allowed break after the line's start (start: none)
        size_t end = units.size();
        for (size_t i = start; i < units.size(); ++i) {
            if (i > start && units[i].before == BreakKind::Mandatory) {
                end = i;
                break;
            }
            if (i > start && units[i].before == BreakKind::Allowed) last_break = i;
            if (i > start && !units[i].hangs && width < x + units[i].width) {
                end = last_break > start ? last_break : i;
                break;
            }
            x += units[i].width;
        }
        start = end;
    }
    return starts;
}

size_t DrawnEnd(std::span<const FitUnit> units, size_t first, size_t next) {
    const bool wrapped = next < units.size() && units[next].before != BreakKind::Mandatory;
    size_t last = next;
    while (last > first && (units[last - 1].separator || (wrapped && units[last - 1].hangs))) --last;
    return last;
}

}  // namespace hollin::engine::ui
