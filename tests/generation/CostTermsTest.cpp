#include <functional>
#include <gtest/gtest.h>

#include "generation/Quality.hpp"
#include "generation/SearchModel.hpp"
#include "generation/search/FlatProblem.hpp"
#include "generation/search/QualitySearch.hpp"

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

const std::vector<std::string> kMorning = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40"};
const std::vector<std::string> kAfternoon = {"13:00 - 13:50", "13:50 - 14:40", "14:40 - 15:30", "15:50 - 16:40"};

// A lesson block put by hand: the class, the subject and its cells.
struct Lessons {
    std::string turma;
    int subject;
    std::vector<CellRef> cells;
};

// A small school: 1A in the morning and 1V in the afternoon, Monday to Friday; ANA teaches MATEMATICA (1) and
// PORTUGUES (2) in 1A and HISTORIA (3) in 1V.
struct School {
    SchoolFixture builder;
    int ana = 0;
    int morning = 0;
    int afternoon = 0;

    School(const std::vector<int>& lessons, const std::vector<int>& doubles) {
        const std::vector<int> week = {Segunda, Terca, Quarta, Quinta, Sexta};
        builder.shift("MATUTINO", week, kMorning);
        builder.shift("VESPERTINO", week, kAfternoon);
        const int mat = builder.subject("MATEMATICA", "MAT");
        const int por = builder.subject("PORTUGUES", "POR");
        const int his = builder.subject("HISTORIA", "HIS");
        ana = builder.teacher("ANA");
        morning = builder.series("1 SERIE", "MATUTINO");
        builder.load(morning, mat, lessons[0], ana);
        builder.load(morning, por, lessons[1], ana);
        afternoon = builder.series("2 SERIE", "VESPERTINO");
        builder.load(afternoon, his, lessons[2], ana);
        for (std::size_t l = 0; l < 2; ++l)
            builder.get().series[morning - 1].disciplinas[l].aulasDuplas = doubles[l];
        builder.get().series[afternoon - 1].disciplinas[0].aulasDuplas = doubles[2];
        builder.schoolClass("1A", morning);
        builder.schoolClass("1V", afternoon);
    }
    TeacherInfo& teacher() { return builder.get().professores[ana - 1]; }
};

// Puts the lessons where they are given, each passing the state's checks.
void placeByHand(TimetableState& state, const std::vector<Lessons>& timetable) {
    const Snapshot& snapshot = state.source();
    for (const Lessons& lessons : timetable) {
        int found = -1;
        for (const ClassGrid& grid : state.grids())
            for (const int item : grid.items)
                if (snapshot.turmas[grid.turma].nome == lessons.turma &&
                    state.item(item).codDisciplina == lessons.subject)
                    found = item;
        ASSERT_GE(found, 0);
        ASSERT_EQ(state.checkCells(found, lessons.cells, Scope::Current), PlacementFault::None);
        state.place(found, lessons.cells);
    }
}

