#include "generation/FirstPlacementPass.hpp"

#include <algorithm>

namespace generation {

namespace {

constexpr int kPairRepetitions = 10;
constexpr int kPairReloadAt = 2;
constexpr int kPairRewindAt = 5;
constexpr int kBlockRepetitions = 5;
constexpr int kBlockRewindAt = 3;

constexpr std::array<int, 4> kPairDays = {Terca, Quinta, Segunda, Quarta};

} // namespace

FirstPlacementPass::FirstPlacementPass(TimetableState& state, const GenerationOptions& options)
    : m_state(state)
    , m_options(options) {}

void FirstPlacementPass::run() {
    // The class list is read once: every class with pending items.
    std::vector<int> classes;
    for (std::size_t g = 0; g < m_state.grids().size(); ++g)
        if (!pendingOf(static_cast<int>(g)).empty() && m_state.grid(static_cast<int>(g)).rows() > 0)
            classes.push_back(static_cast<int>(g));
    if (m_options.mode == Mode::NaoGeminada) {
        for (int grid : classes) {
            if (m_options.stopRequested())
                return;
            placePairs(grid);
            report();
        }
    }
    for (int grid : classes) {
        if (m_options.stopRequested())
            return;
        placeBlocks(grid);
        report();
    }
}

std::vector<int> FirstPlacementPass::pendingOf(int grid) const {
    std::vector<int> pending;
    for (int item : m_state.grid(grid).items)
        if (!m_state.item(item).placed)
            pending.push_back(item);
    return pending;
}

bool FirstPlacementPass::allPlaced(const std::vector<int>& items) const {
    return std::all_of(items.begin(), items.end(), [this](int item) { return m_state.item(item).placed; });
}

void FirstPlacementPass::report() const {
    if (m_options.progress)
        m_options.progress("Alocação", m_state.lessonsPlaced(), m_state.lessonsTotal());
}

// A tied subject is tried at its marked slots wherever the cursor is; any other subject at the cursor row.
std::optional<std::vector<CellRef>> FirstPlacementPass::fitAt(int item, ShapeOption option, int slotRow) const {
    const WorkItem& w = m_state.item(item);
    const int rows = m_state.grid(w.grid).rows();
    const int first = w.tied ? 0 : slotRow;
    const int last = w.tied ? rows - 1 : slotRow;
    for (int start = first; start <= last; ++start) {
        std::vector<CellRef> cells = shapeCells(option, start, w.qtdAula, rows);
        if (!cells.empty() && m_state.canPlace(item, cells, m_options.mode))
            return cells;
    }
    return std::nullopt;
}

void FirstPlacementPass::nextRowOrFirst(int grid, Cursor& cursor) const {
    if (cursor.atEnd()) {
        const bool tuesdayOrMondayTaken = cursor.onHeader() || !m_state.isFree(grid, cursor.slot(), Terca) ||
                                          !m_state.isFree(grid, cursor.slot(), Segunda);
        if (tuesdayOrMondayTaken) {
            cursor.row = 0;
            return;
        }
    }
    cursor.next();
}

bool FirstPlacementPass::placePairStep(int item, Cursor& cursor) {
    if (m_state.item(item).placed)
        return false;
    for (ShapeOption option :
         {ShapeOption{ShapeKind::PairSegQua, Segunda}, ShapeOption{ShapeKind::PairTerQui, Terca}}) {
        if (const auto cells = fitAt(item, option, cursor.slot())) {
            m_state.place(item, *cells);
            const int lastRow = cells->back().row;
            cursor.row = std::min(lastRow + 2, cursor.rows - 1);
            return true;
        }
    }
    return false;
}

void FirstPlacementPass::placePairs(int grid) {
    Cursor cursor{0, m_state.grid(grid).rows() + 1};
    std::vector<int> items = pendingOf(grid);
    std::size_t current = 0;
    bool reloaded = false;
    for (int pass = 0; pass < kPairRepetitions;) {
        for (int step = 0; step < cursor.rows; ++step) {
            if (allPlaced(items))
                return;
            const int item = items[current];
            if (cursor.onHeader()) {
                nextRowOrFirst(grid, cursor);
                continue;
            }
            if (placePairStep(item, cursor)) {
                current = (current + 1) % items.size();
                continue;
            }
            const int row = cursor.slot();
            const bool teacherUnavailable = std::any_of(kPairDays.begin(), kPairDays.end(), [&](int day) {
                return m_state.buscarHorarioInvProf(item, row, day);
            });
            const bool subjectBlocked = std::any_of(kPairDays.begin(), kPairDays.end(),
                                                    [&](int day) { return m_state.subjectBlockedOnDay(item, day); });
            if (teacherUnavailable || subjectBlocked)
                current = std::min(current + 1, items.size() - 1);
            else if (m_state.teacherBusy(item, row, Terca) || m_state.teacherBusy(item, row, Quinta))
                nextRowOrFirst(grid, cursor);
            else
                cursor.row = 0;
        }
        if (!reloaded && pass == kPairReloadAt) {
            items = pendingOf(grid);
            current = 0;
            reloaded = true;
            if (items.empty())
                return;
        }
        ++pass;
        if (pass == kPairRewindAt) {
            cursor.row = 0;
            while (!cursor.atEnd()) {
                cursor.next();
                const int row = cursor.slot();
                if ((m_state.isFree(grid, row, Segunda) && m_state.isFree(grid, row, Quarta)) ||
                    (m_state.isFree(grid, row, Terca) && m_state.isFree(grid, row, Quinta)))
                    break;
            }
        }
    }
}

FirstPlacementPass::StepResult FirstPlacementPass::placeBlockStep(int item, Cursor& cursor) {
    const int row = cursor.slot();
    if (!m_state.item(item).placed) {
        for (ShapeOption option : shapeOptions(m_options.mode)) {
            if (option.kind != ShapeKind::Block)
                continue;
            if (const auto cells = fitAt(item, option, row)) {
                m_state.place(item, *cells);
                cursor.row = std::min(cells->back().row + 2, cursor.rows - 1);
                return StepResult::Placed;
            }
        }
    }
    static constexpr std::array<int, 3> kWeekend = {Sexta, Sabado, Domingo};
    const auto unavailable = [&](int day) { return m_state.buscarHorarioInvProf(item, row, day); };
    const bool skipItem = m_options.mode == Mode::Geminada
                              ? std::any_of(kMondayFirst.begin(), kMondayFirst.end(), unavailable)
                              : std::any_of(kWeekend.begin(), kWeekend.end(), unavailable);
    cursor.next();
    return skipItem ? StepResult::SkipItem : StepResult::NextRow;
}

void FirstPlacementPass::placeBlocks(int grid) {
    Cursor cursor{0, m_state.grid(grid).rows() + 1};
    const std::vector<int> items = pendingOf(grid);
    std::size_t current = 0;
    for (int pass = 0; pass < kBlockRepetitions;) {
        for (int step = 0; step < cursor.rows; ++step) {
            if (allPlaced(items))
                return;
            if (cursor.onHeader()) {
                cursor.next();
                continue;
            }
            switch (placeBlockStep(items[current], cursor)) {
            case StepResult::Placed:
                current = (current + 1) % items.size();
                break;
            case StepResult::SkipItem:
                current = std::min(current + 1, items.size() - 1);
                break;
            case StepResult::NextRow:
                break;
            }
        }
        ++pass;
        if (pass == kBlockRewindAt) {
            cursor.row = 0;
            while (!cursor.atEnd()) {
                cursor.next();
                bool anyFree = false;
                for (int day = 0; day < kDayCount; ++day)
                    anyFree = anyFree || m_state.isFree(grid, cursor.slot(), day);
                if (anyFree)
                    break;
            }
        }
    }
}

} // namespace generation
