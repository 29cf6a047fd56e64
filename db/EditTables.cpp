#include "db/EditTables.hpp"

namespace db {

void upgradeEditTables(Connection& connection) {
    const ResultSet table = connection.query(
        QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AULA_FIXADA'"));
    if (table.isEmpty()) {
        connection.execute(QStringLiteral("CREATE TABLE AULA_FIXADA (SEM_PER INTEGER NOT NULL, ANO INTEGER NOT NULL, "
                                          "COD_TURMA INTEGER NOT NULL, COD_DISCIPLINA INTEGER NOT NULL, "
                                          "COD_PROF INTEGER, DIA SMALLINT NOT NULL, HORARIO VARCHAR(20) NOT NULL, "
                                          "CONSTRAINT PK_AULA_FIXADA PRIMARY KEY (SEM_PER, ANO, COD_TURMA, DIA, "
                                          "HORARIO))"));
    }
    const ResultSet column = connection.query(
        QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'GERACAO_GRADE' AND "
                       "RDB$FIELD_NAME = 'VERSAO'"));
    if (column.isEmpty())
        connection.execute(QStringLiteral("ALTER TABLE GERACAO_GRADE ADD VERSAO INTEGER DEFAULT 0 NOT NULL"));
}

std::vector<generation::LockedLesson> storedLocks(QuerySource& reader, int period, int year) {
    std::vector<generation::LockedLesson> locks;
    const ResultSet rows = reader.query(
        QStringLiteral("SELECT * FROM AULA_FIXADA WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_TURMA, COD_DISCIPLINA, "
                       "DIA, HORARIO"),
        {period, year});
    for (int r = 0; r < rows.size(); ++r) {
        const int turma = rows.integer(r, QStringLiteral("COD_TURMA"));
        const int disciplina = rows.integer(r, QStringLiteral("COD_DISCIPLINA"));
        if (locks.empty() || locks.back().codTurma != turma || locks.back().codDisciplina != disciplina)
            locks.push_back({turma, disciplina, rows.integer(r, QStringLiteral("COD_PROF")), {}});
        locks.back().cells.push_back(
            {rows.integer(r, QStringLiteral("DIA")), rows.text(r, QStringLiteral("HORARIO")).toStdString()});
    }
    return locks;
}

} // namespace db
