#pragma once

#include <QStringList>
#include <QVariantMap>

#include "db/Connection.hpp"

namespace testsupport {

// Generated rows written straight into the timetable tables, as a generation run leaves them.
class TimetableSample {
public:
    static constexpr int period = 1;
    static constexpr int year = 2025;

    explicit TimetableSample(db::Connection& connection)
        : m_connection(connection) {}

    void insert(const QString& table, QVariantMap values, int periodOf = period, int yearOf = year) {
        values.insert(QStringLiteral("SEM_PER"), periodOf);
        values.insert(QStringLiteral("ANO"), yearOf);
        if (table != QLatin1String("CONTAB_HORAS_PROF"))
            values.insert(QStringLiteral("COD_AUTO"), 0); // the trigger gives the key
        else
            values.insert(QStringLiteral("COD"), 0);
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        m_connection.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, values.keys().join(u','), marks.join(u',')),
            values.values());
    }

    void classTitle(const QString& series, const QString& shift, int periodOf = period) {
        insert(QStringLiteral("CABECALHO"),
               {{"HORARIO", "Horario"},
                {"DOMINGO", "Domingo - " + shift + " - " + series},
                {"SEGUNDA", "Segunda"},
                {"TERCA", "Terca"},
                {"QUARTA", "Quarta"},
                {"QUINTA", "Quinta"},
                {"SEXTA", "Sexta"},
                {"SABADO", "Sabado"},
                {"SERIE_PERIODO", series},
                {"TURNO", shift},
                {"CURSO", "ENSINO MÉDIO"}},
               periodOf);
    }

    // Two classes of the morning: a lesson, a blank-padded teacher, non-school days and a free cell.
    void classTimetables() {
        classTitle(QStringLiteral("1º ANO"), QStringLiteral("MATUTINO"));
        insert(QStringLiteral("CABECALHO"), {{"HORARIO", "07:00 - 07:50"},
                                             {"DOMINGO", "Não Letivo"},
                                             {"SEGUNDA", "MATEMÁTICA"},
                                             {"PROF_SEG", "JOÃO CARLOS DA SILVA"},
                                             {"TERCA", "PORTUGUÊS"},
                                             {"PROF_TER", "  MARIA  "},
                                             {"SABADO", "Não Letivo"},
                                             {"SERIE_PERIODO", "1º ANO"},
                                             {"TURNO", "MATUTINO"}});
        insert(QStringLiteral("CABECALHO"), {{"HORARIO", "07:50 - 08:40"},
                                             {"DOMINGO", "Não Letivo"},
                                             {"SEXTA", "HISTÓRIA"},
                                             {"PROF_SEX", "ANA PAULA SOUZA"},
                                             {"SERIE_PERIODO", "1º ANO"},
                                             {"TURNO", "MATUTINO"}});
        classTitle(QStringLiteral("2º ANO"), QStringLiteral("MATUTINO"));
        insert(QStringLiteral("CABECALHO"), {{"HORARIO", "07:00 - 07:50"},
                                             {"QUARTA", "QUÍMICA"},
                                             {"PROF_QUA", "ANA PAULA SOUZA"},
                                             {"SERIE_PERIODO", "2º ANO"},
                                             {"TURNO", "MATUTINO"}});
        // Another period's timetable stays out of every view of this one.
        classTitle(QStringLiteral("9º ANO"), QStringLiteral("NOTURNO"), period + 1);
    }

    void teacherTitle(const QString& teacher, const QString& shift) {
        insert(QStringLiteral("CABECALHO_INDIV"), {{"HORARIO", "Horario"},
                                                   {"DOMINGO", "Domingo - " + shift},
                                                   {"SEGUNDA", "Segunda"},
                                                   {"SABADO", "Sabado"},
                                                   {"PROFESSOR", teacher},
                                                   {"TURNO", shift}});
    }

    // Stored out of shift order on purpose: the view orders by shift, then by teacher.
    void teacherTimetables() {
        const QString joao = QStringLiteral("JOÃO CARLOS DA SILVA");
        teacherTitle(joao, QStringLiteral("NOTURNO"));
        insert(QStringLiteral("CABECALHO_INDIV"), {{"HORARIO", "19:00 - 19:50"},
                                                   {"QUARTA", "FÍSICA"},
                                                   {"PERIODO_QUA", "3º ANO"},
                                                   {"SIGLA_CUR_QUA", "EJA"},
                                                   {"PROFESSOR", joao},
                                                   {"TURNO", "NOTURNO"}});
        teacherTitle(QStringLiteral("ANA PAULA SOUZA"), QStringLiteral("MATUTINO"));
        insert(QStringLiteral("CABECALHO_INDIV"), {{"HORARIO", "07:50 - 08:40"},
                                                   {"SEXTA", "HISTÓRIA"},
                                                   {"PERIODO_SEX", "1º ANO"},
                                                   {"SIGLA_CUR_SEX", "EM"},
                                                   {"PROFESSOR", "ANA PAULA SOUZA"},
                                                   {"TURNO", "MATUTINO"}});
        teacherTitle(joao, QStringLiteral("MATUTINO"));
        insert(QStringLiteral("CABECALHO_INDIV"), {{"HORARIO", "07:00 - 07:50"},
                                                   {"SEGUNDA", "MATEMÁTICA"},
                                                   {"PERIODO_SEG", "1º ANO"},
                                                   {"SIGLA_CUR_SEG", "EM"},
                                                   {"PROFESSOR", joao},
                                                   {"TURNO", "MATUTINO"}});
        insert(QStringLiteral("CONTAB_HORAS_PROF"), {{"PROFESSOR", joao}, {"TURNO", "MATUTINO"}, {"TOTAL_HORAS", 12}});
        insert(QStringLiteral("CONTAB_HORAS_PROF"), {{"PROFESSOR", joao}, {"TURNO", "NOTURNO"}, {"TOTAL_HORAS", 4}});
    }

    static QStringList dayCaptions() {
        return {"DOMINGO", "SEGUNDA FEIRA", "TERÇA FEIRA", "QUARTA FEIRA", "QUINTA FEIRA", "SEXTA FEIRA", "SÁBADO"};
    }

    void reportTitle(const QString& table) {
        QVariantMap values{{"HORARIO", "HORÁRIO"}};
        const QStringList columns = {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO"};
        for (int day = 0; day < 7; ++day)
            values.insert(columns[day], dayCaptions()[day]);
        insert(table, values);
    }

    // One timetable of the report table: its title row, then the slots.
    void reportRows(const QString& table) {
        reportTitle(table);
        insert(table, {{"HORARIO", "07:00 - 07:50"},
                       {"DOMINGO", "Não Letivo"},
                       {"SEGUNDA", "MATEMÁTICA - JOÃO SILVA - 1º ANO"},
                       {"TERCA", "LÍNGUA PORTUGUESA E LITERATURA BRASILEIRA - MARIA - 1º ANO TÉCNICO EM INFORMÁTICA"},
                       {"SABADO", "Não Letivo"}});
        insert(table,
               {{"HORARIO", "07:50 - 08:40"}, {"DOMINGO", "Não Letivo"}, {"SEXTA", "HISTÓRIA - ANA SOUZA - 1º ANO"}});
    }

private:
    db::Connection& m_connection;
};

} // namespace testsupport
