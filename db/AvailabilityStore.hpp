#pragma once

#include <array>
#include <optional>

#include "db/Database.hpp"

namespace db {

// The tables of one layout that hold a weekly grid per owner and shift.
enum class AvailabilityTable { Series, Subject, TeacherUnavailable, TeacherUndesirable, RoomUnavailable, MeetingSlots };

enum class Shift { Morning, Afternoon, Night };

// "MATUTINO", "VESPERTINO", "NOTURNO"; also the name of the row's shift flag column.
QString shiftName(Shift shift);
std::optional<Shift> shiftNamed(const QString& name);
constexpr std::array<Shift, 3> kShifts = {Shift::Morning, Shift::Afternoon, Shift::Night};

// Day columns Sunday to Saturday: the slot text and the mark.
const std::array<QString, 7>& dayColumns();
const std::array<QString, 7>& checkColumns();

// SQL of one availability table. Table and column names come only from the fixed lists above.
class AvailabilityStore {
public:
    AvailabilityStore(Database& database, AvailabilityTable table);

    QString table() const;
    static QString tableName(AvailabilityTable table);
    // Every column of a row, in the order load() returns them.
    static QStringList columns();

    // One row per time slot of each of the three shifts, for a new owner, in one transaction.
    void createRows(int owner);
    // The same inside a write of the caller's (a new owner's save).
    static void createRows(Transaction& transaction, AvailabilityTable table, int owner);
    // The owner's rows of one shift, in creation order.
    ResultSet load(int owner, Shift shift);
    // Writes the marks of changed rows; each row is found by its old values (the rows have no key).
    void saveMarks(Transaction& transaction, int owner, const QList<QVariantList>& oldRows,
                   const QList<QVariantList>& newRows);
    // Sets the marks of the given days (indexes 0 = Sunday .. 6) of every row of the owner and shift.
    void setDays(int owner, Shift shift, const QList<int>& days, const QString& value);
    // For each shift, the number of the owner's rows with at least one mark.
    QList<std::pair<Shift, int>> markedRowsPerShift(int owner);
    // The number of marked slot-days of the owner over all shifts.
    int countMarks(int owner);
    // SERIE_MODULO.TURNO of a series, in a transaction of its own.
    void setSeriesShift(int series, Shift shift);
    static void setSeriesShift(Transaction& transaction, int series, Shift shift);

private:
    QString ownerTable() const;
    static QString anyMark();

    Database& m_database;
    AvailabilityTable m_table;
};

} // namespace db
