#pragma once

#include <QTime>

#include "db/Database.hpp"

#include "support/ClassTeachers.hpp"

namespace testsupport {

// Registry rows written straight into a test database, for tests that need a school around the code under test.
// Every function returns the key the row received.
class SchoolRows {
public:
    explicit SchoolRows(db::Database& database)
        : m_connection(database.connection()) {}

    // Time slots of one of the seeded shifts, each `minutes` long, back to back from `start`.
    void timeSlots(const QString& shift, int count, QTime start = QTime(7, 0), int minutes = 50) {
        const int shiftKey = key(QStringLiteral("SELECT COD FROM TURNO WHERE NOME = ?"), {shift});
        for (int i = 0; i < count; ++i)
            m_connection.execute(QStringLiteral("INSERT INTO TURNO_HORARIO (COD, HORA_INICIAL, HORA_FINAL, COD_AUTO) "
                                                "VALUES (?, ?, ?, 0)"),
                                 {shiftKey, start.addSecs(i * minutes * 60), start.addSecs((i + 1) * minutes * 60)});
    }
    int course(const QString& name, const QString& abbreviation = QStringLiteral("C")) {
        return insert(QStringLiteral("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, ?, ?) RETURNING COD"),
                      {name, abbreviation});
    }
    int subject(const QString& name, const QString& abbreviation) {
        return insert(QStringLiteral("INSERT INTO DISCIPLINAS (COD, SIGLA, DISCIPLINA) VALUES (0, ?, ?) RETURNING COD"),
                      {abbreviation, name});
    }
    // A teacher working in one shift with that limit; switchedOff ticks "Desativar professor".
    int teacher(const QString& name, const QString& shift, int limit, bool switchedOff = false) {
        auto flag = [&](const char* s) {
            return shift == QLatin1String(s) ? QStringLiteral("S") : QStringLiteral("N");
        };
        auto lessons = [&](const char* s) { return shift == QLatin1String(s) ? QVariant(limit) : QVariant(0); };
        return insert(
            QStringLiteral("INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, VESP_AULA, NOT_AULA, MATUTINO, "
                           "VESPERTINO, NOTURNO, DESATIVADO) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING COD"),
            {name, lessons("MATUTINO"), lessons("VESPERTINO"), lessons("NOTURNO"), flag("MATUTINO"), flag("VESPERTINO"),
             flag("NOTURNO"), switchedOff ? QStringLiteral("S") : QStringLiteral("N")});
    }
    void teaches(int teacher, int subject) {
        m_connection.execute(QStringLiteral("INSERT INTO PROFESSOR_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA) "
                                            "SELECT ?, DISCIPLINA, COD FROM DISCIPLINAS WHERE COD = ?"),
                             {teacher, subject});
    }
    // A series of the course; with a shift, one availability row per slot of it with Monday to Friday marked.
    int series(int course, const QString& name, const QString& shift = {}) {
        const int key = insert(QStringLiteral("INSERT INTO SERIE_MODULO (COD, NOME, CURSO, COD_CURSO, TURNO) "
                                              "SELECT 0, ?, CURSO, COD, ? FROM CURSOS WHERE COD = ? RETURNING COD"),
                               {name, shift.isEmpty() ? QVariant() : QVariant(shift), course});
        if (!shift.isEmpty())
            m_connection.execute(
                QStringLiteral("INSERT INTO SERIE_MODULO_HORARIOS (COD, COD_TURNO_HORARIO, TURNO, CHECK_SEG, "
                               "CHECK_TER, CHECK_QUA, CHECK_QUI, CHECK_SEX) SELECT ?, T.COD, T.NOME, 'S', 'S', 'S', "
                               "'S', 'S' FROM TURNO T, TURNO_HORARIO TH WHERE T.COD = TH.COD AND T.NOME = ?"),
                {key, shift});
        return key;
    }
    // A load of the series, with its teacher when one is given.
    void load(int series, int subject, int lessons, int teacher = 0) {
        m_connection.execute(
            QStringLiteral("INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, "
                           "NOME_PROFESSOR, COD_PROFESSOR, SEM_PER, ANO, SIGLA_DISC) SELECT ?, D.DISCIPLINA, D.COD, "
                           "?, (SELECT PROFESSOR FROM PROFESSOR WHERE COD = ?), ?, 1, 2026, D.SIGLA "
                           "FROM DISCIPLINAS D WHERE D.COD = ?"),
            {series, lessons, teacher, teacher == 0 ? QVariant() : QVariant(teacher), subject});
        giveClassesTheirSeriesTeachers(m_connection);
    }
    // A class of the series, with the teachers the series' loads name.
    int schoolClass(int series, const QString& name, int period, int year) {
        const int key =
            insert(QStringLiteral("INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, "
                                  "SIGLA_CURSO, SEM_PER, ANO) SELECT 0, C.COD, C.CURSO, SM.COD, SM.NOME, ?, "
                                  "SM.TURNO, C.SIGLA, ?, ? FROM SERIE_MODULO SM, CURSOS C WHERE C.COD = "
                                  "SM.COD_CURSO AND SM.COD = ? RETURNING COD"),
                   {name, period, year, series});
        giveClassesTheirSeriesTeachers(m_connection);
        return key;
    }

    int count(const QString& sql, const QVariantList& params = {}) {
        return m_connection.query(sql, params).integer(0, QStringLiteral("COUNT"));
    }

private:
    int insert(const QString& sql, const QVariantList& params) {
        return m_connection.query(sql, params).integer(0, QStringLiteral("COD"));
    }
    int key(const QString& sql, const QVariantList& params) {
        return m_connection.query(sql, params).integer(0, "COD");
    }

    db::Connection& m_connection;
};

} // namespace testsupport
