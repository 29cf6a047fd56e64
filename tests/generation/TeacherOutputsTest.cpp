#include <gtest/gtest.h>

#include "db/TimetableRows.hpp"
#include "generation/Text.hpp"

namespace db {
namespace {

using namespace generation;

ClassGridRow header(const std::string& turno, const std::string& serie) {
    ClassGridRow row;
    row.horario = "Horario";
    for (int day = 0; day < kDayCount; ++day)
        row.dias[day] = kDayNames[day];
    row.dias[Domingo] = "Domingo - " + turno + " - " + serie;
    row.turno = turno;
    row.seriePeriodo = serie;
    return row;
}

ClassGridRow slot(const std::string& turno, const std::string& curso, const std::string& serie,
                  const std::string& horario) {
    ClassGridRow row;
    row.horario = horario;
    row.turno = turno;
    row.curso = curso;
    row.seriePeriodo = serie;
    row.siglaCurso = "EM";
    return row;
}

void lesson(ClassGridRow& row, int day, const std::string& subject, const std::string& teacher) {
    row.dias[day] = subject;
    row.prof[day] = teacher;
    row.siglaDisc[day] = subject.substr(0, 3);
}

ShiftInfo shift(const std::string& name, std::vector<std::pair<std::string, std::string>> slots) {
    ShiftInfo shift;
    shift.nome = name;
    for (const auto& [start, end] : slots)
        shift.horarios.push_back({start, end});
    return shift;
}

TEST(ShortTeacherNameTest, keepsFirstAndLastWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ANA", "ANA"},
        {"  ANA  ", "ANA"},
        {"ANA SOUZA", "ANA SOUZA"},
        {"ANA MARIA SOUZA", "ANA SOUZA"},
        {"\tMARIA DA SILVA SANTOS\r\n", "MARIA SANTOS"},
        {"JOSÉ  D'ÁVILA", "JOSÉ D'ÁVILA"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(shortTeacherName(name), expected) << name;
}

TEST(CountTeacherHoursTest, oneRowPerTeacherAndShift_withTheCourseOfTheLastSlot) {
    ClassGridRow a = slot("VESPERTINO", "ENSINO MEDIO", "1 SERIE", "13:00 - 13:50");
    ClassGridRow b = slot("VESPERTINO", "TECNICO", "MODULO 1", "13:00 - 13:50");
    ClassGridRow n = slot("NOTURNO", "TECNICO", "MODULO 2", "19:00 - 19:50");
    lesson(a, Segunda, "MATEMATICA", "ANA SOUZA");
    lesson(a, Terca, "MATEMATICA", "ANA SOUZA");
    lesson(a, Quarta, "MATEMATICA", "ANA SOUZA");
    lesson(b, Quinta, "FISICA", "ANA SOUZA");
    lesson(b, Sexta, "FISICA", "ANA SOUZA");
    lesson(b, Segunda, "FISICA", "ana souza");
    lesson(n, Segunda, "FISICA", "ANA SOUZA");
    const std::vector<ClassGridRow> rows = {header("VESPERTINO", "1 SERIE"), a, b, n};

    const auto hours = countTeacherHours(rows, 2, 2027);

    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(hours[0].professor, "ANA SOUZA");
    EXPECT_EQ(hours[0].turno, "VESPERTINO");
    EXPECT_EQ(hours[0].totalHoras, 5);
    EXPECT_EQ(hours[0].curso, "TECNICO"); // Friday is the last of the five slots
    EXPECT_EQ(hours[0].semPer, 2);
    EXPECT_EQ(hours[0].ano, 2027);
    EXPECT_EQ(hours[1].professor, "ana souza"); // names differing in case count apart
    EXPECT_EQ(hours[1].totalHoras, 1);
    EXPECT_EQ(hours[2].turno, "NOTURNO");
    EXPECT_EQ(hours[2].totalHoras, 1);
    EXPECT_TRUE(
        countTeacherHours({header("MATUTINO", "X"), slot("MATUTINO", "C", "X", "07:00 - 07:50")}, 1, 1).empty());
}

class TeacherGridsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shifts = {shift("VESPERTINO", {{"17:10", "18:00"}, {"18:00", "18:50"}}),
                  shift("NOTURNO", {{"18:00", "18:50"}, {"18:50", "19:40"}}), shift("MATUTINO", {{"07:00", "07:50"}})};
        ClassGridRow afternoon = slot("VESPERTINO", "ENSINO MEDIO", "3 SERIE", "18:00 - 18:50");
        lesson(afternoon, Quarta, "QUIMICA", "CARLOS LIMA");
        ClassGridRow night = slot("NOTURNO", "TECNICO", "MODULO 1", "18:50 - 19:40");
        lesson(night, Sabado, "REDES", "CARLOS LIMA");
        lesson(night, Segunda, "BANCO", "BETO");
        classRows = {header("VESPERTINO", "3 SERIE"), afternoon, header("NOTURNO", "MODULO 1"), night};
    }

