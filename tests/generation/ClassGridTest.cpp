#include <algorithm>
#include <tuple>

#include "generation/TimetableResult.hpp"

#include "SchoolFixture.hpp"

namespace generation::testing {
namespace {

class ClassGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta},
                     {"08:40 - 09:30", "07:00 - 07:50", "07:50 - 08:40"});
        subject = school.subject("MATEMATICA", "MAT");
        teacher = school.teacher("ANA MARIA SOUZA");
        series = school.series("1 SERIE", "MATUTINO");
        school.load(series, subject, 2, teacher);
    }

    SchoolFixture school;
    int subject = 0;
    int teacher = 0;
    int series = 0;
};

TEST_F(ClassGridTest, layout_headerThenSlotsByStartTime_withHeaderTexts) {
    school.schoolClass("1A", series);
    const Result result = generate(school.get(), Mode::Geminada);

    const std::vector<ClassGridRow> rows = timetableRows(result).cabecalho;
    ASSERT_EQ(rows.size(), 4u);
    const ClassGridRow& header = rows[0];
    EXPECT_EQ(header.horario, "Horario");
    EXPECT_EQ(header.dias[Domingo], "Domingo - MATUTINO - 1 SERIE");
    EXPECT_EQ(header.dias[Segunda], "Segunda");
    EXPECT_EQ(header.dias[Terca], "Terca");
    EXPECT_EQ(header.dias[Sabado], "Sabado");
    EXPECT_EQ(header.curso, "ENSINO MEDIO");
    EXPECT_EQ(header.nivelCurso, "1A");
    EXPECT_EQ(header.seriePeriodo, "1 SERIE");
    EXPECT_EQ(header.turno, "MATUTINO");
    EXPECT_EQ(header.semPer, 1);
    EXPECT_EQ(header.ano, 2026);
    EXPECT_EQ(rows[1].horario, "07:00 - 07:50");
    EXPECT_EQ(rows[2].horario, "07:50 - 08:40");
    EXPECT_EQ(rows[3].horario, "08:40 - 09:30");
    for (std::size_t r = 1; r < 4; ++r) {
        EXPECT_EQ(rows[r].nivelCurso, "1A");
        // The shift does not run at the weekend: those cells hold no lesson.
        EXPECT_EQ(rows[r].dias[Domingo], "Não Letivo");
        EXPECT_EQ(rows[r].dias[Sabado], "Não Letivo");
    }
}

// The engine's timetable: the class's week (its rows by start time, the weekend no school day) and each lesson
// with its item, its cell, the slot's minutes and its block (lessons of one day in consecutive rows), unlocked and
// with no room in a school without rooms.
TEST_F(ClassGridTest, timetable_givesTheWeekAndEachLessonWithItsCellSpanAndBlock) {
    school.schoolClass("1A", series);
    const Result result = generate(school.get(), Mode::NaoGeminada);
    ASSERT_EQ(result.weeks.size(), 1u);
    const ClassWeek& week = result.weeks[0];
    EXPECT_EQ(result.classes[std::size_t(week.turma)].nome, "1A");
    EXPECT_EQ(result.classes[std::size_t(week.turma)].week, 0);
    EXPECT_EQ(week.horarios, (std::vector<std::string>{"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"}));
    EXPECT_TRUE(week.naoLetivo[0][Domingo]);
    EXPECT_FALSE(week.naoLetivo[0][Segunda]);
    ASSERT_EQ(result.lessons.size(), 2u);
    for (const TimetableLesson& lesson : result.lessons) {
        EXPECT_EQ(result.itemOf(lesson).disciplina, "MATEMATICA");
        EXPECT_EQ(lesson.span, intervalOf(week.horarios[std::size_t(lesson.row)]));
        EXPECT_FALSE(lesson.locked);
        EXPECT_FALSE(lesson.room.has_value());
    }
    std::vector<TimetableLesson> byDay = result.lessons;
    std::sort(byDay.begin(), byDay.end(), [](const TimetableLesson& a, const TimetableLesson& b) {
        return std::tie(a.day, a.row) < std::tie(b.day, b.row);
    });
    const TimetableLesson& first = byDay[0];
    const TimetableLesson& second = byDay[1];
    EXPECT_EQ(first.block, 0);
    EXPECT_EQ(second.block, first.day == second.day && second.row == first.row + 1 ? 0 : 1);
    EXPECT_TRUE(result.semProfessor.empty());
    EXPECT_TRUE(result.itens[0].placed);
}

