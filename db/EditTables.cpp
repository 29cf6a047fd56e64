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

} // namespace db
