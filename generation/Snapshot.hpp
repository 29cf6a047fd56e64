#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generation/Weekday.hpp"

namespace generation {

// One row of SERIE_MODULO_HORARIOS, DISCIPLINAS_HORARIO or PROFESSOR_HOR_INV: one owner and one slot of a shift.
struct AvailabilityRow {
    int cod = 0;             // owner: series, subject or teacher
    int codTurnoHorario = 0; // TURNO.COD of the slot's shift
    std::string turno;       // shift name
    DayTexts horario; // slot text "HH:mm - HH:mm" per day (DOMINGO ... SABADO), empty where the shift does not run
    DayTexts check;   // CHECK_DOM ... CHECK_SAB: "S", "N" or empty
};

// One TURNO_HORARIO row.
struct TimeSlot {
    std::string horaInicial; // "HH:mm"
    std::string horaFinal;   // "HH:mm"
};

struct ShiftInfo { // TURNO with its TURNO_HORARIO rows
    int cod = 0;
    std::string nome;
    std::array<bool, kDayCount> dias{}; // DOMINGO ... SABADO flags equal to "S"
    std::vector<TimeSlot> horarios;
};

struct CourseInfo { // CURSOS
    int cod = 0;
    std::string curso;
    std::string sigla;
};

struct SubjectInfo { // DISCIPLINAS with its DISCIPLINAS_HORARIO rows
    int cod = 0;
    std::string sigla;
    std::string disciplina;
    std::vector<AvailabilityRow> horarios;
    std::string tipoSala; // the kind of room its lessons need; empty: none
};

struct TeacherInfo { // PROFESSOR with its PROFESSOR_HOR_INV rows
    int cod = 0;
    std::string professor;
    int matAula = 0;
    int vespAula = 0;
    int notAula = 0;
    bool matutino = false;
    bool vespertino = false;
    bool noturno = false;
    bool desativado = false;
    std::vector<AvailabilityRow> horariosInviaveis;
    // The teacher's wishes for the week: the days with lessons (unset = no limit) and the PROFESSOR_HOR_IND rows,
    // slots to avoid when possible ("S" marks an undesirable slot-day). Neither is a hard rule.
    std::optional<int> diasMin;
    std::optional<int> diasMax;
    std::vector<AvailabilityRow> horariosIndesejaveis;
};

struct SeriesLoad { // SERIE_MODULO_DISCIPLINA, with the teacher of one class (TURMA_PROFESSOR) when read for it
    std::string disciplina;
    int codDisciplina = 0;
    int qtdAula = 0;
    std::string nomeProfessor; // empty until a teacher is allocated
    int codProfessor = 0;
    int codTurma = 0;
    int semPer = 0;
    int ano = 0;
    std::string siglaDisc;
    int aulasDuplas = 0;  // double lessons wanted for this load (where the mode allows doubles)
    std::string tipoSala; // the kind of room the load needs instead of the subject's; empty: the subject's
    int codSala = 0;      // the one room the load needs; 0: none
};

struct SeriesInfo { // SERIE_MODULO with its SERIE_MODULO_HORARIOS and SERIE_MODULO_DISCIPLINA rows
    int cod = 0;
    std::string nome;
    std::string curso;
    int codCurso = 0;
    std::string turno;
    std::vector<AvailabilityRow> horarios;
    std::vector<SeriesLoad> disciplinas;
};

struct Snapshot;

struct ClassInfo { // TURMA
    int cod = 0;
    int codCurso = 0;
    std::string curso;
    int codSerie = 0;
    std::string serie;
    std::string nome;
    std::string turno;
    std::string siglaCurso;
    int semPer = 0;
    int ano = 0;
    // The loads of the class's series, in the series' order, each with this class's teacher (the classes of one
    // series share its loads, each with its own teachers). Unset: the series' loads as they are.
    std::optional<std::vector<SeriesLoad>> disciplinas;
    int codSala = 0; // the class's own room, for every lesson that needs no other; 0: none
};

// A room (SALA) with its SALA_HORARIO rows: the slots it cannot be used in are marked "S".
struct RoomInfo {
    int cod = 0;
    std::string nome;
    std::string tipo;
    int capacidade = 1; // classes it holds at once
    std::vector<AvailabilityRow> indisponiveis;
};

// The loads a class is taught: its own when it has them, else those of its series (none for a series not in the
// snapshot).
const std::vector<SeriesLoad>& loadsOf(const Snapshot& snapshot, const ClassInfo& turma);

// The weights of the timetable's cost (the quality criteria); the defaults are the XHSTT archive's.
struct CostWeights {
    int janelas = 3;      // each idle slot of a teacher between two lessons of a day in a shift
    int dias = 9;         // each day above the teacher's maximum or below the minimum
    int duplas = 1;       // each missing double lesson
    int indesejaveis = 1; // each lesson in an undesirable slot
    // Two lessons with the break between them (08:40 and 09:50) count as a double lesson: the school's choice.
    bool duplaAtravessaIntervalo = false;
    // The school's rules where they are wishes (SchoolRules): each lesson beyond a day's or a row's maximum, each
    // lesson short of a day's minimum, each hour short of the rest between two days, each lesson of a subject in a
    // slot it is kept off.
    int aulasPorDia = 3;
    int aulasSeguidas = 3;
    int diaCurto = 3;
    int descanso = 9;
    int lugarDisciplina = 1;
};

// The school's rules on a teacher's day and a subject's place in the day (REGRA, PROFESSOR_REGRA,
// DISCIPLINA_LUGAR). A rule not registered counts nothing; a requirement is never broken (what cannot be placed
// without breaking it stays pending), a wish costs its criterion's weight (cost/Terms.hpp) for each count.
enum class RuleKind : std::uint8_t { AulasPorDia, AulasSeguidas, AulasMinimas, Descanso, LugarDisciplina };
inline constexpr int kRuleKinds = 5;
inline constexpr std::array<RuleKind, kRuleKinds> kRuleOrder = {RuleKind::AulasPorDia, RuleKind::AulasSeguidas,
                                                                RuleKind::AulasMinimas, RuleKind::Descanso,
                                                                RuleKind::LugarDisciplina};

struct SchoolRule {
    bool ativa = false;     // registered
    bool exigencia = false; // a requirement; else a wish
    int valor = 0;          // the school's value: lessons, or hours for the rest (none for a subject's place)
    friend bool operator==(const SchoolRule&, const SchoolRule&) = default;
};

// A slot of the day a subject is kept off: the shift and the slot's position in it (1 = its first).
struct AvoidedSlot {
    int codDisciplina = 0;
    std::string turno;
    int posicao = 0;
    friend bool operator==(const AvoidedSlot&, const AvoidedSlot&) = default;
};

struct SchoolRules {
    std::array<SchoolRule, kRuleKinds> regras{};
    // A teacher's own value of a rule on the day, over the school's: (teacher code, rule) -> value.
    std::map<std::pair<int, RuleKind>, int> porProfessor;
    std::vector<AvoidedSlot> lugares;

