#pragma once
// Checks that a text is the contents of a script table made of plain data, so that it can be written
// between "{ " and " }" of an exported script and the file still loads and only builds data.
//
// Accepted, with blanks (space, tab, line breaks, form feed, vertical tab) between the pieces:
//   contents := [ field { (',' | ';') field } [ ',' | ';' ] ]
//   field    := '[' value ']' '=' value  |  Name '=' value  |  value
//   value    := nil | true | false | number | '-' number | string | '{' contents '}'
// Numbers are decimal (digits, an optional fraction, an optional exponent) or hexadecimal integers
// (0x...). Strings are quoted with " or ' and use only the escapes \a \b \f \n \r \t \v \\ \" \'
// \<line break> and \ddd (at most 255), or are long brackets ([[...]], [==[...]==]; a level-0 one may
// not hold "[["). Names are ASCII letters, digits and '_', not starting with a digit, and not a
// reserved word. Everything else is refused: comments, names used as values, operators, calls,
// functions, and any byte 0. This is the common ground of the script VMs the game runs on.

#include <optional>
#include <string>
#include <string_view>

namespace hollin::tools::mapedit {

/// Nesting deeper than this is refused (the export adds four levels around a param).
inline constexpr int kMaxTableDepth = 64;

/// Empty when `text` is acceptable table contents; otherwise what is wrong and where (a byte offset).
std::optional<std::string> CheckTableContents(std::string_view text);

}  // namespace hollin::tools::mapedit
