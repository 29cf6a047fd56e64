#pragma once

#include "db/Database.hpp"
#include "db/TimetableRows.hpp"
#include "generation/Result.hpp"

namespace db {

// Stores a generation run: the six timetable tables of one period and year are replaced in one transaction, so
// the previous timetable stays whole until the new one is complete, and a failure leaves it untouched. Rows of
// other periods and years are never touched.
class TimetableWriter {
public:
    explicit TimetableWriter(Database& database)
        : m_database(database) {}

    // The version (GERACAO_GRADE.VERSAO) a run read with its registries, which its store checks: kNoTimetable when
    // none was stored, kUnchecked to store whatever is there.
    static constexpr int kUnchecked = -2;
    static constexpr int kNoTimetable = -1;
    // The stored timetable's version now (kNoTimetable when none is stored); kUnchecked when it cannot be read.
    static int storedVersion(Connection& connection, int period, int year);
    // Why a run is not stored when the timetable was edited (a lesson moved or locked) while it ran.
    static QString changedDuringRunText();

    // Throws DbError; nothing is changed then. With a version read, refuses (changedDuringRunText()) when the
    // stored timetable is no longer at that version: its edits and locks are never dropped unsaid.
    void write(const generation::Result& result, int period, int year, const QString& mode,
               int versionRead = kUnchecked);
    // Empties the six tables for the period and year.
    static void removeTimetable(Transaction& transaction, int period, int year);
    // Replaces the six tables, the lessons' rooms and the locks of the period and year with the rows made from the
    // timetable, inside the transaction. Given the rows those tables hold now, only the rows that differ are
    // rewritten.
    static void writeRows(Transaction& transaction, const TimetableRows& rows, int period, int year,
                          const TimetableRows* previous = nullptr);

private:
    void addReasonColumn();
    void writeOnce(const generation::Result& result, int period, int year, const QString& mode, int versionRead);

    Database& m_database;
};

} // namespace db
