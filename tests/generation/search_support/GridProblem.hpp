#pragma once

#include <vector>

#include "generation/search/Problem.hpp"

namespace generation::search {

// Days are numbered Monday = 0 to Sunday = 6; a grid is stored row-major, cell (row, day) at row * weekDays + day.
inline constexpr int weekDays = 7;

struct GridClass {
    int rows = 0;
    std::vector<int> slotTexts; // per row: the id of its time text, the key of the teacher-busy rule
    std::vector<char> school;   // rows * weekDays: the series has a lesson in the cell (not "Não Letivo")
};

struct GridItem {
    int gridClass = 0;
    int teacher = -1; // -1: nobody to keep free
    int lessons = 0;
    std::vector<char> teacherUnavailable; // rows * weekDays of its class; empty: available everywhere
    std::vector<char> tiedStarts;         // rows * weekDays: where a block may start; empty: anywhere
};

struct GridCell {
    int gridClass = 0;
    int day = 0;
    int row = 0;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Enumerates every item's shapes over class grids in one of the three modes and builds the packing problem:
// - GEMINADA: one block of `lessons` consecutive rows on one day;
// - NÃO GEMINADA: ceil(n / 2) consecutive rows of a Monday/Wednesday or Tuesday/Thursday pair, the second day
//   without the last row when n is odd, or one block of n consecutive rows on Friday, Saturday or Sunday;
// - DISTRIBUÍDA: blocks of one or two consecutive rows, at most one a day; each split of n into doubles and
//   singles is an option, every single beyond the one an odd n needs costing 1.
// A shape needs school cells only, the teacher available in every cell and, for a tied subject, its start at a
// marked slot-day. Resources: class cells, teacher at (day, slot text), and item-day in DISTRIBUÍDA.
class GridProblem {
public:
    GridProblem(std::vector<GridClass> classes, std::vector<GridItem> items, ShapeMode mode);

    const Problem& problem() const { return m_problem; }

    // Lessons outside the run: their cells and teacher times are not available.
    void fixCell(const GridCell& cell);
    void fixTeacherTime(int teacher, int day, int slotText);

    // The cells the item's choice fills, part after part, each part's cells from its first row down.
    std::vector<GridCell> cells(int item, const ItemChoice& choice) const;

private:
    int cellResource(int gridClass, int day, int row) const {
        return m_classFirstCell[gridClass] + row * weekDays + day;
    }
    int teacherResource(int teacher, int day, int slotText) const {
        return m_firstTeacherTime + (teacher * weekDays + day) * m_slotTextCount + slotText;
    }
    void enumerate(int itemIndex);
    std::vector<Placement> blocks(int itemIndex, const std::vector<int>& days, int length, bool count);
    bool pairShape(int itemIndex, int firstDay, int secondDay, int row, Placement& placement);

    std::vector<GridClass> m_classes;
    std::vector<GridItem> m_items;
    std::vector<int> m_classFirstCell;
    int m_firstTeacherTime = 0;
    int m_slotTextCount = 0;
    int m_firstItemDay = 0;
    Problem m_problem;
};

} // namespace generation::search
