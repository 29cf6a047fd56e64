#include "generation/TimeLine.hpp"

#include <gtest/gtest.h>

#include "generation/Generator.hpp"
#include "generation/TimetableEditor.hpp"

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

TEST(TimeLine, SlotsOverlapExactlyWhenTheyShareAMinute) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool overlap;
    };
    const std::vector<Case> cases = {
        {"same slot", "07:00 - 07:50", "07:00 - 07:50", true},
        {"afternoon starts inside the morning slot", "07:00 - 07:50", "07:30 - 08:20", true},
        {"one inside the other", "07:00 - 09:00", "07:50 - 08:40", true},
        {"one ends as the other starts", "07:00 - 07:50", "07:50 - 08:40", false},
        {"apart", "07:00 - 07:50", "13:00 - 13:50", false},
        {"no time span, same text", "manhã", "manhã", true},
        {"no time span, other text", "manhã", "07:00 - 07:50", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slotsOverlap(c.a, c.b), c.overlap);
        const TimeLine line({c.a, c.b});
        EXPECT_EQ(line.overlap(0, 1), c.overlap);
    }
    // Slots that overlap nothing are atoms of their own, in slot order: slot k is atom k.
    const TimeLine apart({"07:00 - 07:50", "13:00 - 13:50", "07:50 - 08:40"});
    EXPECT_EQ(apart.atoms(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(apart.atomsOf(k), std::vector<int>{k});
}

const std::vector<std::string> kMorning = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"};
const std::vector<std::string> kAfternoon = {"07:30 - 08:20", "08:20 - 09:10", "09:10 - 10:00"};

// Two shifts that overlap in time, Monday to Friday, one class each; ANA teaches MATEMATICA in both, each class has
// a second subject of its own teacher.
struct OverlappingShifts {
    Snapshot snapshot;
    int morningClass = 0;
    int afternoonClass = 0;
    int mat = 0;
    int ana = 0;

    OverlappingShifts() {
        SchoolFixture school;
        const std::vector<int> week = {Segunda, Terca, Quarta, Quinta, Sexta};
        school.shift("MATUTINO", week, kMorning);
        school.shift("VESPERTINO", week, kAfternoon);
        mat = school.subject("MATEMATICA", "MAT");
        const int por = school.subject("PORTUGUES", "POR");
        const int his = school.subject("HISTORIA", "HIS");
        ana = school.teacher("ANA");
        const int morning = school.series("1 SERIE", "MATUTINO");
        school.load(morning, mat, 3, ana);
        school.load(morning, por, 3, school.teacher("BIA"));
        const int afternoon = school.series("2 SERIE", "VESPERTINO");
        school.load(afternoon, mat, 3, ana);
        school.load(afternoon, his, 3, school.teacher("CAIO"));
        morningClass = school.schoolClass("1A", morning);
        afternoonClass = school.schoolClass("2A", afternoon);
        snapshot = school.get();
    }
};

// Every lesson of the teacher, as day and time span, read from the generated class grids.
std::vector<std::pair<int, Interval>> lessonsOf(const Result& result, int codProf) {
    std::vector<std::pair<int, Interval>> lessons;
    for (const ClassGridRow& row : timetableRows(result).cabecalho)
        for (int day = 0; day < kDayCount; ++day)
            if (row.codProf[day] == codProf)
                lessons.emplace_back(day, *intervalOf(row.horario));
    return lessons;
}

TEST(TimeLine, OverlappingShifts_noTeacherGivesTwoLessonsAtOnce_inAnyMode) {
    const OverlappingShifts school;
    for (const Mode mode : {Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida}) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
        const Result result = generate(school.snapshot, mode);
        EXPECT_EQ(result.summary.lessonsPlaced, 12);
        const auto lessons = lessonsOf(result, school.ana);
        EXPECT_EQ(lessons.size(), 6U);
        for (std::size_t i = 0; i < lessons.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(lessons[i].first == lessons[j].first && overlaps(lessons[i].second, lessons[j].second))
                    << "day " << lessons[i].first << " at " << lessons[i].second.start << " and "
                    << lessons[j].second.start;
        const TimetableChecker checker(school.snapshot, mode);
        EXPECT_EQ(checker.check(result), std::vector<std::string>{});

        // The checker sees the clash when one of ANA's afternoon lessons is swapped onto the day of a morning one
        // at the same slot row (a third of each slot overlaps).
        TimetableRows clashing = timetableRows(result);
        const auto rowOf = [&](const std::string& turma, int row) -> ClassGridRow& {
            int seen = -1;
            for (ClassGridRow& r : clashing.cabecalho)
                if (r.nivelCurso == turma && r.horario != kHeaderHorario && ++seen == row)
                    return r;
            throw std::logic_error("no such row");
        };
        bool swapped = false;
        for (int row = 0; row < 3 && !swapped; ++row) {
            ClassGridRow& morning = rowOf("1A", row);
            ClassGridRow& afternoon = rowOf("2A", row);
            for (int from = 0; from < kDayCount && !swapped; ++from)
                for (int to = 0; to < kDayCount && !swapped; ++to)
                    if (afternoon.codProf[from] == school.ana && morning.codProf[to] == school.ana &&
                        afternoon.codProf[to] != school.ana) {
                        std::swap(afternoon.dias[from], afternoon.dias[to]);
                        std::swap(afternoon.prof[from], afternoon.prof[to]);
                        std::swap(afternoon.codProf[from], afternoon.codProf[to]);
                        std::swap(afternoon.codDisc[from], afternoon.codDisc[to]);
                        swapped = true;
                    }
        }
        ASSERT_TRUE(swapped);
        bool reported = false;
        for (const std::string& problem : checker.check(clashing))
            reported = reported || problem.find("two lessons at once") != std::string::npos;
        EXPECT_TRUE(reported);
    }
}

TEST(TimeLine, HandEditor_refusesALessonOverlappingTheTeachersLessonOfTheOtherShift) {
    const OverlappingShifts school;
    // ANA: the morning class's MATEMATICA on Monday, the afternoon class's on Tuesday.
    std::vector<StoredCell> cells;
    for (const std::string& slot : kMorning)
        cells.push_back({school.morningClass, Segunda, slot, school.mat, school.ana});
    for (const std::string& slot : kAfternoon)
        cells.push_back({school.afternoonClass, Terca, slot, school.mat, school.ana});
    TimetableEditor editor(school.snapshot, Mode::Geminada, cells, {});
    ASSERT_EQ(editor.loadProblems(), std::vector<std::string>{});
    const int grid = editor.gridOfClass(school.afternoonClass);
    const auto lesson = editor.lessonAt(grid, {0, Terca});
    ASSERT_TRUE(lesson);
    const CellVerdict verdict = editor.moveVerdict(*lesson, {0, Segunda});
    EXPECT_EQ(verdict.kind, Verdict::Refused);
    EXPECT_EQ(verdict.motivo, "professor já ocupado na turma 1A");
    EXPECT_FALSE(editor.move(*lesson, {0, Segunda}).accepted);
    EXPECT_TRUE(editor.move(*lesson, {0, Quarta}).accepted);
}

} // namespace
} // namespace generation::testing
