#include "db/SeriesLoad.hpp"

namespace db {

SeriesLoad SeriesLoad::fromRow(const ResultSet& rows, int row) {
    SeriesLoad load;
    load.key = rows.integer(row, QStringLiteral("COD_CARGA"));
    load.series = rows.integer(row, QStringLiteral("COD"));
    load.subject = rows.text(row, QStringLiteral("DISCIPLINA"));
    load.subjectKey = rows.integer(row, QStringLiteral("COD_DISCIPLINA"));
    load.lessons = rows.integer(row, QStringLiteral("QTD_AULA"));
    load.teacher = rows.text(row, QStringLiteral("NOME_PROFESSOR"));
    load.teacherKey = rows.value(row, QStringLiteral("COD_PROFESSOR"));
    load.classKey = rows.value(row, QStringLiteral("COD_TURMA"));
    load.period = rows.value(row, QStringLiteral("SEM_PER"));
    load.year = rows.value(row, QStringLiteral("ANO"));
    load.abbreviation = rows.text(row, QStringLiteral("SIGLA_DISC"));
    load.doubles = rows.integer(row, QStringLiteral("AULAS_DUPLAS"));
    load.roomKind = rows.text(row, QStringLiteral("TIPO_SALA"));
    load.room = rows.integer(row, QStringLiteral("COD_SALA"));
    return load;
}

} // namespace db
