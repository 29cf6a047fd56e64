#include "db/ClassTeacherStore.hpp"

namespace db {

SeriesLoads ClassTeacherStore::loadsOf(int schoolClass) {
    const ResultSet rows = m_connection.query(
        QStringLiteral("SELECT SMD.*, TP.NOME_PROFESSOR AS PROFESSOR_TURMA, TP.COD_PROFESSOR AS COD_PROFESSOR_TURMA "
                       "FROM TURMA T JOIN SERIE_MODULO_DISCIPLINA SMD ON SMD.COD = T.COD_SERIE LEFT JOIN "
                       "TURMA_PROFESSOR TP ON TP.COD_TURMA = T.COD AND TP.COD_CARGA = SMD.COD_CARGA WHERE T.COD = ? "
                       "ORDER BY SMD.DISCIPLINA ASC"),
        {schoolClass});
    SeriesLoads loads;
    for (int row = 0; row < rows.size(); ++row) {
        SeriesLoad load = SeriesLoad::fromRow(rows, row);
        load.teacher = rows.text(row, QStringLiteral("PROFESSOR_TURMA"));
        load.teacherKey = rows.value(row, QStringLiteral("COD_PROFESSOR_TURMA"));
        load.classKey = schoolClass;
        loads.append(load);
    }
    return loads;
}

bool ClassTeacherStore::hasTeachers(int schoolClass) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 1 AS FOUND FROM TURMA_PROFESSOR TP JOIN SERIE_MODULO_DISCIPLINA "
                                      "SMD ON SMD.COD_CARGA = TP.COD_CARGA WHERE TP.COD_TURMA = ?"),
                       {schoolClass})
                .isEmpty();
}

bool ClassTeacherStore::namesTeacher(const QString& teacher) {
    return !m_connection
                .query(QStringLiteral("SELECT FIRST 1 1 AS FOUND FROM TURMA_PROFESSOR WHERE NOME_PROFESSOR = ?"),
                       {teacher})
                .isEmpty();
}

void ClassTeacherStore::write(Transaction& transaction, const SeriesLoad& load) {
    if (!load.hasTeacher()) {
        transaction.execute(QStringLiteral("DELETE FROM TURMA_PROFESSOR WHERE COD_TURMA = ? AND COD_CARGA = ?"),
                            {load.classKey, load.key});
        return;
    }
    transaction.execute(QStringLiteral("UPDATE OR INSERT INTO TURMA_PROFESSOR (COD_TURMA, COD_CARGA, COD_PROFESSOR, "
                                       "NOME_PROFESSOR) VALUES (?, ?, ?, ?) MATCHING (COD_TURMA, COD_CARGA)"),
                        {load.classKey, load.key, load.teacherKey, load.teacher});
}

void ClassTeacherStore::clearClass(Transaction& transaction, int schoolClass) {
    transaction.execute(QStringLiteral("DELETE FROM TURMA_PROFESSOR WHERE COD_TURMA = ?"), {schoolClass});
}

void ClassTeacherStore::clearLoad(Transaction& transaction, int load) {
    transaction.execute(QStringLiteral("DELETE FROM TURMA_PROFESSOR WHERE COD_CARGA = ?"), {load});
}

void ClassTeacherStore::clearSeries(Transaction& transaction, int series) {
    transaction.execute(QStringLiteral("DELETE FROM TURMA_PROFESSOR WHERE COD_CARGA IN (SELECT COD_CARGA FROM "
                                       "SERIE_MODULO_DISCIPLINA WHERE COD = ?)"),
                        {series});
}

} // namespace db
