#include "generation/DisplacementPasses.hpp"

#include <algorithm>

#include "generation/FreeSlotGroups.hpp"

namespace generation {

DisplacementPasses::DisplacementPasses(TimetableState& state, const GenerationOptions& options)
    : m_state(state)
    , m_options(options) {}

// Groups are sized to the first item of the pending list as it was loaded when the passes began.
int DisplacementPasses::GroupCount(const std::vector<int>& pending) const {
    if (pending.empty())
        return 0;
    return static_cast<int>(BuildFreeSlotGroups(m_state, m_state.Item(pending.front()).qtdAula).size());
}

int DisplacementPasses::Run() {
    const std::vector<int> pending = m_state.PendingItems();
    int groups = GroupCount(pending);
    std::size_t current = 0;
    int pass = 0;
    while (groups > 0 && pass < kMaxPasses && !m_options.StopRequested()) {
        const int item = pending[current];
        if (!m_state.Item(item).placed && PlaceItem(item))
            groups = GroupCount(pending);
        current = std::min(current + 1, pending.size() - 1);
        ++pass;
        if (m_options.progress)
            m_options.progress("Remanejamento", m_state.LessonsPlaced(), m_state.LessonsTotal());
    }
    return pass;
}

bool DisplacementPasses::PlaceItem(int item) {
    const WorkItem& w = m_state.Item(item);
    const int rows = m_state.Grid(w.grid).Rows();
    for (ShapeOption option : ShapeOptions(m_options.mode)) {
        for (int start = 0; start < rows; ++start) {
            const std::vector<CellRef> cells = ShapeCells(option, start, w.qtdAula, rows);
            if (!cells.empty() && TryCells(item, cells))
                return true;
        }
    }
    return false;
}

bool DisplacementPasses::TryCells(int item, const std::vector<CellRef>& cells) {
    const WorkItem& w = m_state.Item(item);
    const ClassGrid& grid = m_state.Grid(w.grid);
    int occupant = kFreeCell;
    for (const CellRef cell : cells) {
        const int value = grid.Cell(cell.row, cell.day);
        if (value == kNonSchoolCell)
            return false;
        if (value == kFreeCell)
            continue;
        if (occupant != kFreeCell && occupant != value)
            return false; // only one lesson moves at a time
        occupant = value;
    }
    if (occupant == kFreeCell) {
        if (!m_state.CanPlace(item, cells, m_options.mode))
            return false;
        m_state.Place(item, cells);
        return true;
    }
    // A lesson of the item's own teacher is not displaced, nor a locked one.
    if (m_state.Item(occupant).teacher == w.teacher || m_state.Item(occupant).fixed)
        return false;
    const std::vector<CellRef> previous = m_state.Item(occupant).cells;
    m_state.Remove(occupant);
    if (m_state.CanPlace(item, cells, m_options.mode)) {
        m_state.Place(item, cells);
        const auto targets = m_state.EnumeratePlacements(occupant, m_options.mode, Scope::Current);
        if (!targets.empty()) {
            m_state.Place(occupant, targets.front());
            return true;
        }
        m_state.Remove(item);
    }
    m_state.Place(occupant, previous);
    return false;
}

} // namespace generation