    std::vector<ShiftInfo> shifts;
    std::vector<ClassGridRow> classRows;
};

TEST_F(TeacherGridsTest, blockPerShiftAndTeacher_inShiftOrder_titleThenSlots) {
    const auto rows = buildTeacherGrids(classRows, shifts, 1, 2026);

    // VESPERTINO: CARLOS (3 rows); NOTURNO: BETO, CARLOS (3 rows each).
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].horario, "Horario");
    EXPECT_EQ(rows[0].dias[Domingo], "Domingo - VESPERTINO");
    EXPECT_EQ(rows[0].dias[Segunda], "Segunda");
    EXPECT_EQ(rows[0].professor, "CARLOS LIMA");
    EXPECT_EQ(rows[1].horario, "17:10 - 18:00");
    EXPECT_EQ(rows[2].horario, "18:00 - 18:50");
    EXPECT_EQ(rows[3].professor, "BETO");
    EXPECT_EQ(rows[3].turno, "NOTURNO");
    EXPECT_EQ(rows[6].professor, "CARLOS LIMA");
    EXPECT_EQ(rows[6].turno, "NOTURNO");
    EXPECT_EQ(rows[6].semPer, 1);
    EXPECT_EQ(rows[6].ano, 2026);
}

TEST_F(TeacherGridsTest, fill_matchesShiftAndTimeText_soALessonStaysInItsShiftsBlock) {
    auto rows = buildTeacherGrids(classRows, shifts, 1, 2026);
    fillTeacherGrids(classRows, rows);

    const TeacherGridRow& afternoon = rows[2]; // CARLOS, VESPERTINO, 18:00
    EXPECT_EQ(afternoon.dias[Quarta], "QUIMICA");
    EXPECT_EQ(afternoon.periodo[Quarta], "3 SERIE");
    EXPECT_EQ(afternoon.curso[Quarta], "ENSINO MEDIO");
    EXPECT_EQ(afternoon.prof[Quarta], "CARLOS LIMA");
    EXPECT_EQ(afternoon.siglaDisc[Quarta], "QUI");
    EXPECT_EQ(afternoon.siglaCur[Quarta], "EM");
    EXPECT_EQ(afternoon.turno, "VESPERTINO");
    const TeacherGridRow& night18 = rows[7]; // CARLOS, NOTURNO, 18:00
    EXPECT_EQ(night18.horario, "18:00 - 18:50");
    EXPECT_EQ(night18.dias[Quarta], "");
    EXPECT_EQ(rows[8].dias[Sabado], "REDES");
    EXPECT_EQ(rows[5].dias[Segunda], "BANCO");
    EXPECT_EQ(rows[4].dias[Segunda], "");
}

// Two classes of one series: the teacher's sheet names each lesson's class, not only its series.
TEST(TeacherGridsNamesTest, eachLessonNamesItsClass) {
    struct Case {
        std::string series, name, expected;
    };
    const std::vector<Case> cases = {
        {"6º ANO", "6º A", "6º ANO - 6º A"},
        {"6º ANO", "6º B", "6º ANO - 6º B"},
        {"6º ANO A", "6º ANO A", "6º ANO A"}, // the name holds the series
        {"3 SERIE", "", "3 SERIE"},
        {"ENSINO MÉDIO INTEGRADO AO TÉCNICO EM INFORMÁTICA", "TURMA DA MANHÃ",
         "ENSINO MÉDIO INTEGRADO AO TÉCNICO EM INFORMÁTICA -"}, // cut to the column's 50 characters
    };
    std::vector<ShiftInfo> shifts = {shift("MATUTINO", {{"07:00", "07:50"}})};
    for (const Case& c : cases) {
        ClassGridRow title = header("MATUTINO", c.series);
        title.nivelCurso = c.name;
        ClassGridRow row = slot("MATUTINO", "FUNDAMENTAL", c.series, "07:00 - 07:50");
        row.nivelCurso = c.name;
        lesson(row, Segunda, "ARTES", "ANA");
        auto rows = buildTeacherGrids({title, row}, shifts, 1, 2026);
        fillTeacherGrids({title, row}, rows);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].periodo[Segunda], c.expected) << c.name;
    }
}

