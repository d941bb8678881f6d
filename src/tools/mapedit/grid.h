#pragma once
// The room grid: a room at cell (x, y) sits at (300 x, 130 y, 0) relative to its group. Grid
// coordinates are stored as floats and become integer cells by rounding to the nearest integer,
// halves to even.

#include <cstdint>
#include <optional>

#include "engine/base/math.h"

namespace hollin::tools::mapedit {

inline constexpr float kCellWidth = 300.0f;
inline constexpr float kCellHeight = 130.0f;

/// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values beyond the 32-bit range
/// saturate at its ends; NaN gives 0.
int32_t RoundHalfEven(float value);

struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(Cell, Cell) = default;
};

/// The cell of a stored grid position.
Cell CellOf(engine::Vector2 grid);

/// The cell `dx`, `dy` away, or none when it lies beyond the 32-bit range.
std::optional<Cell> Neighbour(Cell c, int dx, int dy);

}  // namespace hollin::tools::mapedit
