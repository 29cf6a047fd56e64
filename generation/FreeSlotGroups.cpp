#include "generation/FreeSlotGroups.hpp"

namespace generation {

namespace {

class GroupCollector {
public:
    GroupCollector(int lessons, std::vector<FreeSlotGroup>& groups)
        : m_lessons(lessons)
        , m_groups(groups) {}

    void reset() {
        m_count.fill(0);
        for (auto& list : m_lists)
            list.clear();
    }

    void addFree(int grid, int row, int day) {
        const int list = listOf(day);
        ++m_count[day];
        m_lists[list].push_back({row, day});
        const int partner = day == Segunda  ? Quarta
                            : day == Quarta ? Segunda
                            : day == Terca  ? Quinta
                            : day == Quinta ? Terca
                                            : -1;
        const int counted = m_count[day] + (partner >= 0 ? m_count[partner] : 0);
        if (counted == m_lessons) {
            m_groups.push_back({grid, day, partner >= 0, m_lists[list]});
            reset();
        }
    }

private:
    static int listOf(int day) {
        switch (day) {
        case Segunda:
        case Quarta:
            return 0;
        case Terca:
        case Quinta:
            return 1;
        case Sexta:
            return 2;
        case Sabado:
            return 3;
        default:
            return 4;
        }
    }

    int m_lessons;
    std::vector<FreeSlotGroup>& m_groups;
    std::array<int, kDayCount> m_count{};
    std::array<std::vector<CellRef>, 5> m_lists;
};

} // namespace

std::vector<FreeSlotGroup> buildFreeSlotGroups(const TimetableState& state, int lessons) {
    std::vector<FreeSlotGroup> groups;
    if (lessons <= 0)
        return groups;
    GroupCollector collector(lessons, groups);
    for (std::size_t g = 0; g < state.grids().size(); ++g) {
        collector.reset();
        const ClassGrid& grid = state.grid(static_cast<int>(g));
        for (int row = 0; row < grid.rows(); ++row)
            for (int day : kMondayFirst)
                if (grid.cell(row, day) == kFreeCell)
                    collector.addFree(static_cast<int>(g), row, day);
    }
    return groups;
}

} // namespace generation
