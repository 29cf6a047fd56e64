#include "generation/Shape.hpp"

#include <algorithm>
#include <array>

#include "generation/Weekday.hpp"

namespace generation {

namespace {

bool rowThenDay(const CellRef& a, const CellRef& b) {
    return a.row != b.row ? a.row < b.row : a.day < b.day;
}

// At most one block a day, of one or two consecutive rows.
bool isSpread(const std::vector<CellRef>& cells) {
    std::array<std::vector<int>, kDayCount> rows;
    for (const CellRef cell : cells) {
        if (cell.day < 0 || cell.day >= kDayCount)
            return false;
        rows[cell.day].push_back(cell.row);
    }
    for (const std::vector<int>& day : rows) {
        if (static_cast<int>(day.size()) > kLongestSpreadBlock)
            return false;
        if (day.size() == 2 && day[1] != day[0] + 1)
            return false;
    }
    return true;
}

} // namespace

std::vector<ShapeOption> shapeOptions(Mode mode) {
    std::vector<ShapeOption> options;
    if (mode != Mode::NaoGeminada) {
        for (int day : kMondayFirst)
            options.push_back({ShapeKind::Block, day});
    } else {
        options.push_back({ShapeKind::PairSegQua, Segunda});
        options.push_back({ShapeKind::PairTerQui, Terca});
        for (int day : {Sexta, Sabado, Domingo})
            options.push_back({ShapeKind::Block, day});
    }
    return options;
}

int shapeRows(ShapeKind kind, int lessons) {
    return kind == ShapeKind::Block ? lessons : (lessons + 1) / 2;
}

std::vector<CellRef> shapeCells(ShapeOption option, int startRow, int lessons, int rows) {
    std::vector<CellRef> cells;
    const int height = shapeRows(option.kind, lessons);
    if (lessons <= 0 || startRow < 0 || startRow + height > rows)
        return cells;
    cells.reserve(lessons);
    if (option.kind == ShapeKind::Block) {
        for (int i = 0; i < lessons; ++i)
            cells.push_back({startRow + i, option.day});
        return cells;
    }
    const int second = option.kind == ShapeKind::PairSegQua ? Quarta : Quinta;
    for (int i = 0; i < height; ++i) {
        cells.push_back({startRow + i, option.day});
        if (static_cast<int>(cells.size()) < lessons)
            cells.push_back({startRow + i, second});
    }
    return cells;
}

bool isValidShape(Mode mode, std::vector<CellRef> cells) {
    if (cells.empty())
        return false;
    const int lessons = static_cast<int>(cells.size());
    std::sort(cells.begin(), cells.end(), rowThenDay);
    if (mode == Mode::Distribuida)
        return isSpread(cells);
    const int startRow = cells.front().row;
    for (ShapeOption option : shapeOptions(mode)) {
        std::vector<CellRef> expected = shapeCells(option, startRow, lessons, startRow + lessons);
        std::sort(expected.begin(), expected.end(), rowThenDay);
        if (expected == cells)
            return true;
    }
    return false;
}

} // namespace generation
