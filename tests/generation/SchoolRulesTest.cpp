// The school's rules on a teacher's day and a subject's place: each as a requirement keeps the timetable within it
// (the checker counts it on its own) and leaves what cannot fit pending with the rule as the reason; as a wish it
// only costs. Every case runs in the three modes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "db/TimetableRows.hpp"
#include "generation/Generator.hpp"
#include "generation/RuleConflicts.hpp"

#include "SchoolBuilder.hpp"
#include "support/TimetableChecker.hpp"

namespace generation::testing {
using db::LessonRoomRow;
using db::timetableRows;
using db::WorkItemRow;

namespace {

const std::vector<std::string> kMorning = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40",
                                           "10:40 - 11:30"};
const std::vector<std::string> kNight = {"19:00 - 19:50", "19:50 - 20:40", "20:40 - 21:30", "21:30 - 22:20"};
const std::vector<int> kWeek = {1, 2, 3, 4, 5};

// One teacher, P, with `morning` loads of `lessons` lessons in the morning class and `night` in the night class.
struct School {
    SchoolBuilder builder;
    int teacher = 0;
    std::vector<int> subjects;
};

School school(int morning, int night, int lessons) {
    School s;
    s.builder.shift("MATUTINO", kWeek, kMorning);
    s.builder.shift("NOTURNO", kWeek, kNight);
    s.teacher = s.builder.teacher("P");
    const int dia = s.builder.series("1 ANO", "MATUTINO");
    const int noite = s.builder.series("1 ANO N", "NOTURNO");
    for (int k = 0; k < morning + night; ++k) {
        const int subject = s.builder.subject("DISCIPLINA " + std::to_string(k), "D" + std::to_string(k));
        s.subjects.push_back(subject);
        s.builder.load(k < morning ? dia : noite, subject, lessons, s.teacher);
    }
    if (morning > 0)
        s.builder.schoolClass("A", dia);
    if (night > 0)
        s.builder.schoolClass("N", noite);
    return s;
}

Result run(const Snapshot& snapshot, Mode mode) {
    GenerationOptions options;
    options.mode = mode;
    options.searchSeconds = 1;
    options.searchClockLimit = false;
    return Generator(snapshot, options).run();
}

int pendingLessons(const Result& result) {
    return result.summary.lessons - result.summary.lessonsPlaced;
}

std::string reasons(const Result& result) {
    std::string all;
    for (const WorkItemRow& row : timetableRows(result).gerarHorarios)
        if (!row.motivo.empty())
            all += row.motivo + "; ";
    return all;
}

const Mode kModes[] = {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida};

struct Case {
    const char* name;
    RuleKind rule;
    int value;
    int morning, night, lessons; // the teacher's loads
    int avoidedPosition;         // for the subject's place: the first subject kept off this morning slot
    void (*wishes)(School&);     // the teacher's own wishes, which pull the timetable against the rule
    bool wishMet;                // as a wish the rule is met at the least cost
};

void none(School&) {}

// The teacher wishes for two days with lessons: three single lessons then go 2 + 1.
void twoDays(School& s) {
    s.builder.get().professores[0].diasMin = 2;
}

// The teacher would rather not teach in the first three morning slots: a double goes to the last two.
void lateMornings(School& s) {
    TeacherInfo& teacher = s.builder.get().professores[0];
    teacher.horariosIndesejaveis = teacher.horariosInviaveis;
    for (AvailabilityRow& row : teacher.horariosIndesejaveis)
        for (int day = 0; day < kDayCount; ++day)
            if (row.turno == "MATUTINO" && !row.horario[day].empty() && row.horario[day] < kMorning[3])
                row.check[day] = "S";
}

// Requirements that the school's loads can meet: every lesson placed, the checker finds no broken rule.
const Case kMet[] = {
    {"two a day", RuleKind::AulasPorDia, 2, 5, 0, 2, 0, none, true},
    {"two in a row", RuleKind::AulasSeguidas, 2, 4, 0, 2, 0, none, true},
    {"at least two on a day", RuleKind::AulasMinimas, 2, 3, 0, 1, 0, twoDays, false},
    // The wish for two days parts five lessons 3 + 2 or 4 + 1: the least of three keeps them on one day.
    {"at least three on a day", RuleKind::AulasMinimas, 3, 5, 0, 1, 0, twoDays, false},
    {"eleven hours' rest", RuleKind::Descanso, 11, 3, 3, 2, 0, none, true},
    {"off the slot after the break", RuleKind::LugarDisciplina, 0, 1, 0, 2, 4, lateMornings, false},
};

Snapshot withRule(School& s, const Case& c, bool required) {
    c.wishes(s);
    Snapshot snapshot = s.builder.get();
    snapshot.regras.rule(c.rule) = {true, required, c.value};
    if (c.rule == RuleKind::LugarDisciplina)
        snapshot.regras.lugares.push_back({s.subjects.front(), "MATUTINO", c.avoidedPosition});
    return snapshot;
}

} // namespace