TEST(ReportTablesTest, classRows_wordedAsSubjectTeacher_titleAsCaptions_headedByTheClass) {
    ClassGridRow headerRow;
    headerRow.horario = "Horario";
    headerRow.dias[Domingo] = "Domingo - MATUTINO - 1 SERIE";
    headerRow.dias[Segunda] = "Segunda";
    headerRow.dias[Terca] = "Terca";
    ClassGridRow slotRow = slot("MATUTINO", "ENSINO MEDIO", " 1 SERIE ", "07:00 - 07:50");
    lesson(slotRow, Segunda, " MATEMATICA ", " ANA MARIA SOUZA ");
    lesson(slotRow, Terca, "ARTES", "BETO LIMA");
    slotRow.dias[Domingo] = "Não Letivo";
    slotRow.nivelCurso = " 1 A ";
    ClassGridRow unnamed = slotRow; // a class stored without a name of its own: its heading names the series
    unnamed.nivelCurso.clear();

    headerRow.seriePeriodo = " 1 SERIE ";
    headerRow.nivelCurso = "1 A";
    headerRow.turno = "MATUTINO";
    const auto report = buildClassReportTable({headerRow, slotRow, unnamed}, 1, 2026);

    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].titulo, "1 SERIE - TURMA 1 A (MATUTINO)"); // the heading above the class's timetable
    EXPECT_EQ(report[1].titulo, "");
    EXPECT_EQ(report[0].horario, "HORÁRIO");
    EXPECT_EQ(report[0].dias[Domingo], "DOMINGO");
    EXPECT_EQ(report[0].dias[Segunda], "SEGUNDA FEIRA");
    EXPECT_EQ(report[0].dias[Terca], "TERÇA FEIRA");
    EXPECT_EQ(report[0].dias[Quarta], "");
    EXPECT_EQ(report[1].horario, "07:00 - 07:50");
    // The heading names the class: its lessons do not repeat it, nor the series.
    EXPECT_EQ(report[1].dias[Segunda], "MATEMATICA - ANA SOUZA");
    EXPECT_EQ(report[1].dias[Terca], "ARTES - BETO LIMA");
    EXPECT_EQ(report[2].dias[Segunda], "MATEMATICA - ANA SOUZA");
    EXPECT_EQ(report[1].dias[Domingo], "Não Letivo");
    EXPECT_EQ(report[1].dias[Quarta], "");
    EXPECT_EQ(report[1].semPer, 1);
    EXPECT_EQ(report[1].ano, 2026);

    // A class that is a series of its own, of the same name (as an XHSTT instance gives them), or whose name says
    // its series: the name once in the heading, one line however long.
    const std::pair<const char*, const char*> once[] = {
        {"ENSINO MEDIO INTEGRADO EM INFORMATICA 1A", "ENSINO MEDIO INTEGRADO EM INFORMATICA 1A"},
        {"1 SERIE", "1 SERIE B"}};
    for (const auto& [series, name] : once) {
        headerRow.seriePeriodo = series;
        headerRow.nivelCurso = name;
        EXPECT_EQ(buildClassReportTable({headerRow}, 1, 2026)[0].titulo, std::string(name) + " (MATUTINO)") << name;
    }
}

TEST(ReportTablesTest, teacherRows_takeTheSeriesOfTheLessonsDay_titleWithoutShift_headingWithIt) {
    TeacherGridRow title;
    title.horario = "Horario";
    for (int day = 0; day < kDayCount; ++day)
        title.dias[day] = kDayNames[day];
    title.dias[Domingo] = "Domingo - NOTURNO";
    TeacherGridRow slot;
    slot.horario = "19:00 - 19:50";
    slot.dias[Sabado] = "REDES";
    slot.prof[Sabado] = "CARLOS ALBERTO LIMA";
    slot.periodo[Sabado] = "MODULO 2";

    title.professor = "CARLOS ALBERTO LIMA";
    title.turno = "NOTURNO";
    const auto report = buildTeacherReportTable({title, slot}, 1, 2026);

    EXPECT_EQ(report[0].titulo, "PROF.: CARLOS ALBERTO LIMA - TURNO (NOTURNO)"); // the whole name, and the shift
    EXPECT_EQ(report[1].titulo, "");
    EXPECT_EQ(report[0].dias[Domingo], "DOMINGO");
    EXPECT_EQ(report[0].dias[Sabado], "SÁBADO");
    // The teacher's own sheet does not repeat their name in every cell: the heading names them.
    EXPECT_EQ(report[1].dias[Sabado], "REDES - MODULO 2");
}

} // namespace
} // namespace db
