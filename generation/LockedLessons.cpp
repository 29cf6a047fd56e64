#include "generation/LockedLessons.hpp"

#include <algorithm>

#include "generation/Shape.hpp"
#include "generation/Weekday.hpp"

namespace generation {

namespace {

std::string shapeText(Mode mode) {
    switch (mode) {
    case Mode::Geminada:
        return "fora do formato GEMINADA: as aulas formam um bloco de horários seguidos num dia";
    case Mode::NaoGeminada:
        return "fora do formato NÃO GEMINADA: pares segunda/quarta ou terça/quinta, blocos só de sexta a domingo";
    case Mode::Distribuida:
        break;
    }
    return "fora do formato DISTRIBUÍDA: no máximo um bloco de 1 ou 2 aulas seguidas por dia";
}

// The class in which the item's teacher already gives a lesson at one of the cells.
std::string busyClass(const TimetableState& state, int item, const std::vector<CellRef>& cells) {
    const WorkItem& w = state.item(item);
    const ClassGrid& own = state.grid(w.grid);
    for (const CellRef cell : cells) {
        if (cell.row < 0 || cell.row >= own.rows() || !state.teacherBusy(item, cell.row, cell.day))
            continue;
        for (const ClassGrid& grid : state.grids()) {
            for (int row = 0; row < grid.rows(); ++row) {
                if (!state.timeLine().overlap(grid.slotIds[row], own.slotIds[cell.row]))
                    continue;
                const int other = grid.cell(row, cell.day);
                if (other >= 0 && other != item && state.item(other).teacher == w.teacher)
                    return state.source().turmas[grid.turma].nome;
            }
        }
    }
    return {};
}

// The cells of a placement of the item that holds the locked ones, its other lessons on the first cells that take
// them; empty when there is none.
std::vector<CellRef> completedLock(const TimetableState& state, int item, const std::vector<CellRef>& locked,
                                   Mode mode) {
    const auto holdsLocked = [&](const std::vector<CellRef>& cells) {
        return std::all_of(locked.begin(), locked.end(),
                           [&](CellRef c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); });
    };
    if (mode != Mode::Distribuida) {
        for (const std::vector<CellRef>& cells : state.enumeratePlacements(item, mode, Scope::Current))
            if (holdsLocked(cells))
                return cells;
        return {};
    }
    std::vector<CellRef> cells = locked;
    int left = state.item(item).qtdAula - static_cast<int>(locked.size());
    for (int day : kMondayFirst) {
        if (left == 0 || std::any_of(locked.begin(), locked.end(), [day](CellRef c) { return c.day == day; }))
            continue;
        bool found = false;
        for (int length = std::min(left, kLongestSpreadBlock); length >= 1 && !found; --length) {
            for (const std::vector<CellRef>& block : state.enumerateBlocks(item, length, Scope::Current)) {
                if (block.front().day != day)
                    continue;
                cells.insert(cells.end(), block.begin(), block.end());
                left -= length;
                found = true;
                break;
            }
        }
    }
    if (left > 0 || state.checkPlacement(item, cells, mode, Scope::Current) != PlacementFault::None)
        return {};
    return cells;
}

} // namespace

std::string placementFaultText(const TimetableState& state, int item, const std::vector<CellRef>& cells, Mode mode,
                               PlacementFault fault) {
    switch (fault) {
    case PlacementFault::None:
        return {};
    case PlacementFault::LessonCount:
        return "quantidade de aulas diferente da carga da disciplina";
    case PlacementFault::NotOfClass:
        return "disciplina sem professor nesta série";
    case PlacementFault::Shape:
        return shapeText(mode);
    case PlacementFault::NotSchoolCell:
        return "horário não letivo da série";
    case PlacementFault::Occupied:
        return "célula já ocupada por outra aula da turma";
    case PlacementFault::TeacherUnavailable:
        if (const std::string meeting = state.meetingAt(item, cells); !meeting.empty())
            return "professor na reunião " + meeting + " neste horário";
        return "professor indisponível neste horário";
    case PlacementFault::TeacherBusy: {
        const std::string other = busyClass(state, item, cells);
        return other.empty() ? "professor já ocupado neste horário" : "professor já ocupado na turma " + other;
    }
    case PlacementFault::OverlappingSlots:
        return "duas aulas no mesmo horário do dia";
    case PlacementFault::SubjectSlot:
        return "horário não marcado da disciplina";
    case PlacementFault::AvoidedSlot:
        return "horário em que a escola não quer a disciplina";
    case PlacementFault::DayRule:
        return state.dayRuleText(item, cells);
    }
    return {};
}