    const SchoolRule& rule(RuleKind kind) const { return regras[static_cast<std::size_t>(kind)]; }
    SchoolRule& rule(RuleKind kind) { return regras[static_cast<std::size_t>(kind)]; }
    // The value of a registered rule for the teacher (own or the school's); nothing when not registered.
    std::optional<int> valueFor(RuleKind kind, int codProfessor) const {
        if (!rule(kind).ativa)
            return std::nullopt;
        const auto own = porProfessor.find({codProfessor, kind});
        return own != porProfessor.end() ? own->second : rule(kind).valor;
    }
    bool any() const {
        for (const SchoolRule& r : regras)
            if (r.ativa)
                return true;
        return false;
    }
    friend bool operator==(const SchoolRules&, const SchoolRules&) = default;
};

// A lesson the user locked on the timetable of the period and year: the class and subject (with the teacher it had)
// and its cells as day and slot text. A run places it first, exactly there, and moves it never.
struct LockedLesson {
    int codTurma = 0;
    int codDisciplina = 0;
    int codProf = 0;
    struct Cell {
        int day = 0; // Weekday
        std::string horario;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    std::vector<Cell> cells;
    friend bool operator==(const LockedLesson&, const LockedLesson&) = default;
};

// Who takes part in a planning meeting: every active teacher, the teachers of one course's classes, or chosen ones.
enum class MeetingParticipants : std::uint8_t { Todos, Curso, Escolhidos };

// One slot of a meeting: the day (Weekday), the shift and the slot text.
struct MeetingSlot {
    int day = 0;
    std::string turno;
    std::string horario;
    friend bool operator==(const MeetingSlot&, const MeetingSlot&) = default;
};

// A planning meeting (REUNIAO): its participants and the slots of its grid (REUNIAO_HORARIO, marked "S"). With
// necessarios = 0 every marked slot is the meeting's; with N > 0 the marked slots are candidates and a generation
// gives it the N that cost least. Its participants have no lessons in the meeting's slots, over the time line.
struct Meeting {
    int cod = 0;
    std::string nome;
    MeetingParticipants participantes = MeetingParticipants::Todos;
    int codCurso = 0;            // MeetingParticipants::Curso
    std::vector<int> escolhidos; // MeetingParticipants::Escolhidos: teacher codes
    std::vector<AvailabilityRow> horarios;
    int necessarios = 0;
    // The slots the stored timetable gave the meeting (REUNIAO_GRADE): set when a stored timetable is edited, so
    // that a change by hand keeps the meeting where the generation put it.
    std::optional<std::vector<MeetingSlot>> dados;
};

// The registries as a run sees them, for one period and year. Classes of other periods and years may be present;
// the run ignores them.
struct Snapshot {
    int semPer = 0;
    int ano = 0;
    std::vector<ShiftInfo> turnos;
    std::vector<CourseInfo> cursos;
    std::vector<SubjectInfo> disciplinas;
    std::vector<TeacherInfo> professores;
    std::vector<SeriesInfo> series;
    std::vector<ClassInfo> turmas;
    std::vector<RoomInfo> salas; // none: lessons need no room
    CostWeights pesos;
    SchoolRules regras;
    std::vector<LockedLesson> fixadas; // locked lessons of the period and year
    std::vector<Meeting> reunioes;     // planning meetings; none: the timetable has none
};

} // namespace generation
