#pragma once

#include <QString>

namespace testsupport {

// Fixtures that write a teacher on a series' load, the way databases were made before classes had teachers of
// their own, then give that teacher to every class of the series that has none for the load (as the first opening
// of such a database does). Runs on a connection or a transaction.
template <typename Writer> void giveClassesTheirSeriesTeachers(Writer& writer) {
    writer.execute(QStringLiteral(
        "INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, NOME_PROFESSOR) SELECT T.COD, "
        "SMD.COD_CARGA, SMD.COD_PROFESSOR, SMD.NOME_PROFESSOR FROM TURMA T JOIN SERIE_MODULO_DISCIPLINA SMD ON "
        "SMD.COD = T.COD_SERIE WHERE SMD.NOME_PROFESSOR <> '' AND NOT EXISTS (SELECT 1 FROM TURMA_PROFESSOR TP "
        "WHERE TP.COD_TURMA = T.COD AND TP.COD_CARGA = SMD.COD_CARGA)"));
}

} // namespace testsupport
