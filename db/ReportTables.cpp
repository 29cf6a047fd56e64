#include "db/TimetableRows.hpp"
#include "generation/Text.hpp"

namespace db {

using generation::kDayCount;
using generation::kHeaderHorario;
using generation::kNaoLetivo;
using generation::shortTeacherName;
using generation::trim;

namespace {

constexpr std::array<std::string_view, kDayCount> kCaptions = {
    "DOMINGO", "SEGUNDA FEIRA", "TERÇA FEIRA", "QUARTA FEIRA", "QUINTA FEIRA", "SEXTA FEIRA", "SÁBADO"};

// The heading of a class's timetable, as the class view shows it: "6º ANO - TURMA 6º A (MATUTINO)".
std::string classHeading(const ClassGridRow& row) {
    return generation::classHeading(row.seriePeriodo, row.nivelCurso, row.turno);
}

// The heading of a teacher's timetable in one shift: "PROF.: ANA MARIA SOUZA - TURNO (MATUTINO)".
std::string teacherHeading(const TeacherGridRow& row) {
    std::string heading = "PROF.: " + trim(row.professor);
    if (const std::string shift = trim(row.turno); !shift.empty())
        heading += " - TURNO (" + shift + ")";
    return heading;
}

// A lesson prints its subject, its teacher and its class, each left out on a sheet whose heading names it: a
// teacher's own sheet gives no teacher, a class's own sheet no class. Locks are not printed: the sheets are for
// students and teachers, the pins stay on screen.
template <typename TeacherOfDay, typename SeriesOfDay>
PrintRow worded(const std::string& horario, const DayTexts& dias, TeacherOfDay teacherOfDay, SeriesOfDay seriesOfDay,
                int semPer, int ano, const std::string& heading) {
    PrintRow row;
    const bool title = horario == kHeaderHorario;
    row.horario = title ? "HORÁRIO" : horario;
    if (title)
        row.titulo = heading;
    row.semPer = semPer;
    row.ano = ano;
    for (int day = 0; day < kDayCount; ++day) {
        if (dias[day].empty())
            continue;
        if (title) {
            row.dias[day] = kCaptions[day];
        } else if (dias[day] == kNaoLetivo) {
            row.dias[day] = kNaoLetivo;
        } else {
            const std::string teacher = teacherOfDay(day);
            const std::string series = trim(seriesOfDay(day));
            row.dias[day] = trim(dias[day]) + (teacher.empty() ? std::string() : " - " + teacher) +
                            (series.empty() ? std::string() : " - " + series);
        }
    }
    return row;
}

} // namespace

std::vector<PrintRow> buildClassReportTable(const std::vector<ClassGridRow>& rows, int semPer, int ano) {
    std::vector<PrintRow> report;
    report.reserve(rows.size());
    for (const ClassGridRow& row : rows)
        report.push_back(worded(
            row.horario, row.dias, [&row](int day) { return shortTeacherName(row.prof[day]); },
            [](int) { return std::string(); }, semPer, ano, classHeading(row)));
    return report;
}

std::vector<PrintRow> buildTeacherReportTable(const std::vector<TeacherGridRow>& rows, int semPer, int ano) {
    std::vector<PrintRow> report;
    report.reserve(rows.size());
    for (const TeacherGridRow& row : rows)
        report.push_back(worded(
            row.horario, row.dias, [](int) { return std::string(); }, [&row](int day) { return row.periodo[day]; },
            semPer, ano, teacherHeading(row)));
    return report;
}

} // namespace db
