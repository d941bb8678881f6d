/*
 * Turns a list of rooms into the text of a script table and formats the values inside it.
 * BuildExport makes two passes: it first checks the monster and npc params of every room, and only
 * when all pass does it add one FormatRoomLine per room, so a refusal returns no half-built text.
 * FormatRoomLine relies on that first pass, because AppendSpawns puts params into the line
 * unescaped. Names and descriptions go through EscapeScriptString instead, and the two decimal
 * fields through FormatTwoDecimals. CheckExportSuffix stands apart, for the caller that builds the
 * file name.
 */
#include "tools/mapedit/room_export.h"

#include <cmath>

#include <fmt/format.h>

#include "tools/mapedit/map_room.h"
#include "tools/mapedit/table_contents.h"

namespace hollin::tools::mapedit {

namespace {

/// Adds one to a string of decimal digits, growing it on a carry out of the first digit.
void Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        // A nine turns to zero and the carry moves left: "199" becomes "200", while "999" becomes
        // "000" and gets its leading 1 after the loop.
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Each entry ends with a comma, the last one too, which a Lua table constructor accepts. The flag
// changes only the blank after the id: "{ 5, {" against "{ 5,{".
void AppendSpawns(std::string& line, const std::vector<ROOM_NPC>& list, bool blank_after_id) {
    for (const auto& e : list)
        line += blank_after_id ? fmt::format("{{ {0}, {{ {1} }}, {2} }},", e.id, e.param, e.refresh)
                               : fmt::format("{{ {0},{{ {1} }}, {2} }},", e.id, e.param, e.refresh);
}

std::string CheckSpawnParams(const MapRoom& room, const std::vector<ROOM_NPC>& list, std::string_view field) {
    for (size_t i = 0; i < list.size(); ++i)
        if (auto problem = CheckTableContents(list[i].param))
            return fmt::format("导出失败:房间{0}({1})的{2}第{3}项的param不是有效的表内容:{4}", room.roomid,
                               room.roomname, field, i + 1, *problem);
    return {};
}

}  // namespace

std::string FormatTwoDecimals(float value) {
    if (std::isnan(value)) return "(0/0)";
    if (std::isinf(value)) return value > 0 ? "(1/0)" : "(-1/0)";
    // Seven significant digits, correctly rounded: d.dddddde±x.
    const std::string sci = fmt::format("{:.6e}", std::fabs(static_cast<double>(value)));
    // For 1.005 the text is "1.005000e+00": the digits become "1005000", and the exponent is read
    // from its sign at index 9.
    const std::string digits = sci.substr(0, 1) + sci.substr(2, 6);
    const int exponent = std::stoi(sci.substr(9));
    // The digits with the point after `point` of them.
    const int point = exponent + 1;
    std::string whole, fraction;
    if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else if (point > 0) {
        whole = digits.substr(0, static_cast<size_t>(point));
        fraction = digits.substr(static_cast<size_t>(point));
    } else {
        whole = "0";
        // 0.05 has exponent -2, so point is -1: one zero goes before the digits and the fraction
        // starts with "050".
        fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    }
    // Two decimals are kept and the third decides the rounding, so all three must exist even for a
    // large value whose digits leave no fraction.
    fraction.resize(std::max<size_t>(fraction.size(), 3), '0');
    std::string kept = whole + fraction.substr(0, 2);
    // For 1.005 the kept digits are "100" and the third decimal is 5, giving "101", printed as
    // 1.01. Working on digits keeps binary rounding errors out of this step.
    if (fraction[2] >= '5') Increment(kept);
    const size_t first = std::min(kept.find_first_not_of('0'), kept.size() - 3);
    kept.erase(0, first);
    // The sign is decided after rounding, so -0.004 prints as 0.00.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return fmt::format("{}{}.{}", value < 0 && !zero ? "-" : "", kept.substr(0, kept.size() - 2),
                       kept.substr(kept.size() - 2));
}

std::string EscapeScriptString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass a plain "< 0x20" test, so
        // the range checks use the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Three digits always, so a digit that follows cannot join the escape.
                if (byte < 0x20 || byte == 0x7f)
                    out += fmt::format("\\{:03d}", byte);
                else
                    out += c;
        }
    }
    return out;
}

std::string FormatRoomLine(const MapRoom& room) {
    const Cell cell = room.cell();
    const ROOM_CONNECT& k = room.connect;
    std::string line = fmt::format("[{0}] = {{id = {0}, ", room.roomid);
    line += fmt::format("name = \"{0}\", ", EscapeScriptString(room.roomname));
    line += fmt::format("desc = \"{0}\", ", EscapeScriptString(room.desc));
    line += fmt::format("lingqi = {0}, ", FormatTwoDecimals(room.lingqi));
    line += fmt::format("hide = {0}, ", FormatTwoDecimals(room.hide));
    line += fmt::format("shop = {0}, ", room.m_has_shop ? "true" : "false");
    line += fmt::format("pos = {{x = {0}, y = {1}}}, ", cell.x, cell.y);
    line +=
        fmt::format("connect = {{up={0}, down={1}, left={2}, right={3} }},", k.up, k.down, k.left, k.right);
    line += "monster = {";
    AppendSpawns(line, room.monster_ca, false);
    line += "}, resource = {";
    for (const auto& r : room.resource_ca) line += fmt::format("{{ {0},{1} }},", r.id, r.refresh);
    line += "}, npc = {";
    AppendSpawns(line, room.npc_list, true);
    line += "}, },";
    return line;
}

ExportText BuildExport(const std::vector<engine::Ref<MapRoom>>& rooms) {
    ExportText out;
    for (const auto& room : rooms) {
        std::string problem = CheckSpawnParams(*room, room->monster_ca, "monster_ca");
        if (problem.empty()) problem = CheckSpawnParams(*room, room->npc_list, "npc_list");
        if (!problem.empty()) {
            out.error = std::move(problem);
            // A non-owning pointer, useful to the caller only while the room exists.
            out.room = room.raw();
            return out;
        }
    }
    out.text = "local room = {\n";
    for (const auto& room : rooms) out.text += "\t" + FormatRoomLine(*room) + "\n";
    out.text += "}\nreturn room\n";
    return out;
}

std::string CheckExportSuffix(std::string_view suffix) {
    // The explicit length 3 keeps the zero byte in the search set; a plain C string would end
    // before it.
    if (suffix.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos) return {};
    return fmt::format("导出失败:mRoomName“{}”含有路径分隔符或空字符,导出文件必须留在配置目录中",
                       EscapeScriptString(suffix));
}

}  // namespace hollin::tools::mapedit
