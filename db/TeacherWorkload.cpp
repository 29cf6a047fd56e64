#include "db/TeacherWorkload.hpp"

#include "db/Lookups.hpp"

namespace db {

namespace {

// The teacher's flag and lessons columns of a shift; empty for any other text.
struct ShiftColumns {
    QString flag;
    QString lessons;
};

ShiftColumns columnsOf(const QString& shift) {
    if (shift == QLatin1String("MATUTINO"))
        return {QStringLiteral("MATUTINO"), QStringLiteral("MAT_AULA")};
    if (shift == QLatin1String("VESPERTINO"))
        return {QStringLiteral("VESPERTINO"), QStringLiteral("VESP_AULA")};
    if (shift == QLatin1String("NOTURNO"))
        return {QStringLiteral("NOTURNO"), QStringLiteral("NOT_AULA")};
    return {};
}

const QString teachersSql = QStringLiteral("SELECT DISTINCT P.COD, P.PROFESSOR FROM PROFESSOR P, "
                                           "PROFESSOR_DISCIPLINA PD WHERE P.COD = PD.COD AND PD.COD_DISCIPLINA = ? "
                                           "AND P.DESATIVADO IS DISTINCT FROM 'S'");

} // namespace

NamedKeys TeacherWorkload::choices(const QString& sql, const QVariantList& params) {
    return Lookups::of(m_connection.query(sql + QStringLiteral(" ORDER BY P.PROFESSOR ASC"), params),
                       QStringLiteral("PROFESSOR"));
}

NamedKeys TeacherWorkload::teachersOf(int subject) {
    return choices(teachersSql, {subject});
}

std::optional<NamedKeys> TeacherWorkload::teachersOf(int subject, const QString& shift) {
    const ShiftColumns columns = columnsOf(shift);
    if (columns.flag.isEmpty())
        return std::nullopt;
    return choices(teachersSql + QStringLiteral(" AND P.") + columns.flag + QStringLiteral(" = 'S'"), {subject});
}

int TeacherWorkload::limit(int teacher, const QString& shift) {
    const ShiftColumns columns = columnsOf(shift);
    if (columns.lessons.isEmpty())
        return 0;
    const ResultSet rows = m_connection.query(QStringLiteral("SELECT ") + columns.lessons +
                                                  QStringLiteral(" AS LIMITE FROM PROFESSOR WHERE COD = ?"),
                                              {teacher});
    return rows.isEmpty() ? 0 : rows.integer(0, QStringLiteral("LIMITE"));
}

int TeacherWorkload::loadInOtherSeries(int teacher, int series, const QString& shift) {
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT SUM(SMD.QTD_AULA) AS QTD FROM SERIE_MODULO_DISCIPLINA SMD, SERIE_MODULO SM "
                       "WHERE SMD.COD_PROFESSOR = ? AND SMD.COD = SM.COD AND SMD.COD <> ? AND SM.TURNO = ?"),
        {teacher, series, shift});
    return rows.isEmpty() ? 0 : rows.integer(0, QStringLiteral("QTD"));
}

Workload TeacherWorkload::check(int teacher, const QString& teacherName, int series, const QString& shift,
                                const SeriesLoads& seriesLoads) {
    Workload workload{limit(teacher, shift), loadInOtherSeries(teacher, series, shift)};
    for (const SeriesLoad& load : seriesLoads) {
        if (load.teacher == teacherName)
            workload.load += load.lessons;
    }
    return workload;
}

} // namespace db