int findItem(const TimetableState& state, int codTurma, int codDisciplina) {
    for (const ClassGrid& grid : state.grids()) {
        if (state.source().turmas[grid.turma].cod != codTurma)
            continue;
        for (int item : grid.items)
            if (state.item(item).codDisciplina == codDisciplina)
                return item;
    }
    return -1;
}

bool cellsOfLock(const TimetableState& state, int item, const LockedLesson& lock, std::vector<CellRef>& cells) {
    const ClassGrid& grid = state.grid(state.item(item).grid);
    cells.clear();
    for (const LockedLesson::Cell& cell : lock.cells) {
        const auto row = std::find_if(grid.horarios.begin(), grid.horarios.end(),
                                      [&](const std::string& horario) { return sameSlot(horario, cell.horario); });
        if (row == grid.horarios.end() || cell.day < 0 || cell.day >= kDayCount)
            return false;
        cells.push_back({static_cast<int>(row - grid.horarios.begin()), cell.day});
    }
    return true;
}

std::vector<DroppedLock> placeLockedLessons(TimetableState& state, const std::vector<LockedLesson>& locks, Mode mode) {
    std::vector<DroppedLock> dropped;
    for (const LockedLesson& lock : locks) {
        DroppedLock drop{lock, {}, {}, {}};
        for (const ClassInfo& turma : state.source().turmas)
            if (turma.cod == lock.codTurma)
                drop.turma = turma.nome;
        const int item = findItem(state, lock.codTurma, lock.codDisciplina);
        std::vector<CellRef> cells;
        std::vector<CellRef> whole;
        if (item < 0) {
            drop.motivo = drop.turma.empty() ? "a turma não faz mais parte da grade"
                                             : "a disciplina não tem mais professor nesta turma";
        } else {
            const WorkItem& w = state.item(item);
            drop.disciplina = w.disciplina;
            if (w.placed)
                drop.motivo = "a disciplina já tem outra fixação";
            else if (w.codProf != lock.codProf)
                drop.motivo = "o professor da disciplina foi trocado";
            else if (lock.cells.empty() || static_cast<int>(lock.cells.size()) > w.qtdAula)
                drop.motivo = "a quantidade de aulas da disciplina mudou";
            else if (!cellsOfLock(state, item, lock, cells))
                drop.motivo = "um horário da aula não existe mais no turno";
            else if (static_cast<int>(cells.size()) == w.qtdAula)
                drop.motivo = placementFaultText(state, item, cells, mode,
                                                 state.checkPlacement(item, cells, mode, Scope::Current));
            else if (mode == Mode::Distribuida && !isValidShape(mode, cells))
                drop.motivo = shapeText(mode);
            else if (const PlacementFault fault = state.checkCells(item, cells, Scope::Current);
                     fault != PlacementFault::None)
                drop.motivo = placementFaultText(state, item, cells, mode, fault);
            else if ((whole = completedLock(state, item, cells, mode)).empty())
                drop.motivo = mode == Mode::Distribuida
                                  ? "as outras aulas da disciplina não cabem ao lado da aula fixada"
                                  : shapeText(mode) + ", com a aula fixada";
        }
        if (!drop.motivo.empty()) {
            dropped.push_back(std::move(drop));
            continue;
        }
        // A lock of part of the item (one of its blocks): the rest of it is placed around the locked cells, and the
        // run keeps all of it where it is; the next run starts again from the locked cells alone.
        state.place(item, whole.empty() ? cells : whole);
        state.setLockedCells(item, cells, true);
    }
    return dropped;
}

std::vector<LockedLesson> lockedLessonsOf(const TimetableState& state) {
    std::vector<LockedLesson> locks;
    for (const WorkItem& item : state.items()) {
        if (item.lockedCells.empty() || !item.placed)
            continue;
        const ClassGrid& grid = state.grid(item.grid);
        LockedLesson lock;
        lock.codTurma = state.source().turmas[grid.turma].cod;
        lock.codDisciplina = item.codDisciplina;
        lock.codProf = item.codProf;
        for (const CellRef cell : item.lockedCells)
            lock.cells.push_back({cell.day, grid.horarios[cell.row]});
        locks.push_back(std::move(lock));
    }
    return locks;
}

} // namespace generation
