#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "db/ResultSet.hpp"

namespace db {

// A subject of a series with its weekly lessons and, once allocated, its teacher: one SERIE_MODULO_DISCIPLINA
// row. The table has no key of its own; a stored row is found again by the values it was read with.
struct SeriesLoad {
    int series = 0;       // COD
    QString subject;      // DISCIPLINA
    int subjectKey = 0;   // COD_DISCIPLINA
    int lessons = 0;      // QTD_AULA
    QString teacher;      // NOME_PROFESSOR; null until allocated
    QVariant teacherKey;  // COD_PROFESSOR
    QVariant classKey;    // COD_TURMA
    QVariant period;      // SEM_PER
    QVariant year;        // ANO
    QString abbreviation; // SIGLA_DISC
    int doubles = 0;      // AULAS_DUPLAS: double lessons wanted; null reads as 0

    static SeriesLoad fromRow(const ResultSet& rows, int row);
    bool hasTeacher() const { return !teacher.isEmpty(); }
    bool operator==(const SeriesLoad& other) const = default;
};

using SeriesLoads = QList<SeriesLoad>;

} // namespace db
