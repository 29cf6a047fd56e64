#pragma once

#include "search_support/GridProblem.hpp"

// Small grids for the search tests.
namespace searchfixtures {

// A class grid of `rows` rows whose first `days` days (from Monday) are all school cells; slot text = row.
inline generation::search::GridClass weekClass(int rows, int days = 5) {
    using generation::search::weekDays;
    generation::search::GridClass gridClass;
    gridClass.rows = rows;
    for (int row = 0; row < rows; ++row) {
        gridClass.slotTexts.push_back(row);
    }
    gridClass.school.assign(static_cast<std::size_t>(rows * weekDays), 0);
    for (int row = 0; row < rows; ++row) {
        for (int day = 0; day < days; ++day) {
            gridClass.school[row * weekDays + day] = 1;
        }
    }
    return gridClass;
}

inline generation::search::GridItem gridItem(int lessons, int teacher, int gridClass = 0) {
    generation::search::GridItem item;
    item.gridClass = gridClass;
    item.teacher = teacher;
    item.lessons = lessons;
    return item;
}

} // namespace searchfixtures
