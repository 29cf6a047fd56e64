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

int TeacherWorkload::loadInOtherClasses(int teacher, int schoolClass, const QString& shift) {
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT SUM(SMD.QTD_AULA) AS QTD FROM TURMA_PROFESSOR TP JOIN SERIE_MODULO_DISCIPLINA SMD ON "
                       "SMD.COD_CARGA = TP.COD_CARGA JOIN TURMA T ON T.COD = TP.COD_TURMA JOIN TURMA C ON C.COD = ? "
                       "WHERE TP.COD_PROFESSOR = ? AND T.COD <> C.COD AND T.TURNO = ? AND T.SEM_PER IS NOT DISTINCT "
                       "FROM C.SEM_PER AND T.ANO IS NOT DISTINCT FROM C.ANO"),
        {schoolClass, teacher, shift});
    return rows.isEmpty() ? 0 : rows.integer(0, QStringLiteral("QTD"));
}

Workload TeacherWorkload::check(int teacher, const QString& teacherName, int schoolClass, const QString& shift,
                                const SeriesLoads& classLoads) {
    Workload workload{limit(teacher, shift), loadInOtherClasses(teacher, schoolClass, shift)};
    for (const SeriesLoad& load : classLoads) {
        if (load.teacher == teacherName)
            workload.load += load.lessons;
    }
    return workload;
}

} // namespace db
