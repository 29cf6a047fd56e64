#include "exact/Models.hpp"

#include <gtest/gtest.h>

#include "generation/Generator.hpp"
#include "generation/SearchModel.hpp"
#include "generation/TimetableState.hpp"
#include "generation/search/FixAndOptimize.hpp"
#include "generation/search/Solver.hpp"

#include "SchoolBuilder.hpp"

namespace {

using namespace generation;
using generation::testing::SchoolBuilder;

const std::vector<std::string> kFourSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40"};
const std::vector<int> kWeek = {Segunda, Terca, Quarta, Quinta, Sexta};

// A school's run as the search sees it.
struct SchoolRun {
    explicit SchoolRun(const Snapshot& snapshot, Mode mode)
        : state(snapshot)
        , model(state, mode) {}
    const search::Problem& problem() const { return model.problem(); }
    // A timetable the search placed, with no quality step: the exact models are asked, not the annealing.
    search::Assignment placed() const {
        search::Settings settings;
        settings.qualityIterations = 1;
        return search::Solver(model.problem()).run(search::emptyAssignment(model.problem()), settings).assignment;
    }
    TimetableState state;
    SearchModel model;
};

// One class of four slots (or the first `slots`) a weekday and the given loads, one teacher each.
SchoolBuilder oneClass(const std::vector<int>& loads, int slots = 4) {
    SchoolBuilder school;
    school.shift("MATUTINO", kWeek, std::vector<std::string>(kFourSlots.begin(), kFourSlots.begin() + slots));
    const int series = school.series("SERIE 1", "MATUTINO");
    for (std::size_t k = 0; k < loads.size(); ++k) {
        const std::string name = "DISC " + std::to_string(k);
        school.load(series, school.subject(name), loads[k], school.teacher("PROF " + std::to_string(k)));
    }
    school.schoolClass("1A", series);
    return school;
}

// One teacher with the given lessons in each of the classes (of four slots a weekday, or the first `slots`).
SchoolBuilder oneTeacher(const std::vector<int>& loads, int slots = 4) {
    SchoolBuilder school;
    school.shift("MATUTINO", kWeek, std::vector<std::string>(kFourSlots.begin(), kFourSlots.begin() + slots));
    const int joao = school.teacher("JOAO");
    for (std::size_t k = 0; k < loads.size(); ++k) {
        const int series = school.series("SERIE " + std::to_string(k), "MATUTINO");
        school.load(series, school.subject("DISC " + std::to_string(k)), loads[k], joao);
        school.schoolClass(std::to_string(k + 1) + "A", series);
    }
    return school;
}

// The school with the rule a requirement at this value.
SchoolBuilder withRule(SchoolBuilder school, RuleKind rule, int value) {
    school.get().regras.rule(rule) = {true, true, value};
    return school;
}

// One teacher with a morning load and a night load of one lesson a day each, a slot a shift: a night's last slot
// and the next morning's first.
SchoolBuilder morningAndNight() {
    SchoolBuilder school;
    school.shift("MATUTINO", kWeek, {"07:00 - 07:50"});
    school.shift("NOTURNO", kWeek, {"21:30 - 22:20"});
    const int joao = school.teacher("JOAO");
    for (const char* shift : {"MATUTINO", "NOTURNO"}) {
        const int series = school.series(std::string("SERIE ") + shift, shift);
        school.load(series, school.subject(std::string("DISC ") + shift), 5, joao);
        school.schoolClass(std::string("1") + shift, series);
    }
    return school;
}

struct PlacementCase {
    const char* name;
    Mode mode;
    SchoolBuilder (*school)();
    int most; // worked out by hand
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.name;
}

class MostLessonsTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MostLessonsTest, findsTheMostByHand_andNoBoundBelowIt) {
    SchoolBuilder school = GetParam().school();
    const SchoolRun run(school.get(), GetParam().mode);
    const exact::PlacementAnswer answer =
        exact::mostLessons(run.problem(), search::emptyAssignment(run.problem()), exact::Limits{});
    EXPECT_EQ(answer.lessons, GetParam().most);
    EXPECT_EQ(answer.bound, GetParam().most);
    EXPECT_TRUE(answer.optimal);
    // The root's bound alone never falls below what can be placed.
    const exact::PlacementAnswer root =
        exact::mostLessons(run.problem(), search::emptyAssignment(run.problem()), exact::Limits{10.0, 0});
    EXPECT_GE(root.bound, GetParam().most);
    EXPECT_LE(root.lessons, GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(
    Schools, MostLessonsTest,
    ::testing::Values(
        // 6 + 6 + 6 lessons in 20 cells: all of them.
        PlacementCase{"fits_distribuida", Mode::Distribuida,
                      [] {
                          return oneClass({6, 6, 6});
                      },
                      18},
        // Three loads of 4 in 10 cells: two whole loads, the third has no room.
        PlacementCase{"overfull_distribuida", Mode::Distribuida,
                      [] {
                          return oneClass({4, 4, 4}, 2);
                      },
                      8},
        // A block of 5 never fits in a day of 4 slots.
        PlacementCase{"tooLong_geminada", Mode::Geminada,
                      [] {
                          return oneClass({5, 2, 3});
                      },
                      5},
        // One teacher, 10 slots a week, 4 + 4 + 4 lessons in three classes: two classes' loads.
        PlacementCase{"teacherFull_distribuida", Mode::Distribuida,
                      [] {
                          return oneTeacher({4, 4, 4}, 2);
                      },
                      8},
        // Four-lesson blocks in one day's four slots: five days, five blocks of one teacher.
        PlacementCase{"teacherFull_geminada", Mode::Geminada,
                      [] {
                          return oneTeacher({4, 4, 4, 4, 4, 4});
                      },
                      20},
        // NÃO GEMINADA: 4 lessons are two pairs of two (Mon/Wed, Tue/Thu) or a Friday block: three loads.
        PlacementCase{"pairs_naoGeminada", Mode::NaoGeminada,
                      [] {
                          return oneTeacher({4, 4, 4, 4, 4, 4});
                      },
                      20},
        // The requirements on the teacher's day. At most 2 lessons a day: 10 a week, two loads of 4.
        PlacementCase{"lessonsADay_distribuida", Mode::Distribuida,
                      [] {
                          return withRule(oneTeacher({4, 4, 4}), RuleKind::AulasPorDia, 2);
                      },
                      8},
        // No two lessons in a row: a double only across the break, one a day.
        PlacementCase{"inARow_geminada", Mode::Geminada,
                      [] {
                          return withRule(oneTeacher({2, 2, 2, 2, 2, 2}), RuleKind::AulasSeguidas, 1);
                      },
                      10},
        // Three single lessons, at most 2 and at least 2 on a day: 2 + 1 breaks the least, so two of them.
        PlacementCase{
            "fewestADay_distribuida", Mode::Distribuida,
            [] {
                return withRule(withRule(oneTeacher({1, 1, 1}), RuleKind::AulasPorDia, 2), RuleKind::AulasMinimas, 2);
            },
            2},
        // 11 hours' rest: a night (to 22:20) is never followed by a morning (from 07:00), so one of the loads.
        PlacementCase{"rest_distribuida", Mode::Distribuida,
                      [] { return withRule(morningAndNight(), RuleKind::Descanso, 11); }, 5}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

struct CostCase {
    const char* name;
    Mode mode;
    SchoolBuilder (*school)();
    int cost; // the least, worked out by hand
};

std::ostream& operator<<(std::ostream& out, const CostCase& c) {
    return out << c.name;
}

// JOAO gives 2 lessons in 1A and 2 in 1B and wants one day: possible without a gap.
SchoolBuilder oneDay() {
    SchoolBuilder school = oneTeacher({2, 2});
    school.get().professores[0].diasMax = 1;
    school.get().professores[0].diasMin = 1;
    return school;
}

// Three teachers of 6 lessons in one class, each wanting one day: doubles on three days each, 2 days over the
// wish per teacher (6 x 9).
SchoolBuilder daysOver() {
    SchoolBuilder school = oneClass({6, 6, 6});
    for (TeacherInfo& teacher : school.get().professores)
        teacher.diasMax = 1;
    return school;
}

// JOAO (one lesson in 1A and one in 1B, one day wished) may only teach at Monday's first and third slots and
// Tuesday's first: one day with an idle slot between (3) costs less than two days (9).
SchoolBuilder forcedGap() {
    SchoolBuilder school = oneTeacher({1, 1});
    school.get().professores[0].diasMax = 1;
    for (int day : kWeek)
        for (std::size_t slot = 0; slot < kFourSlots.size(); ++slot) {
            const bool open = (day == Segunda && (slot == 0 || slot == 2)) || (day == Terca && slot == 0);
            if (!open)
                school.unavailable(1, "MATUTINO", day, kFourSlots[slot]);
        }
    return school;
}

// Four lessons wanted as two doubles while a colleague's 16 lessons fill the rest of the class's 20 cells.
SchoolBuilder doubles() {
    SchoolBuilder school = oneClass({4, 8, 8});
    school.get().series[0].disciplinas[0].aulasDuplas = 2;
    return school;
}

// Two classes of one series, five slots a day with the break after the third, five subjects whose teachers teach
// both classes, science in the one lab, three loads wanting one double each, at most 5 lessons a day as a
// requirement: a timetable of no cost exists (each teacher's lessons of a day one after the other, one double per
// load and no more).
SchoolBuilder twoClassesAndALab(bool doubleAcrossBreak) {
    SchoolBuilder school;
    school.shift("MATUTINO", kWeek,
                 {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40", "10:40 - 11:30"});
    school.room("LABORATORIO DE CIENCIAS", "LABORATORIO", 1);
    const int series = school.series("6º ANO", "MATUTINO", "ENSINO FUNDAMENTAL");
    const struct {
        const char* subject;
        int lessons;
        int doubles;
        const char* teacher;
    } loads[] = {{"MATEMATICA", 6, 1, "ANA SOUZA"},
                 {"PORTUGUES", 6, 1, "BRUNO LIMA"},
                 {"CIENCIAS", 5, 1, "CARLA DIAS"},
                 {"HISTORIA", 4, 0, "DANIEL REIS"},
                 {"EDUCACAO FISICA", 4, 0, "EVA COSTA"}};
    for (const auto& load : loads) {
        const int subject = school.subject(load.subject);
        school.load(series, subject, load.lessons, school.teacher(load.teacher));
        school.get().series[0].disciplinas.back().aulasDuplas = load.doubles;
    }
    school.get().disciplinas[2].tipoSala = "LABORATORIO";
    school.schoolClass("6º A", series);
    school.schoolClass("6º B", series);
    school.get().regras.rule(RuleKind::AulasPorDia) = {true, true, 5};
    school.get().pesos.duplaAtravessaIntervalo = doubleAcrossBreak;
    return school;
}

// Five lessons in blocks of at most two take three days; the teacher wants two at most: one day over (9).
SchoolBuilder blocksOverDays() {
    SchoolBuilder school = oneClass({5});
    school.get().professores[0].diasMax = 2;
    return school;
}

class LeastCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(LeastCostTest, reachesTheLeastByHand_andNoBoundAboveIt) {
    SchoolBuilder school = GetParam().school();
    const SchoolRun run(school.get(), GetParam().mode);
    const search::Assignment start = run.placed();
    ASSERT_EQ(search::placedLessons(run.problem(), start), search::totalLessons(run.problem()));
    const exact::CostAnswer answer = exact::leastCost(run.problem(), start, exact::Limits{});
    EXPECT_EQ(answer.quality.total, GetParam().cost);
    EXPECT_EQ(answer.quality, search::qualityCost(run.problem(), answer.assignment));
    EXPECT_EQ(answer.bound, GetParam().cost);
    EXPECT_TRUE(answer.optimal);
    EXPECT_EQ(answer.placedLessons, search::totalLessons(run.problem()));
    // The whole school as one part gives the same least cost; the root's bound alone is never above it.
    const std::vector<char> all(run.problem().items.size(), 1);
    EXPECT_EQ(exact::improvePart(run.problem(), start, all, exact::Limits{}).quality.total, GetParam().cost);
    EXPECT_LE(exact::leastCost(run.problem(), start, exact::Limits{10.0, 0}).bound, GetParam().cost);
}

INSTANTIATE_TEST_SUITE_P(Schools, LeastCostTest,
                         ::testing::Values(CostCase{"oneDay_geminada", Mode::Geminada, oneDay, 0},
                                           CostCase{"oneDay_distribuida", Mode::Distribuida, oneDay, 0},
                                           CostCase{"daysOver_distribuida", Mode::Distribuida, daysOver, 54},
                                           CostCase{"forcedGap_geminada", Mode::Geminada, forcedGap, 3},
                                           CostCase{"forcedGap_distribuida", Mode::Distribuida, forcedGap, 3},
                                           CostCase{"doubles_distribuida", Mode::Distribuida, doubles, 0},
                                           CostCase{"blocksOverDays_distribuida", Mode::Distribuida, blocksOverDays, 9},
                                           CostCase{"twoClassesAndALab_distribuida", Mode::Distribuida,
                                                    [] { return twoClassesAndALab(false); }, 0},
                                           CostCase{"doubleAcrossBreak_distribuida", Mode::Distribuida,
                                                    [] { return twoClassesAndALab(true); }, 0}),
                         [](const ::testing::TestParamInfo<CostCase>& info) { return std::string(info.param.name); });

// A timetable given by hand: item k in blocks of equal length starting at at[k] (day, slot), one per block.
search::Assignment startingAt(const search::Problem& problem, const std::vector<std::vector<std::pair<int, int>>>& at) {
    search::Assignment start = search::emptyAssignment(problem);
    for (std::size_t k = 0; k < at.size(); ++k) {
        const search::Item& item = problem.items[k];
        for (std::size_t o = 0; o < item.options.size() && !start.items[k].placed(); ++o) {
            const auto& parts = item.options[o].parts;
            if (parts.size() != at[k].size() || parts.front().lessons * static_cast<int>(parts.size()) != item.lessons)
                continue;
            search::ItemChoice choice{static_cast<int>(o), {}};
            for (std::size_t p = 0; p < parts.size(); ++p)
                for (std::size_t q = 0; q < parts[p].placements.size(); ++q) {
                    const search::LessonTime& first = parts[p].placements[q].times.front();
                    if (first.day == at[k][p].first && first.slot == at[k][p].second)
                        choice.placements.push_back(static_cast<int>(q));
                }
            if (choice.placements.size() == parts.size())
                start.items[k] = choice;
        }
        EXPECT_TRUE(start.items[k].placed()) << "no such blocks for item " << k;
    }
    return start;
}

struct StartCase {
    const char* name;
    Mode mode;
    SchoolBuilder (*school)();
    std::vector<std::vector<std::pair<int, int>>> start;
    search::QualityCost given; // its counts (total left 0)
    int least;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) {
    return out << c.name;
}

// From a timetable that pays for one criterion, the least cost comes only if the model counts that criterion:
// one it left out would be kept as given.
class FromGivenTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(FromGivenTest, paysNothingOnceItIsModelled) {
    SchoolBuilder school = GetParam().school();
    const SchoolRun run(school.get(), GetParam().mode);
    const search::Assignment start = startingAt(run.problem(), GetParam().start);
    search::QualityCost given = search::qualityCost(run.problem(), start);
    given.total = 0;
    ASSERT_EQ(given, GetParam().given);
    const exact::CostAnswer answer = exact::leastCost(run.problem(), start, exact::Limits{});
    EXPECT_EQ(answer.quality.total, GetParam().least);
    EXPECT_EQ(answer.bound, GetParam().least);
    // The last item alone, the others as given, finds the same.
    std::vector<char> part(run.problem().items.size(), 0);
    part.back() = 1;
    const exact::CostAnswer partAnswer = exact::improvePart(run.problem(), start, part, exact::Limits{});
    EXPECT_EQ(partAnswer.quality.total, GetParam().least);
    for (std::size_t k = 0; k + 1 < part.size(); ++k) {
        EXPECT_EQ(partAnswer.assignment.items[k], start.items[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Criteria, FromGivenTest,
                         ::testing::Values(
                             // Monday's first and third slots: an idle slot between.
                             StartCase{"gap_geminada",
                                       Mode::Geminada,
                                       [] {
                                           return oneTeacher({1, 1});
                                       },
                                       {{{Segunda, 0}}, {{Segunda, 2}}},
                                       {1, 0, 0, 0, 0},
                                       0},
                             // One day wished, Monday and Tuesday given.
                             StartCase{"days_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1, 1});
                                           school.get().professores[0].diasMax = 1;
                                           return school;
                                       },
                                       {{{Segunda, 0}}, {{Terca, 0}}},
                                       {0, 1, 0, 0, 0},
                                       0},
                             // Monday marked undesirable, a lesson given there.
                             StartCase{"undesirable_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1});
                                           TeacherInfo& teacher = school.get().professores[0];
                                           teacher.horariosIndesejaveis = teacher.horariosInviaveis;
                                           for (AvailabilityRow& row : teacher.horariosIndesejaveis)
                                               row.check[Segunda] = "S";
                                           return school;
                                       },
                                       {{{Segunda, 1}}},
                                       {0, 0, 0, 1, 0},
                                       0},
                             // Two doubles wanted, four singles given.
                             StartCase{"doubles_distribuida",
                                       Mode::Distribuida,
                                       [] {
                                           SchoolBuilder school = oneClass({4});
                                           school.get().series[0].disciplinas[0].aulasDuplas = 2;
                                           return school;
                                       },
                                       {{{Segunda, 0}, {Terca, 0}, {Quarta, 0}, {Quinta, 0}}},
                                       {0, 0, 2, 0, 0},
                                       0},
                             // One double wanted, two given.
                             StartCase{"doublesBeyond_distribuida",
                                       Mode::Distribuida,
                                       [] {
                                           SchoolBuilder school = oneClass({4});
                                           school.get().series[0].disciplinas[0].aulasDuplas = 1;
                                           return school;
                                       },
                                       {{{Segunda, 0}, {Terca, 0}}},
                                       {0, 0, 1, 0, 0},
                                       0},
                             // At most one lesson a day (a wish), two given on Monday.
                             StartCase{"perDay_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1, 1});
                                           school.get().regras.rule(RuleKind::AulasPorDia) = {true, false, 1};
                                           return school;
                                       },
                                       {{{Segunda, 0}}, {{Segunda, 1}}},
                                       {0, 0, 0, 0, 0, 1},
                                       0},
                             // The same as a requirement.
                             StartCase{"perDayRequired_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1, 1});
                                           school.get().regras.rule(RuleKind::AulasPorDia) = {true, true, 1};
                                           return school;
                                       },
                                       {{{Segunda, 0}}, {{Segunda, 1}}},
                                       {0, 0, 0, 0, 0, 1},
                                       0},
                             // At most two in a row, three given one after the other.
                             StartCase{"inARow_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1, 1, 1});
                                           school.get().regras.rule(RuleKind::AulasSeguidas) = {true, false, 2};
                                           return school;
                                       },
                                       {{{Segunda, 0}}, {{Segunda, 1}}, {{Segunda, 2}}},
                                       {0, 0, 0, 0, 0, 0, 1},
                                       0},
                             // At least two lessons on a day that has any, one given on Monday and one on Tuesday.
                             StartCase{"shortDay_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1, 1});
                                           school.get().regras.rule(RuleKind::AulasMinimas) = {true, false, 2};
                                           return school;
                                       },
                                       {{{Segunda, 0}}, {{Terca, 0}}},
                                       {0, 0, 0, 0, 0, 0, 0, 2},
                                       0},
                             // The subject kept off the first slot (a wish), a lesson given there.
                             StartCase{"subjectSlot_geminada",
                                       Mode::Geminada,
                                       [] {
                                           SchoolBuilder school = oneTeacher({1});
                                           school.get().regras.rule(RuleKind::LugarDisciplina) = {true, false, 0};
                                           school.get().regras.lugares.push_back({1, "MATUTINO", 1});
                                           return school;
                                       },
                                       {{{Segunda, 0}}},
                                       {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                       0}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The linear relaxation alone sees what the blocks of an item need: at least three of them for five lessons, each
// on a day of its own, and each such day a day of the teacher's (the busy slots alone would let it spread two and
// a half blocks over the week's slots at a fraction of a day each).
TEST(LeastCostTest, rootBound_countsTheDaysTheBlocksTake) {
    SchoolBuilder school = blocksOverDays();
    const SchoolRun run(school.get(), Mode::Distribuida);
    EXPECT_EQ(exact::leastCost(run.problem(), run.placed(), exact::Limits{10.0, 0}).bound, 9);
}

// The rest between two days is not in the programme: from a timetable that pays for it (Monday's last slot ends at
// 10:40, Tuesday's first starts at 07:00, 20 h 20 of the 21 h wished), the bound stays at the least (the lessons on
// one day, or on days apart), not at the rest's cost kept as given.
TEST(LeastCostTest, restBetweenDays_noBoundAboveTheLeast) {
    SchoolBuilder school = oneTeacher({1, 1});
    school.get().regras.rule(RuleKind::Descanso) = {true, false, 21};
    const SchoolRun run(school.get(), Mode::Geminada);
    const search::Assignment start = startingAt(run.problem(), {{{Segunda, 3}}, {{Terca, 0}}});
    ASSERT_EQ(search::qualityCost(run.problem(), start).rest, 1);
    EXPECT_EQ(exact::leastCost(run.problem(), start, exact::Limits{}).bound, 0);
    std::vector<char> part(run.problem().items.size(), 0);
    part.back() = 1;
    EXPECT_EQ(exact::improvePart(run.problem(), start, part, exact::Limits{}).bound, 0);
}

// A part re-solved with the rest fixed: never costs more than given, keeps every other item as it was, and places
// the same lessons.
TEST(ImprovePartTest, neverWorse_andTheRestStays) {
    SchoolBuilder school = daysOver();
    const SchoolRun run(school.get(), Mode::Distribuida);
    const search::Assignment start = run.placed();
    const search::QualityCost given = search::qualityCost(run.problem(), start);
    for (std::size_t free = 0; free < run.problem().items.size(); ++free) {
        std::vector<char> part(run.problem().items.size(), 0);
        part[free] = 1;
        const exact::CostAnswer answer = exact::improvePart(run.problem(), start, part, exact::Limits{});
        EXPECT_LE(answer.quality.total, given.total);
        EXPECT_EQ(answer.placedLessons, search::placedLessons(run.problem(), start));
        for (std::size_t other = 0; other < run.problem().items.size(); ++other) {
            if (other != free) {
                EXPECT_EQ(answer.assignment.items[other], start.items[other]);
            }
        }
    }
}

// The search with the exact solver beside it: the placement stops at the proved maximum (not at its own stall
// budget), and the run reports the cost's lower bound, never above the least cost.
TEST(SearchWithExactTest, overfullSchool_stopsAtTheProvedMaximum) {
    SchoolBuilder school = oneClass({4, 4, 4}, 2);
    const SchoolRun run(school.get(), Mode::Distribuida);
    const exact::CbcSolver cbc;
    search::Settings settings;
    settings.exact = &cbc;
    const search::Result with = search::Solver(run.problem()).run(search::emptyAssignment(run.problem()), settings);
    EXPECT_EQ(with.placedLessons, 8);
    EXPECT_EQ(with.upperBound, 8);
    // Without the bound the search would end at its stall budget (IterationLimit), the items' 12 lessons unproved.
    EXPECT_EQ(with.stopReason, search::StopReason::NothingFits);
}

TEST(SearchWithExactTest, generation_reportsTheBounds) {
    SchoolBuilder school = daysOver();
    const exact::CbcSolver cbc;
    GenerationOptions options;
    options.mode = Mode::Distribuida;
    options.exact = &cbc;
    const Result result = Generator(school.get(), options).run();
    ASSERT_TRUE(result.summary.costBound.has_value());
    EXPECT_LE(*result.summary.costBound, 54);
    EXPECT_EQ(result.qualidade.custoMinimo, result.summary.costBound);
    EXPECT_GE(result.qualidade.totais.custo, *result.summary.costBound);
    EXPECT_EQ(result.summary.lessonsBound, 18);
    // Without the exact solver no cost bound is claimed.
    options.exact = nullptr;
    EXPECT_FALSE(Generator(school.get(), options).run().summary.costBound.has_value());
}

// Fix-and-optimize from a timetable that pays for an idle slot and a day too many: each part it re-solves keeps
// the rest as it is, and the timetable it returns never costs more, here nothing at all.
TEST(FixAndOptimizeTest, fromAPoorTimetable_neverWorse_andReachesTheLeast) {
    SchoolBuilder school = oneTeacher({1, 1, 1, 1}, 4);
    school.get().professores[0].diasMax = 2;
    const SchoolRun run(school.get(), Mode::Geminada);
    const search::Assignment start =
        startingAt(run.problem(), {{{Segunda, 0}}, {{Segunda, 2}}, {{Terca, 0}}, {{Quarta, 0}}});
    const exact::CbcSolver cbc;
    const search::FlatProblem flat(run.problem());
    search::FixAndOptimize parts(flat, cbc);
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    const int given = search::qualityCost(run.problem(), start).total;
    ASSERT_GT(given, 0);
    for (int solves = 1; solves <= parts.parts(); ++solves) {
        search::FixAndOptimize fresh(flat, cbc);
        const search::Assignment improved = fresh.improve(start, solves, far, nullptr);
        EXPECT_LE(search::qualityCost(run.problem(), improved).total, given);
        EXPECT_EQ(search::placedLessons(run.problem(), improved), search::placedLessons(run.problem(), start));
    }
    EXPECT_EQ(search::qualityCost(run.problem(), parts.improve(start, parts.parts(), far, nullptr)).total, 0);
}

// More rounds of the quality step (what more time buys) never end with a worse timetable: each budget repeats the
// smaller one's rounds and adds more. Rounds are counted, not timed, so the check holds on any machine.
TEST(FixAndOptimizeTest, moreRounds_neverAWorseTimetable) {
    const exact::CbcSolver cbc;
    for (SchoolBuilder (*make)() : {daysOver, doubles, oneDay}) {
        SchoolBuilder school = make();
        for (Mode mode : {Mode::Geminada, Mode::Distribuida}) {
            const SchoolRun run(school.get(), mode);
            int last = -1;
            for (int rounds = 1; rounds <= 3; ++rounds) {
                search::Settings settings;
                settings.exact = &cbc;
                settings.seconds = 3600.0; // no deadline cuts a round short
                settings.qualityRounds = rounds;
                const search::Result result =
                    search::Solver(run.problem()).run(search::emptyAssignment(run.problem()), settings);
                if (last >= 0) {
                    EXPECT_LE(result.quality.total, last) << rounds << " rounds";
                }
                last = result.quality.total;
            }
        }
    }
}

// Three classes sharing four teachers who each want two days: enough cells and choices that the annealing does not
// end at once, small enough for the tests.
SchoolBuilder sharedTeachers() {
    SchoolBuilder school;
    school.shift("MATUTINO", kWeek, kFourSlots);
    std::vector<int> teachers;
    for (int t = 0; t < 4; ++t)
        teachers.push_back(school.teacher("PROF " + std::to_string(t)));
    for (int c = 0; c < 3; ++c) {
        const int series = school.series("SERIE " + std::to_string(c), "MATUTINO");
        for (int t = 0; t < 4; ++t)
            school.load(series, school.subject("DISC " + std::to_string(c) + std::to_string(t)), 4 + (c + t) % 2,
                        teachers[t]);
        school.schoolClass(std::to_string(c + 1) + "A", series);
    }
    for (TeacherInfo& teacher : school.get().professores)
        teacher.diasMax = 2;
    school.get().series[0].disciplinas[0].aulasDuplas = 2;
    return school;
}

// A larger budget (the seconds of a run bounded by its work alone, so the check holds on a busy machine) never
// ends with a worse timetable: its rounds repeat the smaller budget's and go further, and the exact solve beside
// them does not depend on the budget.
TEST(FixAndOptimizeTest, largerBudget_neverAWorseTimetable) {
    const exact::CbcSolver cbc;
    for (SchoolBuilder (*make)() : {sharedTeachers, doubles, daysOver}) {
        SchoolBuilder school = make();
        for (Mode mode : {Mode::Geminada, Mode::Distribuida}) {
            const SchoolRun run(school.get(), mode);
            int last = -1;
            for (double seconds : {0.25, 0.5, 1.0, 2.0, 4.0}) {
                search::Settings settings;
                settings.exact = &cbc;
                settings.clockLimit = false;
                settings.seconds = seconds;
                const search::Result result =
                    search::Solver(run.problem()).run(search::emptyAssignment(run.problem()), settings);
                ASSERT_GE(result.costBound, 0);
                EXPECT_LE(result.costBound, result.quality.total);
                if (last >= 0) {
                    EXPECT_LE(result.quality.total, last) << seconds << " s";
                }
                last = result.quality.total;
            }
        }
    }
}

// With the exact solver too, a run bounded by its work alone repeats exactly: no solve (the placement's, the parts',
// the bound's beside the quality step) is cut by the clock then, however busy the machine.
TEST(FixAndOptimizeTest, workBoundedRun_repeatsExactly) {
    const exact::CbcSolver cbc;
    SchoolBuilder school = sharedTeachers();
    for (Mode mode : {Mode::Geminada, Mode::Distribuida}) {
        const SchoolRun run(school.get(), mode);
        search::Settings settings;
        settings.exact = &cbc;
        settings.clockLimit = false;
        settings.seconds = 1.0;
        const search::Assignment empty = search::emptyAssignment(run.problem());
        const search::Result first = search::Solver(run.problem()).run(empty, settings);
        const search::Result second = search::Solver(run.problem()).run(empty, settings);
        EXPECT_TRUE(first.assignment == second.assignment);
        EXPECT_EQ(first.costBound, second.costBound);
    }
}

// On a small school the exact solve beside the quality step hands over its timetable when it is as good: the run
// ends at the least cost worked out by hand, with the bound proving it (the "ótima" the user sees).
TEST(FixAndOptimizeTest, smallSchool_endsAtItsProvedLeast) {
    const exact::CbcSolver cbc;
    for (const CostCase& c :
         {CostCase{"daysOver", Mode::Distribuida, daysOver, 54}, CostCase{"forcedGap", Mode::Geminada, forcedGap, 3},
          CostCase{"forcedGap", Mode::Distribuida, forcedGap, 3}}) {
        SchoolBuilder school = c.school();
        const SchoolRun run(school.get(), c.mode);
        search::Settings settings;
        settings.exact = &cbc;
        settings.clockLimit = false;
        const search::Result result =
            search::Solver(run.problem()).run(search::emptyAssignment(run.problem()), settings);
        EXPECT_EQ(result.quality.total, c.cost) << c.name;
        EXPECT_EQ(result.costBound, c.cost) << c.name;
    }
}

} // namespace
