#pragma once

#include <string>
#include <vector>

#include "generation/Snapshot.hpp"
#include "generation/Text.hpp"

namespace generation::testing {

// Builds small schools in code the way the registry tabs would store them.
class SchoolBuilder {
public:
    explicit SchoolBuilder(int semPer = 1, int ano = 2026) {
        m_snapshot.semPer = semPer;
        m_snapshot.ano = ano;
    }

    Snapshot& get() { return m_snapshot; }

    // Slots as "HH:mm - HH:mm".
    void shift(const std::string& name, const std::vector<int>& days, const std::vector<std::string>& slots) {
        ShiftInfo shift;
        shift.cod = static_cast<int>(m_snapshot.turnos.size()) + 1;
        shift.nome = name;
        for (int day : days)
            shift.dias[day] = true;
        for (const std::string& slot : slots)
            shift.horarios.push_back({slot.substr(0, 5), slot.substr(8, 5)});
        m_snapshot.turnos.push_back(shift);
    }

    int subject(const std::string& name, const std::string& sigla = "") {
        SubjectInfo subject;
        subject.cod = static_cast<int>(m_snapshot.disciplinas.size()) + 1;
        subject.disciplina = name;
        subject.sigla = sigla.empty() ? name.substr(0, 3) : sigla;
        subject.horarios = rows(subject.cod, "N");
        m_snapshot.disciplinas.push_back(subject);
        return subject.cod;
    }

    // Ties the subject to a slot-day: its other marks stay "N".
    void tie(int subject, const std::string& shift, int day, const std::string& slot) {
        mark(m_snapshot.disciplinas[subject - 1].horarios, shift, day, slot, "S");
    }

    void clearSubjectMarks(int subject, const std::string& value) {
        for (AvailabilityRow& row : m_snapshot.disciplinas[subject - 1].horarios)
            row.check.fill(value);
    }

    int teacher(const std::string& name) {
        TeacherInfo teacher;
        teacher.cod = static_cast<int>(m_snapshot.professores.size()) + 1;
        teacher.professor = name;
        teacher.horariosInviaveis = rows(teacher.cod, "N");
        m_snapshot.professores.push_back(teacher);
        return teacher.cod;
    }

    void unavailable(int teacher, const std::string& shift, int day, const std::string& slot) {
        mark(m_snapshot.professores[teacher - 1].horariosInviaveis, shift, day, slot, "S");
    }

    // Every slot-day on which the shift runs is marked.
    int series(const std::string& name, const std::string& shift, const std::string& curso = "ENSINO MEDIO") {
        SeriesInfo series;
        series.cod = static_cast<int>(m_snapshot.series.size()) + 1;
        series.nome = name;
        series.curso = curso;
        series.codCurso = 1;
        series.turno = shift;
        series.horarios = rows(series.cod, "N");
        for (AvailabilityRow& row : series.horarios)
            if (row.turno == shift)
                for (int day = 0; day < kDayCount; ++day)
                    if (!row.horario[day].empty())
                        row.check[day] = "S";
        m_snapshot.series.push_back(series);
        return series.cod;
    }

    void unmarkSeries(int series, int day, const std::string& slot) {
        SeriesInfo& s = m_snapshot.series[series - 1];
        mark(s.horarios, s.turno, day, slot, "N");
    }

    void load(int series, int subject, int lessons, int teacher) {
        SeriesLoad load;
        load.codDisciplina = subject;
        load.disciplina = m_snapshot.disciplinas[subject - 1].disciplina;
        load.siglaDisc = m_snapshot.disciplinas[subject - 1].sigla;
        load.qtdAula = lessons;
        if (teacher > 0) {
            load.codProfessor = teacher;
            load.nomeProfessor = m_snapshot.professores[teacher - 1].professor;
        }
        load.semPer = m_snapshot.semPer;
        load.ano = m_snapshot.ano;
        m_snapshot.series[series - 1].disciplinas.push_back(load);
    }

    int schoolClass(const std::string& name, int series, int semPer = -1, int ano = -1) {
        const SeriesInfo& s = m_snapshot.series[series - 1];
        ClassInfo turma;
        turma.cod = static_cast<int>(m_snapshot.turmas.size()) + 1;
        turma.codCurso = s.codCurso;
        turma.curso = s.curso;
        turma.codSerie = s.cod;
        turma.serie = s.nome;
        turma.nome = name;
        turma.turno = s.turno;
        turma.siglaCurso = "EM";
        turma.semPer = semPer < 0 ? m_snapshot.semPer : semPer;
        turma.ano = ano < 0 ? m_snapshot.ano : ano;
        m_snapshot.turmas.push_back(turma);
        return turma.cod;
    }

    // A room open in every slot of every shift.
    int room(const std::string& name, const std::string& kind, int capacity) {
        RoomInfo room;
        room.cod = static_cast<int>(m_snapshot.salas.size()) + 1;
        room.nome = name;
        room.tipo = kind;
        room.capacidade = capacity;
        room.indisponiveis = rows(room.cod, "N");
        m_snapshot.salas.push_back(room);
        return room.cod;
    }

    void roomUnavailable(int room, const std::string& shift, int day, const std::string& slot) {
        mark(m_snapshot.salas[room - 1].indisponiveis, shift, day, slot, "S");
    }

private:
    // One row per slot of every shift, as new owners get them, with every mark set to value.
    std::vector<AvailabilityRow> rows(int owner, const std::string& value) const {
        std::vector<AvailabilityRow> rows;
        for (const ShiftInfo& shift : m_snapshot.turnos) {
            for (const TimeSlot& slot : shift.horarios) {
                AvailabilityRow row;
                row.cod = owner;
                row.codTurnoHorario = shift.cod;
                row.turno = shift.nome;
                for (int day = 0; day < kDayCount; ++day) {
                    if (shift.dias[day])
                        row.horario[day] = slotText(slot.horaInicial, slot.horaFinal);
                    row.check[day] = value;
                }
                rows.push_back(row);
            }
        }
        return rows;
    }

    static void mark(std::vector<AvailabilityRow>& rows, const std::string& shift, int day, const std::string& slot,
                     const std::string& value) {
        for (AvailabilityRow& row : rows)
            if (row.turno == shift && row.horario[day] == slot)
                row.check[day] = value;
    }

    Snapshot m_snapshot;
};

} // namespace generation::testing
