#include "db/TimetableRows.hpp"

#include <map>
#include <tuple>

#include "generation/Text.hpp"

namespace db {

using generation::kDayCount;
using generation::Result;
using generation::TimetableClass;
using generation::TimetableItem;

namespace {

ClassGridRow classRow(const Result& result, const TimetableClass& turma, std::string horario) {
    ClassGridRow row;
    row.horario = std::move(horario);
    row.curso = turma.curso;
    row.nivelCurso = turma.nome;
    row.seriePeriodo = turma.serie;
    row.turno = turma.turno;
    row.semPer = result.semPer;
    row.ano = result.ano;
    return row;
}

} // namespace

std::vector<WorkItemRow> workListRows(const Result& result, const std::vector<TimetableItem>& items) {
    std::vector<WorkItemRow> rows;
    rows.reserve(items.size());
    for (const TimetableItem& item : items) {
        const TimetableClass& turma = result.classOf(item);
        WorkItemRow row;
        row.cod = turma.cod;
        row.codCurso = turma.codCurso;
        row.curso = turma.curso;
        row.nivelCurso = turma.nome;
        row.codSerie = turma.codSerie;
        row.serie = turma.serie;
        row.turno = turma.turno;
        row.semPer = result.semPer;
        row.ano = result.ano;
        row.siglaCurso = turma.siglaCurso;
        row.nomeProfessor = item.nomeProfessor;
        row.qtdAula = item.qtdAula;
        row.placed = item.placed;
        row.codProf = item.codProf;
        row.codDisciplina = item.codDisciplina;
        row.prioridade = item.prioridade ? "S" : "";
        row.siglaDisc = item.siglaDisc;
        row.disciplina = item.disciplina;
        row.motivo = item.placed ? std::string() : item.motivo;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ClassGridRow> classGridRows(const Result& result) {
    // The lesson of each cell: by week, row and day.
    std::map<std::tuple<int, int, int>, const generation::TimetableLesson*> lessonAt;
    for (const generation::TimetableLesson& lesson : result.lessons) {
        const std::optional<int>& week = result.classOf(result.itemOf(lesson)).week;
        if (week)
            lessonAt[{*week, lesson.row, lesson.day}] = &lesson;
    }
    std::vector<ClassGridRow> rows;
    for (std::size_t w = 0; w < result.weeks.size(); ++w) {
        const generation::ClassWeek& week = result.weeks[w];
        const TimetableClass& turma = result.classes[std::size_t(week.turma)];
        ClassGridRow header = classRow(result, turma, std::string(generation::kHeaderHorario));
        for (int day = 0; day < kDayCount; ++day)
            header.dias[day] = generation::kDayNames[day];
        header.dias[generation::Domingo] = "Domingo - " + turma.turno + " - " + turma.serie;
        rows.push_back(std::move(header));
        for (int r = 0; r < week.rows(); ++r) {
            ClassGridRow row = classRow(result, turma, week.horarios[std::size_t(r)]);
            for (int day = 0; day < kDayCount; ++day) {
                if (week.naoLetivo[std::size_t(r)][day]) {
                    row.dias[day] = generation::kNaoLetivo;
                    continue;
                }
                const auto found = lessonAt.find({int(w), r, day});
                if (found == lessonAt.end())
                    continue;
                const TimetableItem& item = result.itemOf(*found->second);
                row.dias[day] = item.disciplina;
                row.prof[day] = item.nomeProfessor;
                row.codProf[day] = item.codProf;
                row.codDisc[day] = item.codDisciplina;
                row.fixa[day] = found->second->locked;
                row.siglaDisc[day] = item.siglaDisc;
                row.siglaCurso = turma.siglaCurso;
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<LessonRoomRow> lessonRoomRows(const Result& result) {
    std::vector<LessonRoomRow> rows;
    for (const generation::TimetableLesson& lesson : result.lessons) {
        if (!lesson.room)
            continue;
        const TimetableItem& item = result.itemOf(lesson);
        const TimetableClass& turma = result.classOf(item);
        const generation::TimetableRoom& room = result.rooms[std::size_t(*lesson.room)];
        const generation::ClassWeek& week = result.weeks[std::size_t(turma.week.value_or(0))];
        rows.push_back({turma.cod, lesson.day, week.horarios[std::size_t(lesson.row)], room.cod, room.nome, turma.nome,
                        turma.serie, turma.turno, item.disciplina});
    }
    return rows;
}

void addRoomsToReport(TimetableRows& rows) {
    // The report cell column holds 200 characters; a long room name is cut rather than the row refused.
    constexpr std::size_t kCellWidth = 200;
    for (const LessonRoomRow& lesson : rows.salas) {
        for (std::size_t row = 0; row < rows.cabecalho.size() && row < rows.cabecalhoRel.size(); ++row) {
            const ClassGridRow& cells = rows.cabecalho[row];
            if (cells.horario != lesson.horario || cells.nivelCurso != lesson.turma ||
                cells.seriePeriodo != lesson.serie || cells.turno != lesson.turno)
                continue;
            std::string& printed = rows.cabecalhoRel[row].dias[lesson.day];
            if (!printed.empty())
                printed = (printed + " - " + lesson.sala).substr(0, kCellWidth);
        }
    }
}

TimetableRows timetableRows(const Result& result) {
    TimetableRows rows;
    rows.gerarHorarios = workListRows(result, result.itens);
    rows.semProfessor = workListRows(result, result.semProfessor);
    rows.cabecalho = classGridRows(result);
    rows.contabHorasProf = countTeacherHours(rows.cabecalho, result.semPer, result.ano);
    rows.cabecalhoIndiv = buildTeacherGrids(rows.cabecalho, result.turnos, result.semPer, result.ano, result.reunioes);
    fillTeacherGrids(rows.cabecalho, rows.cabecalhoIndiv);
    fillTeacherMeetings(result.reunioes, rows.cabecalhoIndiv);
    rows.cabecalhoRel = buildClassReportTable(rows.cabecalho, result.semPer, result.ano);
    rows.cabecalhoIndRel = buildTeacherReportTable(rows.cabecalhoIndiv, result.semPer, result.ano);
    rows.salas = lessonRoomRows(result);
    addRoomsToReport(rows);
    rows.fixadas = result.fixadas;
    rows.reunioes = result.reunioes;
    return rows;
}

} // namespace db
