// Planning meetings: a meeting of candidates gets the cheapest ones, a fixed meeting keeps its participants'
// lessons out of its slots (over the time line), contradictions are refused before a generation with their
// messages, the meeting shows in its participants' timetables, and a hand edit into it is refused with the reason.
// The checker sees every timetable on its own; every case runs in the three modes.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "db/TimetableRows.hpp"
#include "generation/Generator.hpp"
#include "generation/RuleConflicts.hpp"
#include "generation/TimetableEditor.hpp"

#include "SchoolBuilder.hpp"
#include "support/TimetableChecker.hpp"

namespace generation::testing {
using db::ClassGridRow;
using db::PrintRow;
using db::TeacherGridRow;
using db::timetableRows;

namespace {

const std::vector<std::string> kMorning = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40"};
// The afternoon starts while the morning's last slot still runs: 10:30 overlaps 09:50 - 10:40.
const std::vector<std::string> kAfternoon = {"10:30 - 11:20", "13:00 - 13:50", "13:50 - 14:40"};
const std::vector<int> kWeek = {Segunda, Terca, Quarta, Quinta, Sexta};
const Mode kModes[] = {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida};

// Morning classes only: A (course ENSINO MEDIO) taught by P and Q, B (course TECNICO) by Q and R; the afternoon
// shift has slots and no class.
struct School {
    SchoolBuilder builder;
    int p = 0, q = 0, r = 0;
    int a = 0, b = 0;
    int mat = 0, por = 0;
    School() {
        builder.shift("MATUTINO", kWeek, kMorning);
        builder.shift("VESPERTINO", kWeek, kAfternoon);
        p = builder.teacher("P");
        q = builder.teacher("Q");
        r = builder.teacher("R");
        mat = builder.subject("MATEMATICA", "MAT");
        por = builder.subject("PORTUGUES", "POR");
        const int medio = builder.series("1 ANO", "MATUTINO", "ENSINO MEDIO");
        const int tecnico = builder.series("1 TEC", "MATUTINO", "TECNICO");
        builder.load(medio, mat, 4, p);
        builder.load(medio, por, 4, q);
        builder.load(tecnico, mat, 4, q);
        builder.load(tecnico, por, 4, r);
        builder.get().series[tecnico - 1].codCurso = 2;
        a = builder.schoolClass("A", medio);
        b = builder.schoolClass("B", tecnico);
    }
    // The meeting's grid: the slots of every shift, with these marked.
    Meeting meeting(const std::vector<MeetingSlot>& marked, int needed,
                    MeetingParticipants who = MeetingParticipants::Todos, std::vector<int> chosen = {}) {
        Meeting m;
        m.cod = 1;
        m.nome = "ATPC";
        m.participantes = who;
        m.escolhidos = std::move(chosen);
        m.necessarios = needed;
        for (const ShiftInfo& shift : builder.get().turnos)
            for (const TimeSlot& slot : shift.horarios) {
                AvailabilityRow row;
                row.cod = 1;
                row.turno = shift.nome;
                for (int day : kWeek) {
                    row.horario[day] = slot.horaInicial + " - " + slot.horaFinal;
                    row.check[day] = "N";
                    for (const MeetingSlot& one : marked)
                        if (one.day == day && one.turno == shift.nome && one.horario == row.horario[day])
                            row.check[day] = "S";
                }
                m.horarios.push_back(row);
            }
        return m;
    }
    void lock(int turma, int subject, int teacher, int day, const std::string& slot) {
        builder.get().fixadas.push_back({turma, subject, teacher, {{day, slot}}});
    }
};

Result run(const Snapshot& snapshot, Mode mode) {
    GenerationOptions options;
    options.mode = mode;
    options.searchSeconds = 1;
    options.searchClockLimit = false;
    return Generator(snapshot, options).run();
}

void expectSound(const Snapshot& snapshot, Mode mode, const Result& result) {
    for (const std::string& problem : TimetableChecker(snapshot, mode).check(result))
        ADD_FAILURE() << problem;
}

// The distinct slots the result gives the meeting.
std::vector<MeetingSlot> slotsGiven(const Result& result) {
    std::vector<MeetingSlot> slots;
    for (const MeetingRow& row : result.reunioes) {
        const MeetingSlot slot{row.day, row.turno, row.horario};
        if (std::find(slots.begin(), slots.end(), slot) == slots.end())
            slots.push_back(slot);
    }
    return slots;
}

std::string text(const std::vector<MeetingSlot>& slots) {
    std::string all;
    for (const MeetingSlot& slot : slots)
        all += meetingSlotText(slot) + "; ";
    return all;
}

const MeetingSlot kMon7{Segunda, "MATUTINO", kMorning[0]};
const MeetingSlot kTue7{Terca, "MATUTINO", kMorning[0]};
const MeetingSlot kWed7{Quarta, "MATUTINO", kMorning[0]};
const MeetingSlot kTue13{Terca, "VESPERTINO", kAfternoon[1]};

struct ChoiceCase {
    const char* name;
    std::vector<MeetingSlot> candidates;
    int needed;
    void (*prepare)(School&);
    std::vector<MeetingSlot> chosen;
};

void nothing(School&) {}
// P would rather not be busy on Monday's first slot.
void mondayUndesirable(School& s) {
    TeacherInfo& teacher = s.builder.get().professores[s.p - 1];
    teacher.horariosIndesejaveis = s.meeting({kMon7}, 0).horarios;
}
// P's mathematics lesson of A is locked on Monday's first slot.
void mondayLocked(School& s) {
    s.lock(s.a, s.mat, s.p, Segunda, kMorning[0]);
}

const ChoiceCase kChoices[] = {
    // Every teacher's classes have school on Tuesday morning, none in the afternoon.
    {"where no class has school", {kTue7, kTue13}, 1, nothing, {kTue13}},
    {"off a participant's undesirable slot", {kMon7, kWed7}, 1, mondayUndesirable, {kWed7}},
    {"the earlier of two alike", {kWed7, kMon7}, 1, nothing, {kMon7}},
    {"not where a participant has a locked lesson", {kMon7, kTue7}, 1, mondayLocked, {kTue7}},
    {"the two cheapest of three", {kTue7, kTue13, kWed7}, 2, nothing, {kTue7, kTue13}},
};

TEST(MeetingTest, CandidatesCostingLeastAreChosen) {
    for (const ChoiceCase& c : kChoices) {
        for (const Mode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            School s;
            c.prepare(s);
            s.builder.get().reunioes.push_back(s.meeting(c.candidates, c.needed));
            const Snapshot& snapshot = s.builder.get();
            EXPECT_TRUE(ruleConflicts(snapshot, mode).empty());
            const Result result = run(snapshot, mode);
            EXPECT_EQ(text(slotsGiven(result)), text(c.chosen));
            EXPECT_EQ(result.summary.lessonsPlaced, result.summary.lessons);
            expectSound(snapshot, mode, result);
            // The same school gives the same slots again.
            EXPECT_EQ(text(slotsGiven(run(snapshot, mode))), text(c.chosen));
        }
    }
}

struct FixedCase {
    const char* name;
    MeetingParticipants who;
    bool chooseQ;                      // the chosen teachers: Q
    bool pBlocked, qBlocked, rBlocked; // who takes part
};

const FixedCase kFixed[] = {
    {"every teacher", MeetingParticipants::Todos, false, true, true, true},
    {"the teachers of A's course", MeetingParticipants::Curso, false, true, true, false},
    {"a chosen teacher", MeetingParticipants::Escolhidos, true, false, true, false},
};

// A fixed meeting on Monday morning and at 10:30 in the afternoon, which overlaps the morning's last slot.
TEST(MeetingTest, FixedMeetingKeepsItsParticipantsLessonsOut) {
    for (const FixedCase& c : kFixed) {
        for (const Mode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            School s;
            const MeetingSlot overlapping{Terca, "VESPERTINO", kAfternoon[0]};
            Meeting meeting = s.meeting({kMon7, {Segunda, "MATUTINO", kMorning[1]}, overlapping}, 0, c.who,
                                        c.chooseQ ? std::vector<int>{s.q} : std::vector<int>{});
            meeting.codCurso = s.builder.get().turmas[s.a - 1].codCurso;
            s.builder.get().reunioes.push_back(meeting);
            const Snapshot& snapshot = s.builder.get();
            const Result result = run(snapshot, mode);
            EXPECT_EQ(result.summary.lessonsPlaced, result.summary.lessons);
            expectSound(snapshot, mode, result);
            EXPECT_EQ(slotsGiven(result).size(), 3u);
            std::set<std::string> inMeeting;
            for (const MeetingRow& row : result.reunioes)
                inMeeting.insert(row.professor);
            EXPECT_EQ(inMeeting.count("P") == 1, c.pBlocked);
            EXPECT_EQ(inMeeting.count("Q") == 1, c.qBlocked);
            EXPECT_EQ(inMeeting.count("R") == 1, c.rBlocked);
            // Q teaches in both classes; with Q in the meeting no lesson of Q is on Monday's first two slots nor
            // at 09:50 on Tuesday.
            for (const ClassGridRow& row : timetableRows(result).cabecalho) {
                const bool mondayMeeting = row.horario == kMorning[0] || row.horario == kMorning[1];
                if (c.qBlocked && mondayMeeting)
                    EXPECT_NE(row.prof[Segunda], "Q") << row.horario;
                if (c.qBlocked && row.horario == kMorning[3])
                    EXPECT_NE(row.prof[Terca], "Q");
            }
        }
    }
}

struct ConflictCase {
    const char* name;
    std::vector<MeetingSlot> slots;
    int needed;
    void (*prepare)(School&);
    std::vector<std::string> lines;
};

// P cannot teach on Monday's first slot: allowed, the meeting holds there.
void mondayUnavailable(School& s) {
    s.builder.unavailable(s.p, "MATUTINO", Segunda, kMorning[0]);
}

const ConflictCase kConflicts[] = {
    {"a fixed slot where a participant has a locked lesson",
     {kMon7},
     0,
     mondayLocked,
     {"Reunião ATPC: o professor P tem aula fixada na turma A em Segunda 07:00 - 07:50 (MATUTINO), horário da "
      "reunião."}},
    {"fewer free candidates than needed",
     {kMon7, kTue13},
     2,
     mondayLocked,
     {"Reunião ATPC: precisa de 2 horários, mas só 1 dos 2 horários candidatos está livre (Segunda 07:00 - 07:50 "
      "(MATUTINO): aula fixada de P (turma A))."}},
    {"no slot marked", {}, 0, nothing, {"Reunião ATPC: nenhum horário marcado."}},
    {"a participant unavailable in a fixed slot", {kMon7}, 0, mondayUnavailable, {}},
};

TEST(MeetingTest, ContradictionsAreRefusedBeforeGeneration) {
    for (const ConflictCase& c : kConflicts) {
        SCOPED_TRACE(c.name);
        School s;
        c.prepare(s);
        s.builder.get().reunioes.push_back(s.meeting(c.slots, c.needed));
        for (const Mode mode : kModes)
            EXPECT_EQ(ruleConflicts(s.builder.get(), mode), c.lines);
    }
}

// The meeting in the afternoon, a shift P does not teach in: P's timetable gets that shift with the meeting, on
// screen and on the printed sheet.
TEST(MeetingTest, MeetingShowsInItsParticipantsTimetables) {
    School s;
    s.builder.get().reunioes.push_back(s.meeting({kTue13}, 0, MeetingParticipants::Escolhidos, {s.p}));
    const Result result = run(s.builder.get(), Mode::Geminada);
    bool shown = false;
    for (const TeacherGridRow& row : timetableRows(result).cabecalhoIndiv)
        if (row.professor == "P" && row.turno == "VESPERTINO" && row.horario == kAfternoon[1]) {
            EXPECT_EQ(row.dias[Terca], "ATPC");
            EXPECT_EQ(row.periodo[Terca], "REUNIÃO");
            shown = true;
        }
    EXPECT_TRUE(shown);
    bool printed = false;
    for (const PrintRow& row : timetableRows(result).cabecalhoIndRel)
        printed = printed || row.dias[Terca] == "ATPC - REUNIÃO";
    EXPECT_TRUE(printed);
    for (const TeacherGridRow& row : timetableRows(result).cabecalhoIndiv)
        EXPECT_NE(row.professor == "Q" && row.turno == "VESPERTINO", true) << "Q has no meeting";
}

// A lesson of P moved by hand into the meeting is refused with the meeting named; Q's lesson may go there.
TEST(MeetingTest, HandEditIntoTheMeetingIsRefused) {
    School s;
    s.builder.get().reunioes.push_back(s.meeting({kWed7}, 0, MeetingParticipants::Escolhidos, {s.p}));
    Snapshot snapshot = s.builder.get();
    const Result result = run(snapshot, Mode::Distribuida);
    std::vector<StoredCell> cells;
    for (const ClassGridRow& row : timetableRows(result).cabecalho)
        for (int day = 0; day < kDayCount; ++day)
            if (row.codDisc[day])
                cells.push_back({row.nivelCurso == "A" ? s.a : s.b, day, row.horario, *row.codDisc[day],
                                 row.codProf[day].value_or(0)});
    // As the stored timetable gave it.
    snapshot.reunioes[0].dados = std::vector<MeetingSlot>{kWed7};
    TimetableEditor editor(snapshot, Mode::Distribuida, cells, {});
    const int grid = editor.gridOfClass(s.a);
    for (const int teacherSubject : {s.mat, s.por}) {
        const int item = editor.itemOfSubject(grid, teacherSubject);
        std::optional<HeldLesson> held;
        for (int row = 0; row < 4 && !held; ++row)
            for (int day : kWeek)
                if (!held)
                    if (auto lesson = editor.lessonAt(grid, {row, day}); lesson && lesson->item == item)
                        held = lesson;
        ASSERT_TRUE(held);
        const CellVerdict verdict = editor.moveVerdict(*held, {0, Quarta});
        if (teacherSubject == s.mat)
            EXPECT_EQ(verdict.motivo, "professor na reunião ATPC neste horário");
        else
            EXPECT_NE(verdict.kind, Verdict::Refused) << verdict.motivo;
    }
}

} // namespace

} // namespace generation::testing
