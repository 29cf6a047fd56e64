#include "generation/TimetableResult.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "generation/LockedLessons.hpp"
#include "generation/Quality.hpp"

namespace generation {

namespace {

// The block of the item's cell: its lessons of one day in consecutive rows make one, numbered from 0, days Sunday
// first.
int blockOf(const WorkItem& item, CellRef cell) {
    std::vector<CellRef> cells = item.cells;
    std::sort(cells.begin(), cells.end(),
              [](CellRef a, CellRef b) { return std::tie(a.day, a.row) < std::tie(b.day, b.row); });
    int block = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i == 0 || cells[i].day != cells[i - 1].day || cells[i].row != cells[i - 1].row + 1)
            ++block;
        if (cells[i].day == cell.day && cells[i].row == cell.row)
            return block;
    }
    return 0;
}

TimetableItem itemOfClass(int turma, const SeriesLoad& load) {
    TimetableItem item;
    item.turma = turma;
    item.qtdAula = load.qtdAula;
    item.codDisciplina = load.codDisciplina;
    item.siglaDisc = load.siglaDisc;
    item.disciplina = load.disciplina;
    return item;
}

} // namespace

Result buildTimetableResult(const TimetableState& state, const std::vector<std::string>& reasons) {
    const Snapshot& snapshot = state.source();
    Result result;
    result.semPer = snapshot.semPer;
    result.ano = snapshot.ano;
    for (const ClassInfo& turma : snapshot.turmas)
        result.classes.push_back({turma.cod, turma.codCurso, turma.curso, turma.codSerie, turma.serie, turma.nome,
                                  turma.turno, turma.siglaCurso, std::nullopt});
    for (const ClassGrid& grid : state.grids()) {
        ClassWeek week;
        week.turma = grid.turma;
        week.horarios = grid.horarios;
        week.spans = grid.spans;
        week.naoLetivo.resize(grid.horarios.size());
        for (int r = 0; r < grid.rows(); ++r)
            for (int day = 0; day < kDayCount; ++day)
                week.naoLetivo[std::size_t(r)][day] = grid.cell(r, day) == kNonSchoolCell;
        result.classes[std::size_t(grid.turma)].week = static_cast<int>(result.weeks.size());
        result.weeks.push_back(std::move(week));
    }
    result.itens.reserve(state.items().size());
    for (std::size_t i = 0; i < state.items().size(); ++i) {
        const WorkItem& work = state.item(static_cast<int>(i));
        TimetableItem item;
        item.turma = state.grid(work.grid).turma;
        item.codProf = work.codProf;
        item.codDisciplina = work.codDisciplina;
        item.qtdAula = work.qtdAula;
        item.nomeProfessor = work.nomeProfessor;
        item.disciplina = work.disciplina;
        item.siglaDisc = work.siglaDisc;
        item.prioridade = work.prioridade;
        item.placed = work.placed;
        if (!work.placed && i < reasons.size())
            item.motivo = reasons[i];
        result.itens.push_back(std::move(item));
    }
    for (std::size_t t = 0; t < snapshot.turmas.size(); ++t) {
        const ClassInfo& turma = snapshot.turmas[t];
        if (turma.semPer != snapshot.semPer || turma.ano != snapshot.ano)
            continue;
        for (const SeriesLoad& load : loadsOf(snapshot, turma)) {
            if (!load.nomeProfessor.empty() || load.qtdAula <= 0)
                continue;
            TimetableItem item = itemOfClass(static_cast<int>(t), load);
            item.motivo = std::string(kNoTeacherReason);
            result.semProfessor.push_back(std::move(item));
        }
    }
    for (const ClassGrid& grid : state.grids()) {
        for (int r = 0; r < grid.rows(); ++r) {
            for (int day = 0; day < kDayCount; ++day) {
                const int cell = grid.cell(r, day);
                if (cell < 0)
                    continue;
                const CellRef at{r, day};
                result.lessons.push_back({cell, r, day, grid.spans[std::size_t(r)], state.isLockedCell(cell, at),
                                          blockOf(state.item(cell), at), std::nullopt});
            }
        }
    }
    for (const RoomInfo& room : snapshot.salas)
        result.rooms.push_back({room.cod, room.nome});
    result.turnos = snapshot.turnos;
    result.summary.classes = static_cast<int>(state.grids().size());
    result.summary.items = static_cast<int>(state.items().size());
    result.summary.itemsPlaced = state.itemsPlaced();
    result.summary.lessons = state.lessonsTotal();
    result.summary.lessonsPlaced = state.lessonsPlaced();
    result.qualidade = evaluateQuality(state);
    result.summary.cost = result.qualidade.totais.custo;
    result.fixadas = lockedLessonsOf(state);
    result.reunioes = meetingRows(state);
    return result;
}

std::vector<MeetingRow> meetingRows(const TimetableState& state) {
    const Snapshot& snapshot = state.source();
    std::vector<MeetingRow> rows;
    if (state.meetings().empty())
        return rows;
    // A participant is named as the class grids name the teacher, so that the teacher's timetable finds the row.
    std::unordered_map<int, std::string> names;
    for (const TeacherInfo& teacher : snapshot.professores)
        names[teacher.cod] = teacher.professor;
    for (const WorkItem& item : state.items())
        if (item.codProf > 0 && !item.nomeProfessor.empty())
            names[item.codProf] = item.nomeProfessor;
    for (const ScheduledMeeting& meeting : state.meetings()) {
        const Meeting& registered = snapshot.reunioes[meeting.meeting];
        for (const MeetingSlot& slot : meeting.horarios)
            for (const int teacher : meeting.teachers)
                rows.push_back(
                    {registered.cod, registered.nome, slot.day, slot.turno, slot.horario, teacher, names[teacher]});
    }
    return rows;
}

void setLessonRooms(Result& result, const std::vector<LessonRoom>& rooms) {
    std::map<std::tuple<int, int, int>, std::size_t> lessonAt;
    for (std::size_t l = 0; l < result.lessons.size(); ++l)
        lessonAt[{result.lessons[l].item, result.lessons[l].row, result.lessons[l].day}] = l;
    for (const LessonRoom& lesson : rooms) {
        const auto found = lessonAt.find({lesson.item, lesson.cell.row, lesson.cell.day});
        if (found != lessonAt.end())
            result.lessons[found->second].room = lesson.room;
    }
}

} // namespace generation
