#include "generation/DisplacementPasses.hpp"

#include <algorithm>

#include "generation/FreeSlotGroups.hpp"

namespace generation {

DisplacementPasses::DisplacementPasses(TimetableState& state, const GenerationOptions& options)
    : m_state(state)
    , m_options(options) {}

// Groups are sized to the first item of the pending list as it was loaded when the passes began.
int DisplacementPasses::groupCount(const std::vector<int>& pending) const {
    if (pending.empty())
        return 0;
    return static_cast<int>(buildFreeSlotGroups(m_state, m_state.item(pending.front()).qtdAula).size());
}

int DisplacementPasses::run() {
    const std::vector<int> pending = m_state.pendingItems();
    int groups = groupCount(pending);
    std::size_t current = 0;
    int pass = 0;
    while (groups > 0 && pass < kMaxPasses && !m_options.stopRequested()) {
        const int item = pending[current];
        if (!m_state.item(item).placed && placeItem(item))
            groups = groupCount(pending);
        current = std::min(current + 1, pending.size() - 1);
        ++pass;
        if (m_options.progress)
            m_options.progress("Remanejamento", m_state.lessonsPlaced(), m_state.lessonsTotal());
    }
    return pass;
}

bool DisplacementPasses::placeItem(int item) {
    const WorkItem& w = m_state.item(item);
    const int rows = m_state.grid(w.grid).rows();
    for (ShapeOption option : shapeOptions(m_options.mode)) {
        for (int start = 0; start < rows; ++start) {
            const std::vector<CellRef> cells = shapeCells(option, start, w.qtdAula, rows);
            if (!cells.empty() && tryCells(item, cells))
                return true;
        }
    }
    return false;
}

bool DisplacementPasses::tryCells(int item, const std::vector<CellRef>& cells) {
    const WorkItem& w = m_state.item(item);
    const ClassGrid& grid = m_state.grid(w.grid);
    int occupant = kFreeCell;
    for (const CellRef cell : cells) {
        const int value = grid.cell(cell.row, cell.day);
        if (value == kNonSchoolCell)
            return false;
        if (value == kFreeCell)
            continue;
        if (occupant != kFreeCell && occupant != value)
            return false; // only one lesson moves at a time
        occupant = value;
    }
    if (occupant == kFreeCell) {
        if (!m_state.canPlace(item, cells, m_options.mode))
            return false;
        m_state.place(item, cells);
        return true;
    }
    // A lesson of the item's own teacher is not displaced, nor a locked one.
    if (m_state.item(occupant).teacher == w.teacher || m_state.item(occupant).fixed)
        return false;
    const std::vector<CellRef> previous = m_state.item(occupant).cells;
    m_state.remove(occupant);
    if (m_state.canPlace(item, cells, m_options.mode)) {
        m_state.place(item, cells);
        const auto targets = m_state.enumeratePlacements(occupant, m_options.mode, Scope::Current);
        if (!targets.empty()) {
            m_state.place(occupant, targets.front());
            return true;
        }
        m_state.remove(item);
    }
    m_state.place(occupant, previous);
    return false;
}

} // namespace generation
