#pragma once
// The map's export: a script file that returns a table of the registered rooms, keyed by id.
//
//   local room = {
//   <tab>[12] = {id = 12, name = "...", desc = "...", lingqi = 1.00, ... npc = {...}, },
//   }
//   return room
//
// Names and descriptions are written as quoted strings with '\\', '"', line feeds and carriage
// returns escaped (\\ \" \n \r) and other control bytes as \ddd; every other byte, UTF-8 included, is
// written as it is, so plain texts come out exactly as typed. A param is written as it is, between
// "{ " and " }", once CheckTableContents has accepted it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"

namespace hollin::tools::mapedit {

class MapRoom;

/// A 32-bit value with exactly two decimals and a point ("0.00"): the value's seven significant digits,
/// then rounded half away from zero (0.125 -> "0.13", 1.005 -> "1.01"). A result of zero has no sign.
/// Infinities and NaN, which have no literal, are written as the expressions (1/0), (-1/0), (0/0).
std::string FormatTwoDecimals(float value);

/// The contents of a double-quoted script string that reads back as `text`.
std::string EscapeScriptString(std::string_view text);

/// One room's line of the export, without the leading tab and the line break. Writes params as they
/// are: check them first.
std::string FormatRoomLine(const MapRoom& room);

struct ExportText {
    /// The file's contents; empty when refused.
    std::string text;
    /// Why the export was refused ("" when it was not).
    std::string error;
    /// The room the refusal concerns, if any.
    const MapRoom* room = nullptr;
};

/// The export of these rooms, in this order, with lines ended by "\n"; refused at the first param that
/// is not plain table contents.
ExportText BuildExport(const std::vector<engine::Ref<MapRoom>>& rooms);

/// Why `suffix` cannot be part of the export's file name ("" when it can): it must not hold a path
/// separator or a zero byte, so the file stays in the configuration folder.
std::string CheckExportSuffix(std::string_view suffix);

}  // namespace hollin::tools::mapedit