TEST_F(ClassGridTest, nonSchoolCell_isPerSlotDay_notPerDay) {
    school.unmarkSeries(series, Quinta, "07:50 - 08:40");
    school.schoolClass("1A", series);
    const Result result = generate(school.get(), Mode::Geminada);

    const std::vector<ClassGridRow> block = blockOf(result, "1A");
    ASSERT_EQ(block.size(), 4u);
    EXPECT_NE(block[1].dias[Quinta], "Não Letivo");
    EXPECT_EQ(block[2].dias[Quinta], "Não Letivo");
    EXPECT_NE(block[3].dias[Quinta], "Não Letivo");
    EXPECT_TRUE(cellsOf(result, "1A", "MATEMATICA").size() == 2u);
}

TEST_F(ClassGridTest, twoShiftsOfOneName_addUpTheirSlots) {
    school.shift("MATUTINO", {Segunda}, {"07:25 - 07:50"});
    school.schoolClass("1A", series);
    const Result result = generate(school.get(), Mode::Geminada);

    const std::vector<ClassGridRow> block = blockOf(result, "1A");
    ASSERT_EQ(block.size(), 5u);
    EXPECT_EQ(block[1].horario, "07:00 - 07:50");
    EXPECT_EQ(block[2].horario, "07:25 - 07:50");
    EXPECT_EQ(block[3].horario, "07:50 - 08:40");
}

TEST_F(ClassGridTest, onlyClassesOfThePeriodAndYear_withATaughtSubject_takePart) {
    school.schoolClass("1A", series);
    school.schoolClass("OUTRO ANO", series, 1, 2025);
    school.schoolClass("OUTRO PERIODO", series, 2, 2026);
    const int untaught = school.series("2 SERIE", "MATUTINO");
    school.load(untaught, subject, 2, 0);
    school.schoolClass("2A", untaught);
    const Result result = generate(school.get(), Mode::Geminada);

    EXPECT_EQ(result.summary.classes, 1);
    EXPECT_EQ(blockOf(result, "OUTRO ANO").size(), 0u);
    EXPECT_EQ(blockOf(result, "OUTRO PERIODO").size(), 0u);
    EXPECT_EQ(blockOf(result, "2A").size(), 0u);
    ASSERT_EQ(timetableRows(result).gerarHorarios.size(), 1u);
    EXPECT_EQ(timetableRows(result).gerarHorarios[0].nivelCurso, "1A");
}

TEST_F(ClassGridTest, unknownShift_givesHeaderOnly) {
    const int other = school.series("EJA", "INTEGRAL");
    school.load(other, subject, 1, teacher);
    school.schoolClass("EJA A", other);
    const Result result = generate(school.get(), Mode::Geminada);

    ASSERT_EQ(blockOf(result, "EJA A").size(), 1u);
    EXPECT_FALSE(itemOf(result, "EJA A", "MATEMATICA")->placed);
}

TEST_F(ClassGridTest, workList_rowPerClassAndSubject_withTheWholeClassName) {
    const std::string longName = "TURMA DE NOME MUITO COMPRIDO, ÚLTIMA";
    school.schoolClass(longName, series);
    const Result result = generate(school.get(), Mode::Geminada);

    ASSERT_EQ(timetableRows(result).gerarHorarios.size(), 1u);
    const WorkItemRow item = timetableRows(result).gerarHorarios[0];
    // The pending list and the summary name the class in full, however long the registry lets it be.
    EXPECT_EQ(item.nivelCurso, longName);
    EXPECT_EQ(item.qtdAula, 2);
    EXPECT_EQ(item.nomeProfessor, "ANA MARIA SOUZA");
    EXPECT_EQ(item.codProf, teacher);
    EXPECT_EQ(item.codDisciplina, subject);
    EXPECT_EQ(item.siglaDisc, "MAT");
    EXPECT_EQ(item.siglaCurso, "EM");
    EXPECT_EQ(item.prioridade, "");
    EXPECT_TRUE(item.placed);
    EXPECT_EQ(blockOf(result, longName).at(0).nivelCurso, longName);
}

TEST_F(ClassGridTest, lessonCell_carriesTeacherCodesAndAbbreviations) {
    school.schoolClass("1A", series);
    const Result result = generate(school.get(), Mode::Geminada);

    const auto cells = cellsOf(result, "1A", "MATEMATICA");
    ASSERT_EQ(cells.size(), 2u);
    const ClassGridRow& row = blockOf(result, "1A")[cells[0].first + 1];
    const int day = cells[0].second;
    EXPECT_EQ(row.prof[day], "ANA MARIA SOUZA");
    EXPECT_EQ(row.siglaDisc[day], "MAT");
    EXPECT_EQ(row.codProf[day], teacher);
    EXPECT_EQ(row.codDisc[day], subject);
    EXPECT_EQ(row.siglaCurso, "EM");
}

} // namespace
} // namespace generation::testing
