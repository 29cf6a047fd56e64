#pragma once

#include <vector>

#include "generation/Mode.hpp"

namespace generation {

// A cell of a class grid: slot row (0 = first slot, the header row is not counted) and day (Weekday).
struct CellRef {
    int row = 0;
    int day = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// Block: consecutive rows of one day. Pair: consecutive rows of Monday/Wednesday or Tuesday/Thursday, the second day
// of the last row left free when the count is odd.
enum class ShapeKind { Block, PairSegQua, PairTerQui };

struct ShapeOption {
    ShapeKind kind = ShapeKind::Block;
    int day = 0; // first day of the shape
};

// The shapes of a mode, in the order the passes try them. In DISTRIBUÍDA: the days of its blocks of one or two
// lessons, Monday first; an item's lessons combine several of them.
std::vector<ShapeOption> shapeOptions(Mode mode);

// Longest block of a DISTRIBUÍDA item.
inline constexpr int kLongestSpreadBlock = 2;

// Rows a shape of n lessons covers.
int shapeRows(ShapeKind kind, int lessons);

// The cells of a shape starting at startRow, or nothing when it would run past rows.
std::vector<CellRef> shapeCells(ShapeOption option, int startRow, int lessons, int rows);

// Whether the cells are exactly one shape of the mode for their count (in any order). In DISTRIBUÍDA: on every day
// either no cell or a block of one or two consecutive rows.
bool isValidShape(Mode mode, std::vector<CellRef> cells);

} // namespace generation