TEST(CostTerms, TheSearchsBookkeepingItsWholeCountAndTheEvaluationAgree) {
    struct Case {
        const char* name;
        Mode mode;
        std::vector<int> lessons; // MATEMATICA, PORTUGUES, HISTORIA
        std::vector<int> doubles; // wanted, the same order
        std::function<void(School&)> wish;
        std::vector<Lessons> timetable;
        QualityTotals expected; // only diasFora, janelas, duplasFaltando, indesejaveis and custo are compared
    };
    const auto none = [](School&) {};
    const std::vector<Case> cases = {
        {"a free slot between two lessons of a day",
         Mode::Geminada,
         {1, 1, 1},
         {0, 0, 0},
         none,
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{2, Segunda}}}, {"1V", 3, {{0, Terca}}}},
         {0, 0, 1, 0, 0, 0, 3}},
        {"gaps are counted within a shift",
         Mode::Geminada,
         {1, 1, 1},
         {0, 0, 0},
         none,
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{1, Segunda}}}, {"1V", 3, {{3, Segunda}}}},
         {0, 0, 0, 0, 0, 0, 0}},
        {"days above the maximum",
         Mode::Geminada,
         {1, 1, 1},
         {0, 0, 0},
         [](School& s) { s.teacher().diasMax = 1; },
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{0, Terca}}}, {"1V", 3, {{0, Quarta}}}},
         {0, 2, 0, 0, 0, 0, 18}},
        {"days below the minimum",
         Mode::Geminada,
         {1, 1, 1},
         {0, 0, 0},
         [](School& s) { s.teacher().diasMin = 4; },
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{1, Segunda}}}, {"1V", 3, {{0, Segunda}}}},
         {0, 3, 0, 0, 0, 0, 27}},
        {"a double missing",
         Mode::Distribuida,
         {2, 1, 1},
         {1, 0, 0},
         none,
         {{"1A", 1, {{0, Segunda}, {0, Quarta}}}, {"1A", 2, {{1, Segunda}}}, {"1V", 3, {{0, Terca}}}},
         {0, 0, 0, 0, 1, 0, 1}},
        {"a double beyond the wish (the school counting doubles across the break)",
         Mode::Geminada,
         {4, 1, 1},
         {1, 0, 0},
         [](School& s) { s.builder.get().pesos.duplaAtravessaIntervalo = true; },
         {{"1A", 1, {{0, Segunda}, {1, Segunda}, {2, Segunda}, {3, Segunda}}},
          {"1A", 2, {{0, Terca}}},
          {"1V", 3, {{0, Quarta}}}},
         {0, 0, 0, 0, 1, 0, 1}},
        {"the same four lessons with the break after the third: one double, as wished",
         Mode::Geminada,
         {4, 1, 1},
         {1, 0, 0},
         none,
         {{"1A", 1, {{0, Segunda}, {1, Segunda}, {2, Segunda}, {3, Segunda}}},
          {"1A", 2, {{0, Terca}}},
          {"1V", 3, {{0, Quarta}}}},
         {0, 0, 0, 0, 0, 0, 0}},
        {"doubles as wished",
         Mode::Distribuida,
         {4, 1, 1},
         {2, 0, 0},
         none,
         {{"1A", 1, {{0, Segunda}, {1, Segunda}, {0, Quarta}, {1, Quarta}}},
          {"1A", 2, {{2, Segunda}}},
          {"1V", 3, {{0, Terca}}}},
         {0, 0, 0, 0, 0, 0, 0}},
        {"a lesson in an undesirable slot",
         Mode::Geminada,
         {1, 1, 1},
         {0, 0, 0},
         [](School& s) {
             s.teacher().horariosIndesejaveis = s.teacher().horariosInviaveis;
             for (AvailabilityRow& row : s.teacher().horariosIndesejaveis)
                 if (row.turno == "MATUTINO" && row.horario[Segunda] == kMorning[0])
                     row.check[Segunda] = "S";
         },
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{1, Segunda}}}, {"1V", 3, {{0, Terca}}}},
         {0, 0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        School school(c.lessons, c.doubles);
        c.wish(school);
        const Snapshot& snapshot = school.builder.get();
        TimetableState state(snapshot);
        placeByHand(state, c.timetable);
        if (::testing::Test::HasFatalFailure())
            return;
        // The evaluation of a stored timetable.
        const QualityTotals evaluated = evaluateQuality(state).totais;
        // The search's count of a whole assignment, and its bookkeeping as its moves keep it.
        const SearchModel model(state, c.mode);
        const std::optional<search::Assignment> assignment = model.choicesOf(state);
        ASSERT_TRUE(assignment);
        const search::QualityCost whole = search::qualityCost(model.problem(), *assignment);
        const search::FlatProblem flat(model.problem());
        const search::Settings settings;
        const search::QualitySearch::Bookkeeping kept = search::QualitySearch(flat, settings).bookkeeping(*assignment);
        EXPECT_TRUE(kept.probesAgree);

        const auto row = [](int gaps, int days, int doubles, int undesirable, int total) {
            return std::array{gaps, days, doubles, undesirable, total};
        };
        const auto expected = row(c.expected.janelas, c.expected.diasFora, c.expected.duplasFaltando,
                                  c.expected.indesejaveis, c.expected.custo);
        EXPECT_EQ(row(evaluated.janelas, evaluated.diasFora, evaluated.duplasFaltando, evaluated.indesejaveis,
                      evaluated.custo),
                  expected);
        EXPECT_EQ(row(whole.gaps, whole.daysOff, whole.doublesMissing, whole.undesirable, whole.total), expected);
        EXPECT_EQ(
            row(kept.cost.gaps, kept.cost.daysOff, kept.cost.doublesMissing, kept.cost.undesirable, kept.cost.total),
            expected);
    }
}

} // namespace
} // namespace generation::testing

