#pragma once

#include <optional>

#include "db/Database.hpp"
#include "db/SeriesLoad.hpp"
#include "rules/Outcome.hpp"

namespace rules {

// One load of a series' plan as a window holds it: as stored (nothing for a load added in the window) and as
// it stands now.
struct LoadRow {
    std::optional<db::SeriesLoad> stored;
    db::SeriesLoad current;
};
using LoadRows = QList<LoadRow>;

// The subject loads of a series (SERIE_MODULO_DISCIPLINA) and the teachers allocated to them: each command checks
// and writes in one transaction. Refusals name the column to correct: DISCIPLINA, QTD_AULA, AULAS_DUPLAS, TIPO_SALA or
// COD_SALA.
class SeriesLoads {
public:
    explicit SeriesLoads(db::Database& database)
        : m_database(database) {}

    // A load as typed on the series' "Disciplinas": a subject, more than zero lessons, no more double lessons
    // than they allow (AULAS_DUPLAS), and a kind of room (TIPO_SALA) or one room (COD_SALA), not both.
    static Outcome checkLoad(const db::SeriesLoad& load);
    // "Gravar" of the plan: its lessons add up to the slots marked on the series' grid, and the room a new or
    // changed load asks for exists; new and changed loads are written. A kind of room no room has yet is allowed
    // (named in the notice) and joins the school's kinds.
    Outcome savePlan(const LoadRows& rows, int markedSlots);
    // "Excluir": the whole plan of the series.
    Outcome removePlan(int series);
    // "Excluir" of one stored load; the others stay as they are.
    Outcome removeLoad(const db::SeriesLoad& stored);
    // A load about to be held in the window (row: the row it replaces, -1 for a new one): a subject appears once
    // in a series.
    static Outcome mayHold(const db::SeriesLoads& held, int row, const db::SeriesLoad& load);
    // The plan's lessons do not add up to the marked slots: the rule, the current total, and that nothing was
    // written.
    static QString totalMismatchMessage(int total, int markedSlots);

    // The teachers of a class: the classes of one series share its loads, and each class gives every load a teacher
    // of its own (TURMA_PROFESSOR). A class's allocation page and grid read, check and write them here.
    //
    // The loads of the class's series with this class's teachers (classKey set to the class).
    db::SeriesLoads loadsOfClass(int schoolClass);
    // "Alocar" on a class's "Professor": the teacher keeps within the lessons entered for the shift, counting the
    // teacher's loads in the other classes of the period and year and the class's loads as the window holds them
    // (allocated included; allocated.classKey names the class). Nothing is written.
    Outcome checkAllocation(const db::SeriesLoad& allocated, const QString& shift, const db::SeriesLoads& classLoads);
    // "Gravar" of a class's allocations: every load has a teacher; the changed teachers are written for the class
    // of each row (current.classKey, with current.key naming the load).
    Outcome saveAllocations(const LoadRows& rows);
    // "Excluir": every teacher of the class; the other classes of the series keep theirs.
    Outcome clearClassAllocations(int schoolClass);

    static QString totalMessage(int markedSlots);

    // GEMINADA puts all of a subject's weekly lessons in one block of consecutive slots on one day: the longest
    // such run of marked slots on one day of the series' grid (0 when nothing is marked).
    static int longestDayRun(db::Database& database, int series);
    // A warning naming the loads that GEMINADA can never place in a series whose longest day run is longestRun
    // (the other modes may still place them); empty when every load fits or nothing is marked.
    static QString geminadaWarning(const db::SeriesLoads& loads, int longestRun);

private:
    db::Database& m_database;
};

} // namespace rules