TEST(SchoolRules, requirementsThatCanBeMet_holdInEveryMode) {
    for (const Case& c : kMet) {
        for (const Mode mode : kModes) {
            School s = school(c.morning, c.night, c.lessons);
            const Snapshot snapshot = withRule(s, c, true);
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            EXPECT_TRUE(ruleConflicts(snapshot, mode).empty());
            const Result result = run(snapshot, mode);
            EXPECT_EQ(TimetableChecker(snapshot, mode).check(result), std::vector<std::string>{});
            EXPECT_EQ(pendingLessons(result), 0) << reasons(result);
        }
    }
}

// Each case is one its rule decides: generated without the rule, the same school breaks it in some mode.
TEST(SchoolRules, eachCase_isOneItsRuleDecides) {
    for (const Case& c : kMet) {
        int broken = 0;
        for (const Mode mode : kModes) {
            School s = school(c.morning, c.night, c.lessons);
            const Snapshot with = withRule(s, c, true);
            Snapshot without = with;
            without.regras = {};
            broken += TimetableChecker(with, mode).check(run(without, mode)).empty() ? 0 : 1;
        }
        EXPECT_GT(broken, 0) << c.name;
    }
}

// As a wish a rule only costs: the quality report counts it and weighs it into the cost, and a wish that the
// school can meet at no other cost is met.
TEST(SchoolRules, aWishCostsWhatItCounts_andOneThatCanBeMetIsMet) {
    for (const Case& c : kMet) {
        School s = school(c.morning, c.night, c.lessons);
        for (const Mode mode : kModes) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            const Snapshot wish = withRule(s, c, false);
            const Result result = run(wish, mode);
            EXPECT_EQ(pendingLessons(result), 0) << reasons(result);
            const QualityTotals& t = result.qualidade.totais;
            const CostWeights& w = wish.pesos;
            EXPECT_EQ(t.custo, w.janelas * t.janelas + w.dias * t.diasFora + w.duplas * t.duplasFaltando +
                                   w.indesejaveis * t.indesejaveis + w.aulasPorDia * t.alemDoDia +
                                   w.aulasSeguidas * t.alemDaSequencia + w.diaCurto * t.diaCurto +
                                   w.descanso * t.descansoCurto + w.lugarDisciplina * t.foraDoLugar);
            const int counted = t.alemDoDia + t.alemDaSequencia + t.diaCurto + t.descansoCurto + t.foraDoLugar;
            if (c.wishMet)
                EXPECT_EQ(counted, 0);
        }
    }
}

