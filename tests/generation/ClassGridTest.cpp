#include "generation/TimetableRows.hpp"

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

    ASSERT_EQ(result.cabecalho.size(), 4u);
    const ClassGridRow& header = result.cabecalho[0];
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
    EXPECT_EQ(result.cabecalho[1].horario, "07:00 - 07:50");
    EXPECT_EQ(result.cabecalho[2].horario, "07:50 - 08:40");
    EXPECT_EQ(result.cabecalho[3].horario, "08:40 - 09:30");
    for (std::size_t r = 1; r < 4; ++r) {
        EXPECT_EQ(result.cabecalho[r].nivelCurso, "1A");
        // The shift does not run at the weekend: those cells hold no lesson.
        EXPECT_EQ(result.cabecalho[r].dias[Domingo], "Não Letivo");
        EXPECT_EQ(result.cabecalho[r].dias[Sabado], "Não Letivo");
    }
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
    ASSERT_EQ(result.gerarHorarios.size(), 1u);
    EXPECT_EQ(result.gerarHorarios[0].nivelCurso, "1A");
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

    ASSERT_EQ(result.gerarHorarios.size(), 1u);
    const WorkItemRow& item = result.gerarHorarios[0];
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
