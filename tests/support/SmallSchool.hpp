#pragma once

#include <QStringList>
#include <QTime>

#include "db/Connection.hpp"

#include "support/ClassTeachers.hpp"

namespace testsupport {

// A small school written straight into the registry tables: the morning shift with the given slots from Monday
// to Friday, one course, one series taking every slot-day, one class of period 1 and the given year, and one
// teacher per load.
struct SmallSchool {
    struct Load {
        QString subject;
        int lessons;
        QString teacher;
    };

    static void write(db::Connection& connection, int year, const QList<Load>& loads, int slotCount = 5) {
        auto t = connection.begin();
        const int shift = t->query("SELECT COD FROM TURNO WHERE NOME = 'MATUTINO'").integer(0, "COD");
        QStringList slotTexts;
        for (int s = 0; s < slotCount; ++s) {
            const QTime start = QTime(7, 0).addSecs(50 * 60 * s);
            const QTime end = start.addSecs(50 * 60);
            t->execute("INSERT INTO TURNO_HORARIO (COD, HORA_INICIAL, HORA_FINAL, COD_AUTO) VALUES (?, ?, ?, 0)",
                       {shift, start, end});
            slotTexts << start.toString("HH:mm") + " - " + end.toString("HH:mm");
        }
        const int course =
            t->query("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, 'ENSINO MEDIO', 'EM') RETURNING COD")
                .integer(0, "COD");
        const int series = t->query("INSERT INTO SERIE_MODULO (COD, NOME, CURSO, COD_CURSO, TURNO) VALUES "
                                    "(0, '1 SERIE', 'ENSINO MEDIO', ?, 'MATUTINO') RETURNING COD",
                                    {course})
                               .integer(0, "COD");
        for (const QString& slot : slotTexts)
            t->execute("INSERT INTO SERIE_MODULO_HORARIOS (COD, COD_TURNO_HORARIO, MATUTINO, VESPERTINO, NOTURNO, "
                       "SEGUNDA, TERCA, QUARTA, QUINTA, SEXTA, CHECK_SEG, CHECK_TER, CHECK_QUA, CHECK_QUI, CHECK_SEX, "
                       "TURNO) VALUES (?, ?, 'S', 'N', 'N', ?, ?, ?, ?, ?, 'S', 'S', 'S', 'S', 'S', 'MATUTINO')",
                       {series, shift, slot, slot, slot, slot, slot});
        for (const Load& load : loads) {
            const int subject =
                t->query("INSERT INTO DISCIPLINAS (COD, SIGLA, DISCIPLINA) VALUES (0, ?, ?) RETURNING COD",
                         {load.subject.left(3), load.subject})
                    .integer(0, "COD");
            auto existing = t->query("SELECT COD FROM PROFESSOR WHERE PROFESSOR = ?", {load.teacher});
            const int teacher =
                existing.isEmpty()
                    ? t->query("INSERT INTO PROFESSOR (COD, PROFESSOR, MAT_AULA, VESP_AULA, NOT_AULA, MATUTINO, "
                               "VESPERTINO, NOTURNO, DESATIVADO) VALUES (0, ?, 25, 0, 0, 'S', 'N', 'N', 'N') "
                               "RETURNING COD",
                               {load.teacher})
                          .integer(0, "COD")
                    : existing.integer(0, "COD");
            t->execute(
                "INSERT INTO SERIE_MODULO_DISCIPLINA (COD, DISCIPLINA, COD_DISCIPLINA, QTD_AULA, "
                "NOME_PROFESSOR, COD_PROFESSOR, SEM_PER, ANO, SIGLA_DISC) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)",
                {series, load.subject, subject, load.lessons, load.teacher, teacher, year, load.subject.left(3)});
        }
        t->execute("INSERT INTO TURMA (COD, COD_CURSO, CURSO, COD_SERIE, SERIE, NOME, TURNO, SIGLA_CURSO, SEM_PER, "
                   "ANO) VALUES (0, ?, 'ENSINO MEDIO', ?, '1 SERIE', '1A', 'MATUTINO', 'EM', 1, ?)",
                   {course, series, year});
        giveClassesTheirSeriesTeachers(*t);
        t->commit();
    }
};

} // namespace testsupport
