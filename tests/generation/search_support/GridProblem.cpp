#include "search_support/GridProblem.hpp"

#include <algorithm>
#include <stdexcept>

namespace generation::search {

namespace {

constexpr int monday = 0;
constexpr int tuesday = 1;
constexpr int wednesday = 2;
constexpr int thursday = 3;
constexpr int friday = 4;

bool marked(const std::vector<char>& grid, int day, int row) {
    return !grid.empty() && grid[static_cast<std::size_t>(row * weekDays + day)] != 0;
}

} // namespace

GridProblem::GridProblem(std::vector<GridClass> classes, std::vector<GridItem> items, ShapeMode mode)
    : m_classes(std::move(classes))
    , m_items(std::move(items)) {
    m_problem.mode = mode;
    int next = 0;
    for (const GridClass& gridClass : m_classes) {
        if (gridClass.slotTexts.size() != static_cast<std::size_t>(gridClass.rows) ||
            gridClass.school.size() != static_cast<std::size_t>(gridClass.rows * weekDays)) {
            throw std::invalid_argument("class grid sizes do not match its rows");
        }
        m_classFirstCell.push_back(next);
        next += gridClass.rows * weekDays;
        for (int text : gridClass.slotTexts) {
            m_slotTextCount = std::max(m_slotTextCount, text + 1);
        }
    }
    m_problem.resources.assign(static_cast<std::size_t>(next), ResourceKind::ClassCell);
    int teachers = 0;
    for (const GridItem& item : m_items) {
        teachers = std::max(teachers, item.teacher + 1);
        if (item.gridClass < 0 || item.gridClass >= static_cast<int>(m_classes.size())) {
            throw std::invalid_argument("item names an unknown class");
        }
    }
    m_firstTeacherTime = next;
    m_problem.resources.resize(m_problem.resources.size() + static_cast<std::size_t>(teachers) * weekDays *
                                                                static_cast<std::size_t>(m_slotTextCount),
                               ResourceKind::TeacherTime);
    m_firstItemDay = static_cast<int>(m_problem.resources.size());
    if (mode == ShapeMode::Distribuida) {
        m_problem.resources.resize(m_problem.resources.size() + m_items.size() * weekDays, ResourceKind::ItemDay);
    }
    m_problem.items.resize(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        enumerate(static_cast<int>(i));
    }
}

void GridProblem::fixCell(const GridCell& cell) {
    m_problem.fixedResources.push_back(cellResource(cell.gridClass, cell.day, cell.row));
}

void GridProblem::fixTeacherTime(int teacher, int day, int slotText) {
    const int first = m_firstTeacherTime;
    const int resource = teacherResource(teacher, day, slotText);
    if (teacher >= 0 && slotText >= 0 && slotText < m_slotTextCount && resource >= first && resource < m_firstItemDay) {
        m_problem.fixedResources.push_back(resource);
    }
}

// Every block of `length` consecutive rows on the given days that passes the checks, counted when asked.
std::vector<Placement> GridProblem::blocks(int itemIndex, const std::vector<int>& days, int length, bool count) {
    const GridItem& item = m_items[itemIndex];
    const GridClass& gridClass = m_classes[item.gridClass];
    CandidateCounts& counts = m_problem.items[itemIndex].counts;
    std::vector<Placement> placements;
    for (int day : days) {
        for (int row = 0; row + length <= gridClass.rows; ++row) {
            bool school = true;
            bool available = true;
            for (int k = 0; k < length; ++k) {
                school = school && marked(gridClass.school, day, row + k);
                available = available && !marked(item.teacherUnavailable, day, row + k);
            }
            if (!school) {
                continue;
            }
            const bool tied = !item.tiedStarts.empty() && !marked(item.tiedStarts, day, row);
            if (count) {
                ++counts.shapes;
                counts.teacherUnavailable += available ? 0 : 1;
                counts.tiedSubject += available && tied ? 1 : 0;
            }
            if (!available || tied) {
                continue;
            }
            Placement placement;
            placement.tag = row * weekDays + day;
            for (int k = 0; k < length; ++k) {
                placement.resources.push_back(cellResource(item.gridClass, day, row + k));
            }
            if (item.teacher >= 0) {
                for (int k = 0; k < length; ++k) {
                    placement.resources.push_back(teacherResource(item.teacher, day, gridClass.slotTexts[row + k]));
                }
            }
            placements.push_back(std::move(placement));
        }
    }
    return placements;
}

// A Monday/Wednesday or Tuesday/Thursday pair from `row`: ceil(n / 2) rows on the first day, floor(n / 2) on the
// second. Counts itself; false when it does not fit or fails a check.
bool GridProblem::pairShape(int itemIndex, int firstDay, int secondDay, int row, Placement& placement) {
    const GridItem& item = m_items[itemIndex];
    const GridClass& gridClass = m_classes[item.gridClass];
    CandidateCounts& counts = m_problem.items[itemIndex].counts;
    const int firstRows = (item.lessons + 1) / 2;
    const int secondRows = item.lessons / 2;
    if (row + firstRows > gridClass.rows) {
        return false;
    }
    std::vector<std::pair<int, int>> shape;
    for (int k = 0; k < firstRows; ++k) {
        shape.emplace_back(firstDay, row + k);
    }
    for (int k = 0; k < secondRows; ++k) {
        shape.emplace_back(secondDay, row + k);
    }
    bool available = true;
    for (auto [day, r] : shape) {
        if (!marked(gridClass.school, day, r)) {
            return false;
        }
        available = available && !marked(item.teacherUnavailable, day, r);
    }
    const bool tied = !item.tiedStarts.empty() && !(marked(item.tiedStarts, firstDay, row) &&
                                                    (secondRows == 0 || marked(item.tiedStarts, secondDay, row)));
    ++counts.shapes;
    counts.teacherUnavailable += available ? 0 : 1;
    counts.tiedSubject += available && tied ? 1 : 0;
    if (!available || tied) {
        return false;
    }
    placement.tag = row * weekDays + firstDay;
    for (auto [day, r] : shape) {
        placement.resources.push_back(cellResource(item.gridClass, day, r));
    }
    if (item.teacher >= 0) {
        for (auto [day, r] : shape) {
            placement.resources.push_back(teacherResource(item.teacher, day, gridClass.slotTexts[r]));
        }
    }
    return true;
}

void GridProblem::enumerate(int itemIndex) {
    const GridItem& gridItem = m_items[itemIndex];
    Item& item = m_problem.items[itemIndex];
    item.lessons = gridItem.lessons;
    if (gridItem.lessons <= 0) {
        return;
    }
    switch (m_problem.mode) {
    case ShapeMode::Geminada: {
        Part part{gridItem.lessons, blocks(itemIndex, {0, 1, 2, 3, 4, 5, 6}, gridItem.lessons, true)};
        item.options.push_back(Option{{std::move(part)}, 0});
        break;
    }
    case ShapeMode::NaoGeminada: {
        Part part{gridItem.lessons, {}};
        const int rows = m_classes[gridItem.gridClass].rows;
        for (auto [first, second] : {std::pair{monday, wednesday}, std::pair{tuesday, thursday}}) {
            for (int row = 0; row < rows; ++row) {
                Placement placement;
                if (pairShape(itemIndex, first, second, row, placement)) {
                    part.placements.push_back(std::move(placement));
                }
            }
        }
        std::vector<Placement> single = blocks(itemIndex, {friday, 5, 6}, gridItem.lessons, true);
        part.placements.insert(part.placements.end(), single.begin(), single.end());
        item.options.push_back(Option{{std::move(part)}, 0});
        break;
    }
    case ShapeMode::Distribuida: {
        const GridClass& gridClass = m_classes[gridItem.gridClass];
        int schoolDays = 0;
        for (int day = 0; day < weekDays; ++day) {
            bool any = false;
            for (int row = 0; row < gridClass.rows; ++row) {
                any = any || marked(gridClass.school, day, row);
            }
            schoolDays += any ? 1 : 0;
        }
        const std::vector<int> allDays{0, 1, 2, 3, 4, 5, 6};
        const std::vector<Placement> doubles = blocks(itemIndex, allDays, 2, true);
        const std::vector<Placement> singles = blocks(itemIndex, allDays, 1, true);
        auto withDay = [&](const std::vector<Placement>& placements) {
            std::vector<Placement> result = placements;
            for (Placement& placement : result) {
                placement.resources.push_back(m_firstItemDay + itemIndex * weekDays + placement.tag % weekDays);
            }
            return result;
        };
        const std::vector<Placement> doubleParts = withDay(doubles);
        const std::vector<Placement> singleParts = withDay(singles);
        const int n = gridItem.lessons;
        for (int twos = n / 2; twos >= 0; --twos) {
            const int ones = n - 2 * twos;
            if (twos + ones > schoolDays) {
                continue;
            }
            Option option;
            option.cost = ones - n % 2;
            for (int k = 0; k < twos; ++k) {
                option.parts.push_back(Part{2, doubleParts});
            }
            for (int k = 0; k < ones; ++k) {
                option.parts.push_back(Part{1, singleParts});
            }
            item.options.push_back(std::move(option));
        }
        break;
    }
    }
}

std::vector<GridCell> GridProblem::cells(int itemIndex, const ItemChoice& choice) const {
    std::vector<GridCell> result;
    if (!choice.placed()) {
        return result;
    }
    const Option& option = m_problem.items[itemIndex].options[choice.option];
    for (std::size_t p = 0; p < option.parts.size(); ++p) {
        for (int r : option.parts[p].placements[choice.placements[p]].resources) {
            if (m_problem.resources[r] != ResourceKind::ClassCell) {
                continue;
            }
            const auto after = std::upper_bound(m_classFirstCell.begin(), m_classFirstCell.end(), r);
            const int gridClass = static_cast<int>(after - m_classFirstCell.begin()) - 1;
            const int offset = r - m_classFirstCell[gridClass];
            result.push_back(GridCell{gridClass, offset % weekDays, offset / weekDays});
        }
    }
    return result;
}

} // namespace generation::search
