#include "generation/TimetableRows.hpp"

#include "generation/Text.hpp"

namespace generation {

namespace {

ClassGridRow classRow(const Snapshot& snapshot, const ClassInfo& turma, std::string horario) {
    ClassGridRow row;
    row.horario = std::move(horario);
    row.curso = turma.curso;
    row.nivelCurso = turma.nome;
    row.seriePeriodo = turma.serie;
    row.turno = turma.turno;
    row.semPer = snapshot.semPer;
    row.ano = snapshot.ano;
    return row;
}

// A work list row of the class, for the snapshot's period and year; the subject's fields are the caller's.
WorkItemRow classWorkRow(const Snapshot& snapshot, const ClassInfo& turma) {
    WorkItemRow row;
    row.cod = turma.cod;
    row.codCurso = turma.codCurso;
    row.curso = turma.curso;
    row.nivelCurso = turma.nome;
    row.codSerie = turma.codSerie;
    row.serie = turma.serie;
    row.turno = turma.turno;
    row.semPer = snapshot.semPer;
    row.ano = snapshot.ano;
    row.siglaCurso = turma.siglaCurso;
    return row;
}

} // namespace

std::vector<WorkItemRow> buildWorkListRows(const TimetableState& state, const std::vector<std::string>& reasons) {
    const Snapshot& snapshot = state.source();
    std::vector<WorkItemRow> rows;
    rows.reserve(state.items().size());
    for (std::size_t i = 0; i < state.items().size(); ++i) {
        const WorkItem& item = state.item(static_cast<int>(i));
        const ClassInfo& turma = snapshot.turmas[state.grid(item.grid).turma];
        WorkItemRow row = classWorkRow(snapshot, turma);
        row.nomeProfessor = item.nomeProfessor;
        row.qtdAula = item.qtdAula;
        row.placed = item.placed;
        row.codProf = item.codProf;
        row.codDisciplina = item.codDisciplina;
        row.prioridade = item.prioridade ? "S" : "";
        row.siglaDisc = item.siglaDisc;
        row.disciplina = item.disciplina;
        if (!item.placed && i < reasons.size())
            row.motivo = reasons[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<WorkItemRow> buildNoTeacherRows(const Snapshot& snapshot) {
    std::vector<WorkItemRow> rows;
    for (const ClassInfo& turma : snapshot.turmas) {
        if (turma.semPer != snapshot.semPer || turma.ano != snapshot.ano)
            continue;
        for (const SeriesLoad& load : loadsOf(snapshot, turma)) {
            if (!load.nomeProfessor.empty() || load.qtdAula <= 0)
                continue;
            WorkItemRow row = classWorkRow(snapshot, turma);
            row.qtdAula = load.qtdAula;
            row.codDisciplina = load.codDisciplina;
            row.siglaDisc = load.siglaDisc;
            row.disciplina = load.disciplina;
            row.motivo = std::string(kNoTeacherReason);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<ClassGridRow> buildClassGridRows(const TimetableState& state) {
    const Snapshot& snapshot = state.source();
    std::vector<ClassGridRow> rows;
    for (const ClassGrid& grid : state.grids()) {
        const ClassInfo& turma = snapshot.turmas[grid.turma];
        ClassGridRow header = classRow(snapshot, turma, std::string(kHeaderHorario));
        for (int day = 0; day < kDayCount; ++day)
            header.dias[day] = kDayNames[day];
        header.dias[Domingo] = "Domingo - " + turma.turno + " - " + turma.serie;
        rows.push_back(std::move(header));
        for (int r = 0; r < grid.rows(); ++r) {
            ClassGridRow row = classRow(snapshot, turma, grid.horarios[r]);
            for (int day = 0; day < kDayCount; ++day) {
                const int cell = grid.cell(r, day);
                if (cell == kNonSchoolCell) {
                    row.dias[day] = kNaoLetivo;
                } else if (cell >= 0) {
                    const WorkItem& item = state.item(cell);
                    row.dias[day] = item.disciplina;
                    row.prof[day] = item.nomeProfessor;
                    row.codProf[day] = item.codProf;
                    row.codDisc[day] = item.codDisciplina;
                    row.fixa[day] = state.isLockedCell(cell, {r, day});
                    row.siglaDisc[day] = item.siglaDisc;
                    row.siglaCurso = turma.siglaCurso;
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace generation