namespace generation::testing {
namespace {

// The school's rules as wishes: each counted alike by the search's bookkeeping (and its probes), its count of the
// whole assignment and the evaluation of the stored timetable.
TEST(CostTerms, TheSchoolsRulesAsWishes_areCountedAlikeEverywhere) {
    struct Case {
        const char* name;
        RuleKind rule;
        int value;
        std::vector<int> lessons; // MATEMATICA, PORTUGUES, HISTORIA
        std::vector<Lessons> timetable;
        std::array<int, 5> expected; // beyond the day, beyond a row, short days, rest, off its place
    };
    const std::vector<Case> cases = {
        {"three lessons on a day of at most two",
         RuleKind::AulasPorDia,
         2,
         {3, 1, 1},
         {{"1A", 1, {{0, Segunda}, {1, Segunda}, {2, Segunda}}}, {"1A", 2, {{0, Terca}}}, {"1V", 3, {{0, Quarta}}}},
         {1, 0, 0, 0, 0}},
        {"four lessons with the break after the third, at most two in a row",
         RuleKind::AulasSeguidas,
         2,
         {4, 1, 1},
         {{"1A", 1, {{0, Segunda}, {1, Segunda}, {2, Segunda}, {3, Segunda}}},
          {"1A", 2, {{0, Terca}}},
          {"1V", 3, {{0, Quarta}}}},
         {0, 1, 0, 0, 0}},
        {"a day of one lesson, at least two",
         RuleKind::AulasMinimas,
         2,
         {1, 1, 1},
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{0, Terca}}}, {"1V", 3, {{0, Terca}}}},
         {0, 0, 1, 0, 0}},
        {"from 16:40 to 07:00, twenty hours' rest",
         RuleKind::Descanso,
         20,
         {1, 1, 1},
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{0, Terca}}}, {"1V", 3, {{3, Segunda}}}},
         {0, 0, 0, 6, 0}},
        {"MATEMATICA in the first slot it is kept off",
         RuleKind::LugarDisciplina,
         0,
         {1, 1, 1},
         {{"1A", 1, {{0, Segunda}}}, {"1A", 2, {{1, Segunda}}}, {"1V", 3, {{0, Terca}}}},
         {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        School school(c.lessons, {0, 0, 0});
        Snapshot& snapshot = school.builder.get();
        snapshot.regras.rule(c.rule) = {true, false, c.value};
        if (c.rule == RuleKind::LugarDisciplina)
            snapshot.regras.lugares.push_back({1, "MATUTINO", 1});
        TimetableState state(snapshot);
        placeByHand(state, c.timetable);
        if (::testing::Test::HasFatalFailure())
            return;
        const QualityReport evaluated = evaluateQuality(state);
        const SearchModel model(state, Mode::Geminada);
        const std::optional<search::Assignment> assignment = model.choicesOf(state);
        ASSERT_TRUE(assignment);
        const search::QualityCost whole = search::qualityCost(model.problem(), *assignment);
        const search::FlatProblem flat(model.problem());
        const search::Settings settings;
        const search::QualitySearch::Bookkeeping kept = search::QualitySearch(flat, settings).bookkeeping(*assignment);
        EXPECT_TRUE(kept.probesAgree);
        const QualityTotals& t = evaluated.totais;
        EXPECT_EQ((std::array{t.alemDoDia, t.alemDaSequencia, t.diaCurto, t.descansoCurto, t.foraDoLugar}), c.expected);
        EXPECT_EQ((std::array{whole.overDay, whole.overRow, whole.shortDay, whole.rest, whole.subjectSlot}),
                  c.expected);
        EXPECT_EQ((std::array{kept.cost.overDay, kept.cost.overRow, kept.cost.shortDay, kept.cost.rest,
                              kept.cost.subjectSlot}),
                  c.expected);
        EXPECT_EQ(whole.total, t.custo);
        EXPECT_EQ(kept.cost.total, t.custo);
        EXPECT_GT(t.custo, 0);
    }
}

} // namespace
} // namespace generation::testing
