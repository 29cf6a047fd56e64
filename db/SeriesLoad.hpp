#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "db/ResultSet.hpp"

namespace db {

// A subject of a series with its weekly lessons: one SERIE_MODULO_DISCIPLINA row. Read for a class (ClassTeacherStore),
// it carries that class's teacher of the load and the class's key; read for the series, the teacher columns are
// those stored on the load itself, which nothing uses any more. A stored row is found again by the values it was
// read with.
struct SeriesLoad {
    int series = 0;       // COD
    QString subject;      // DISCIPLINA
    int subjectKey = 0;   // COD_DISCIPLINA
    int lessons = 0;      // QTD_AULA
    QString teacher;      // NOME_PROFESSOR; null until allocated
    QVariant teacherKey;  // COD_PROFESSOR
    QVariant classKey;    // COD_TURMA: the class the teacher was read for
    QVariant period;      // SEM_PER
    QVariant year;        // ANO
    QString abbreviation; // SIGLA_DISC
    int doubles = 0;      // AULAS_DUPLAS: double lessons wanted; null reads as 0
    QString roomKind;     // TIPO_SALA: the kind of room instead of the subject's; empty: the subject's
    int room = 0;         // COD_SALA: the one room the lessons need; 0: none
    int key = 0;          // COD_CARGA, given by the database on insert

    static SeriesLoad fromRow(const ResultSet& rows, int row);
    bool hasTeacher() const { return !teacher.isEmpty(); }
    bool operator==(const SeriesLoad& other) const = default;
};

using SeriesLoads = QList<SeriesLoad>;

} // namespace db
