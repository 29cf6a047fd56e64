#pragma once

#include <QStringList>

#include "db/Connection.hpp"

namespace db {

// The database's tables, generators, triggers and seed rows (schema.sql, built into the program).
class Schema {
public:
    // The width of a report cell: subject, teacher and series of a lesson with their separators.
    static constexpr int kReportCellWidth = 200;
    static QString script();
    // The script cut into statements, honouring isql's SET TERM.
    static QStringList statements(const QString& script);
    // Creates a new database file holding the schema and the seed rows. Throws DbError.
    static std::unique_ptr<Connection> createDatabase(const ConnectionParams& params);
    // The tables and generators the script creates, in its order.
    static QStringList tableNames();
    static QStringList generatorNames();
    // Refuses a database that lacks the program's tables (an empty file, another program's database), with a
    // message for the user. Throws DbError.
    static void verify(Connection& connection);
    // Brings a database made by an earlier version up to the schema above, keeping every row. Each step looks
    // before it changes anything, so it runs on every opening and a second run does nothing. Throws DbError.
    static void upgrade(Connection& connection);
    // PROFESSOR_DISCIPLINA's unique key (teacher, subject): duplicate rows an earlier version let in are dropped,
    // one of each kept.
    static void addTeacherSubjectKey(Connection& connection);
};

} // namespace db
