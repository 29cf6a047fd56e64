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

void FirstPlacementPass::Run() {
    // The class list is read once: every class with pending items.
    std::vector<int> classes;
    for (std::size_t g = 0; g < m_state.Grids().size(); ++g)
        if (!PendingOf(static_cast<int>(g)).empty() && m_state.Grid(static_cast<int>(g)).Rows() > 0)
            classes.push_back(static_cast<int>(g));
    if (m_options.mode == Mode::NaoGerminada) {
        for (int grid : classes) {
            if (m_options.StopRequested())
                return;
            PlacePairs(grid);
            Report();
        }
    }
    for (int grid : classes) {
        if (m_options.StopRequested())
            return;
        PlaceBlocks(grid);
        Report();
    }
}

std::vector<int> FirstPlacementPass::PendingOf(int grid) const {
    std::vector<int> pending;
    for (int item : m_state.Grid(grid).items)
        if (!m_state.Item(item).placed)
            pending.push_back(item);
    return pending;
}

bool FirstPlacementPass::AllPlaced(const std::vector<int>& items) const {
    return std::all_of(items.begin(), items.end(), [this](int item) { return m_state.Item(item).placed; });
}

void FirstPlacementPass::Report() const {
    if (m_options.progress)
        m_options.progress("Alocação", m_state.LessonsPlaced(), m_state.LessonsTotal());
}

// A tied subject is tried at its marked slots wherever the cursor is; any other subject at the cursor row.
std::optional<std::vector<CellRef>> FirstPlacementPass::FitAt(int item, ShapeOption option, int slotRow) const {
    const WorkItem& w = m_state.Item(item);
    const int rows = m_state.Grid(w.grid).Rows();
    const int first = w.tied ? 0 : slotRow;
    const int last = w.tied ? rows - 1 : slotRow;
    for (int start = first; start <= last; ++start) {
        std::vector<CellRef> cells = ShapeCells(option, start, w.qtdAula, rows);
        if (!cells.empty() && m_state.CanPlace(item, cells, m_options.mode))
            return cells;
    }
    return std::nullopt;
}

void FirstPlacementPass::NextRowOrFirst(int grid, Cursor& cursor) const {
    if (cursor.AtEnd()) {
        const bool tuesdayOrMondayTaken = cursor.OnHeader() || !m_state.IsFree(grid, cursor.Slot(), Terca) ||
                                          !m_state.IsFree(grid, cursor.Slot(), Segunda);
        if (tuesdayOrMondayTaken) {
            cursor.row = 0;
            return;
        }
    }
    cursor.Next();
}

bool FirstPlacementPass::PlacePairStep(int item, Cursor& cursor) {
    if (m_state.Item(item).placed)
        return false;
    for (ShapeOption option :
         {ShapeOption{ShapeKind::PairSegQua, Segunda}, ShapeOption{ShapeKind::PairTerQui, Terca}}) {
        if (const auto cells = FitAt(item, option, cursor.Slot())) {
            m_state.Place(item, *cells);
            const int lastRow = cells->back().row;
            cursor.row = std::min(lastRow + 2, cursor.rows - 1);
            return true;
        }
    }
    return false;
}

void FirstPlacementPass::PlacePairs(int grid) {
    Cursor cursor{0, m_state.Grid(grid).Rows() + 1};
    std::vector<int> items = PendingOf(grid);
    std::size_t current = 0;
    bool reloaded = false;
    for (int pass = 0; pass < kPairRepetitions;) {
        for (int step = 0; step < cursor.rows; ++step) {
            if (AllPlaced(items))
                return;
            const int item = items[current];
            if (cursor.OnHeader()) {
                NextRowOrFirst(grid, cursor);
                continue;
            }
            if (PlacePairStep(item, cursor)) {
                current = (current + 1) % items.size();
                continue;
            }
            const int row = cursor.Slot();
            const bool teacherUnavailable = std::any_of(kPairDays.begin(), kPairDays.end(), [&](int day) {
                return m_state.BuscarHorarioInvProf(item, row, day);
            });
            const bool subjectBlocked = std::any_of(kPairDays.begin(), kPairDays.end(),
                                                    [&](int day) { return m_state.SubjectBlockedOnDay(item, day); });
            if (teacherUnavailable || subjectBlocked)
                current = std::min(current + 1, items.size() - 1);
            else if (m_state.TeacherBusy(item, row, Terca) || m_state.TeacherBusy(item, row, Quinta))
                NextRowOrFirst(grid, cursor);
            else
                cursor.row = 0;
        }
        if (!reloaded && pass == kPairReloadAt) {
            items = PendingOf(grid);
            current = 0;
            reloaded = true;
            if (items.empty())
                return;
        }
        ++pass;
        if (pass == kPairRewindAt) {
            cursor.row = 0;
            while (!cursor.AtEnd()) {
                cursor.Next();
                const int row = cursor.Slot();
                if ((m_state.IsFree(grid, row, Segunda) && m_state.IsFree(grid, row, Quarta)) ||
                    (m_state.IsFree(grid, row, Terca) && m_state.IsFree(grid, row, Quinta)))
                    break;
            }
        }
    }
}

FirstPlacementPass::StepResult FirstPlacementPass::PlaceBlockStep(int item, Cursor& cursor) {
    const int row = cursor.Slot();
    if (!m_state.Item(item).placed) {
        for (ShapeOption option : ShapeOptions(m_options.mode)) {
            if (option.kind != ShapeKind::Block)
                continue;
            if (const auto cells = FitAt(item, option, row)) {
                m_state.Place(item, *cells);
                cursor.row = std::min(cells->back().row + 2, cursor.rows - 1);
                return StepResult::Placed;
            }
        }
    }
    static constexpr std::array<int, 3> kWeekend = {Sexta, Sabado, Domingo};
    const auto unavailable = [&](int day) { return m_state.BuscarHorarioInvProf(item, row, day); };
    const bool skipItem = m_options.mode == Mode::Germinada
                              ? std::any_of(kMondayFirst.begin(), kMondayFirst.end(), unavailable)
                              : std::any_of(kWeekend.begin(), kWeekend.end(), unavailable);
    cursor.Next();
    return skipItem ? StepResult::SkipItem : StepResult::NextRow;
}

void FirstPlacementPass::PlaceBlocks(int grid) {
    Cursor cursor{0, m_state.Grid(grid).Rows() + 1};
    const std::vector<int> items = PendingOf(grid);
    std::size_t current = 0;
    for (int pass = 0; pass < kBlockRepetitions;) {
        for (int step = 0; step < cursor.rows; ++step) {
            if (AllPlaced(items))
                return;
            if (cursor.OnHeader()) {
                cursor.Next();
                continue;
            }
            switch (PlaceBlockStep(items[current], cursor)) {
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
            while (!cursor.AtEnd()) {
                cursor.Next();
                bool anyFree = false;
                for (int day = 0; day < kDayCount; ++day)
                    anyFree = anyFree || m_state.IsFree(grid, cursor.Slot(), day);
                if (anyFree)
                    break;
            }
        }
    }
}

} // namespace generation
