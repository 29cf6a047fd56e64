#pragma once

#include <optional>

#include <QStringList>

#include "db/Connection.hpp"

namespace db {

// A room as the registries check it.
struct StoredRoom {
    int key = 0;
    QString name;
    QString kind;
    int capacity = 1;
};

// The reads and writes of the rooms (SALA), their kinds (TIPO_SALA) and what needs them.
class RoomStore {
public:
    explicit RoomStore(QuerySource& reader)
        : m_reader(reader) {}

    // The kinds the school names and those rooms carry, in alphabetical order.
    QStringList kinds();
    static void addKind(Transaction& transaction, const QString& kind);
    std::optional<StoredRoom> room(int key);
    // The rooms of a kind (exceptRoom left out).
    int roomsOfKind(const QString& kind, int exceptRoom = 0);
    // The names of the classes of one period, year and shift whose own room is the room (exceptClass left out).
    QStringList classesInRoom(int room, const QVariant& period, const QVariant& year, const QString& shift,
                              int exceptClass = 0);
    // Every shift in which a period and year's classes own the room, with how many classes each.
    QList<std::pair<QString, int>> ownersPerShift(int room);
    // The names of the subjects, and of the loads (subject - series), that need the kind.
    QStringList needersOfKind(const QString& kind);
    // What names the room: the classes that own it and the loads that need it, as "TURMA 1A", "CARGA ...".
    QStringList usersOfRoom(int room);

private:
    QuerySource& m_reader;
};

} // namespace db
