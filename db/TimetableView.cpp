#include "db/TimetableView.hpp"

#include "generation/Text.hpp"

namespace db {

using generation::kDayCount;
using generation::StoredClass;
using generation::StoredLesson;
using generation::trim;

namespace {

using CellKey = std::tuple<std::string, std::string, std::string, int, std::string>;

CellKey cellKey(const std::string& serie, const std::string& turma, const std::string& turno, int day,
                const std::string& horario) {
    return {trim(serie), trim(turma), trim(turno), day, trim(horario)};
}

StoredClass classOf(const ClassGridRow& row, const ClassCodes& classCodes) {
    StoredClass turma;
    turma.curso = row.curso;
    turma.serie = row.seriePeriodo;
    turma.nome = row.nivelCurso;
    turma.turno = row.turno;
    const auto code = classCodes.find({row.curso, row.nivelCurso, row.seriePeriodo, row.turno});
    if (code != classCodes.end())
        turma.cod = code->second;
    return turma;
}

} // namespace

TimetableView timetableView(const TimetableRows& rows, const ClassCodes& classCodes) {
    TimetableView view;
    std::map<CellKey, const LessonRoomRow*> roomAt;
    for (const LessonRoomRow& room : rows.salas)
        roomAt[cellKey(room.serie, room.turma, room.turno, room.day, room.horario)] = &room;
    std::map<std::tuple<int, int, int, std::string>, bool> lockedAt; // class code, subject, day, slot
    for (const generation::LockedLesson& lock : rows.fixadas)
        for (const generation::LockedLesson::Cell& cell : lock.cells)
            lockedAt[{lock.codTurma, lock.codDisciplina, cell.day, cell.horario}] = true;

    for (const ClassGridRow& row : rows.cabecalho) {
        const bool title = row.horario == generation::kHeaderHorario;
        if (view.semPer == 0 && view.ano == 0) {
            view.semPer = row.semPer;
            view.ano = row.ano;
        }
        if (title || view.classes.empty()) {
            view.classes.push_back(classOf(row, classCodes));
            view.classes.back().titled = title;
            if (title)
                continue;
        }
        StoredClass& turma = view.classes.back();
        const int r = static_cast<int>(turma.horarios.size());
        turma.horarios.push_back(row.horario);
        turma.spans.push_back(generation::intervalOf(row.horario));
        std::array<bool, kDayCount>& naoLetivo = turma.naoLetivo.emplace_back();
        naoLetivo.fill(false);
        for (int day = 0; day < kDayCount; ++day) {
            if (row.dias[day] == generation::kNaoLetivo) {
                naoLetivo[day] = true;
                continue;
            }
            if (row.dias[day].empty() && row.prof[day].empty() && !row.codProf[day] && !row.codDisc[day])
                continue;
            StoredLesson lesson;
            lesson.turma = static_cast<int>(view.classes.size()) - 1;
            lesson.row = r;
            lesson.day = day;
            lesson.span = turma.spans.back();
            lesson.codDisciplina = row.codDisc[day];
            lesson.disciplina = row.dias[day];
            lesson.siglaDisc = row.siglaDisc[day];
            lesson.codProf = row.codProf[day];
            lesson.professor = row.prof[day];
            const auto room = roomAt.find(cellKey(row.seriePeriodo, row.nivelCurso, row.turno, day, row.horario));
            if (room != roomAt.end()) {
                lesson.codSala = room->second->codSala;
                lesson.sala = room->second->sala;
            }
            lesson.locked = row.fixa[day] || (turma.cod != 0 && row.codDisc[day] &&
                                              lockedAt.contains({turma.cod, *row.codDisc[day], day, row.horario}));
            view.lessons.push_back(std::move(lesson));
        }
    }
    view.teacherRows = rows.cabecalhoIndiv;
    view.teacherHours = rows.contabHorasProf;
    view.teachers = teacherList(rows.cabecalho);
    view.meetings = rows.reunioes;
    for (const WorkItemRow& item : rows.gerarHorarios)
        if (!item.placed)
            view.pending.push_back(item);
    for (const WorkItemRow& item : rows.semProfessor)
        view.pending.push_back(item);
    return view;
}

} // namespace db