// More than the rules let in: the lessons beyond stay pending with the rule as the reason, or, where the loads
// alone show it, the generation is refused before it starts with the teacher named.
TEST(SchoolRules, whatARequirementKeepsOut_staysPendingWithTheRule) {
    {
        School s = school(6, 0, 2); // 12 lessons, at most 2 a day on 5 days
        Snapshot snapshot = s.builder.get();
        snapshot.regras.rule(RuleKind::AulasPorDia) = {true, true, 2};
        const std::vector<std::string> conflicts = ruleConflicts(snapshot, Mode::Geminada);
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_EQ(conflicts.front(),
                  "Professor P: 12 aulas na semana não cabem em 5 dias letivos de no máximo 2 aulas.");
        // As a wish it places them all and costs the two beyond.
        snapshot.regras.rule(RuleKind::AulasPorDia).exigencia = false;
        EXPECT_TRUE(ruleConflicts(snapshot, Mode::Geminada).empty());
        for (const Mode mode : kModes) {
            const Result result = run(snapshot, mode);
            EXPECT_EQ(pendingLessons(result), 0);
            EXPECT_EQ(result.qualidade.totais.alemDoDia, 2) << static_cast<int>(mode);
        }
    }
    {
        // Ten morning lessons and six at night: with 11 hours' rest no night is followed by a morning.
        School s = school(5, 3, 2);
        Snapshot snapshot = s.builder.get();
        snapshot.regras.rule(RuleKind::Descanso) = {true, true, 11};
        EXPECT_TRUE(ruleConflicts(snapshot, Mode::Geminada).empty());
        for (const Mode mode : kModes) {
            SCOPED_TRACE(static_cast<int>(mode));
            const Result result = run(snapshot, mode);
            EXPECT_EQ(TimetableChecker(snapshot, mode).check(result), std::vector<std::string>{});
            if (pendingLessons(result) > 0)
                EXPECT_NE(reasons(result).find("descanso"), std::string::npos) << reasons(result);
        }
    }
}

TEST(SchoolRules, contradictoryRules_areRefusedBeforeTheGeneration) {
    School s = school(2, 0, 2);
    Snapshot snapshot = s.builder.get();
    snapshot.regras.rule(RuleKind::AulasPorDia) = {true, false, 3};
    snapshot.regras.rule(RuleKind::AulasMinimas) = {true, true, 2};
    snapshot.regras.porProfessor[{s.teacher, RuleKind::AulasMinimas}] = 4;
    EXPECT_EQ(
        ruleConflicts(snapshot, Mode::Geminada),
        std::vector<std::string>{
            "Professor P: o mínimo de 4 aulas por dia em que vem à escola é maior que o máximo de 3 aulas por dia."});
    // A locked lesson in a slot the school keeps its subject off, the rule a requirement.
    snapshot.regras = {};
    snapshot.regras.rule(RuleKind::LugarDisciplina) = {true, true, 0};
    snapshot.regras.lugares.push_back({s.subjects.front(), "MATUTINO", 1});
    snapshot.fixadas.push_back({1, s.subjects.front(), s.teacher, {{1, "07:00 - 07:50"}, {1, "07:50 - 08:40"}}});
    const std::vector<std::string> locked = ruleConflicts(snapshot, Mode::Geminada);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked.front(), "Aula fixada de A / DISCIPLINA 0: horário em que a escola não quer a disciplina.");
}

// A school without rules is generated exactly as before: the rules' empty defaults change nothing.
TEST(SchoolRules, aSchoolWithoutRules_getsTheSameTimetable) {
    School s = school(4, 2, 2);
    Snapshot plain = s.builder.get();
    Snapshot unregistered = plain;
    unregistered.regras.lugares.push_back({s.subjects.front(), "MATUTINO", 1}); // the rule itself not registered
    unregistered.regras.porProfessor[{s.teacher, RuleKind::AulasPorDia}] = 1;
    for (const Mode mode : kModes) {
        const Result a = run(plain, mode);
        const Result b = run(unregistered, mode);
        EXPECT_EQ(timetableRows(a).cabecalho, timetableRows(b).cabecalho);
        EXPECT_EQ(a.summary.cost, b.summary.cost);
    }
}

} // namespace generation::testing
