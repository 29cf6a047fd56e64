#include "rules/Rooms.hpp"

#include "db/AvailabilityStore.hpp"
#include "db/Columns.hpp"
#include "db/RoomStore.hpp"
#include "rules/Messages.hpp"
#include "rules/Registries.hpp"
#include "schoolfile/Names.hpp"

namespace rules {

using namespace db;

QString storedKind(const QString& kind) {
    return names::stored(kind).toUpper();
}

QString missingRoomKindNotice(QuerySource& reader, const QString& kind) {
    if (kind.trimmed().isEmpty() || RoomStore(reader).roomsOfKind(kind) > 0)
        return {};
    return QStringLiteral("Nenhuma sala do tipo ") + kind +
           QStringLiteral(" está cadastrada ainda. Cadastre uma na aba (SALAS) antes de gerar a grade: até lá as "
                          "aulas que pedem esse tipo de sala ficam pendentes.");
}

namespace {

QString classesText(int count) {
    return count == 1 ? QStringLiteral("1 turma") : QString::number(count) + QStringLiteral(" turmas");
}

} // namespace

Outcome ownRoomFree(QuerySource& reader, const Record& schoolClass) {
    if (schoolClass.value(col::COD_SALA).isNull() || schoolClass.integer(col::COD_SALA) == 0)
        return Outcome::success();
    RoomStore rooms(reader);
    const std::optional<StoredRoom> room = rooms.room(schoolClass.integer(col::COD_SALA));
    if (!room)
        return Outcome::refused(QStringLiteral("A sala escolhida não existe mais (foi excluída por outro usuário?)."),
                                col::COD_SALA);
    const QStringList others =
        rooms.classesInRoom(room->key, schoolClass.value(col::SEM_PER), schoolClass.value(col::ANO),
                            schoolClass.text(col::TURNO), schoolClass.integer(col::COD));
    if (int(others.size()) < room->capacity)
        return Outcome::success();
    return Outcome::refused(QStringLiteral("A sala ") + room->name + QStringLiteral(" comporta ") +
                                classesText(room->capacity) + QStringLiteral(" por vez e já é a sala própria de ") +
                                others.join(QStringLiteral(", ")) + QStringLiteral(" no turno ") +
                                schoolClass.text(col::TURNO) +
                                QStringLiteral(": escolha outra sala ou aumente a capacidade da sala."),
                            col::COD_SALA);
}

namespace {

class RoomRegistry : public Registry {
public:
    RoomRegistry()
        : Registry({table::SALA,
                    col::COD,
                    {col::COD, col::NOME, col::TIPO, col::CAPACIDADE},
                    QStringLiteral("NOME ASC"),
                    Generator::Sala},
                   {{col::NOME, QStringLiteral("Entre com o nome da sala.")},
                    {col::TIPO, QStringLiteral("Selecione ou digite o tipo da sala.")}},
                   UniqueName{col::NOME}) {}

    Outcome mayRemove(Database& database, const Record& row) const override {
        try {
            return unused(database.connection(), row);
        } catch (const DbError&) {
            return Outcome::failure(Messages::deleteFailed());
        }
    }

protected:
    Outcome checkSave(Transaction& transaction, Record& row, bool inserting) const override {
        row.set(col::TIPO, storedKind(row.text(col::TIPO)));
        if (row.value(col::CAPACIDADE).isNull() || row.text(col::CAPACIDADE).trimmed().isEmpty())
            row.set(col::CAPACIDADE, 1);
        const int capacity = row.integer(col::CAPACIDADE);
        if (capacity < 1)
            return Outcome::refused(QStringLiteral("A capacidade da sala é o número de turmas que ela comporta ao "
                                                   "mesmo tempo: digite 1 ou mais."),
                                    col::CAPACIDADE);
        if (inserting)
            return Outcome::success();
        RoomStore rooms(transaction);
        for (const auto& [shift, owners] : rooms.ownersPerShift(row.integer(col::COD))) {
            if (owners > capacity)
                return Outcome::refused(QStringLiteral("A sala é a sala própria de ") + QString::number(owners) +
                                            QStringLiteral(" turmas no turno ") + shift +
                                            QStringLiteral(": a capacidade não pode ser menor que ") +
                                            QString::number(owners) + QLatin1Char('.'),
                                        col::CAPACIDADE);
        }
        const std::optional<StoredRoom> before = rooms.room(row.integer(col::COD));
        if (before && before->kind != row.text(col::TIPO)) {
            if (Outcome kept = kindKept(rooms, *before); !kept)
                return Outcome::refused(kept.message, col::TIPO);
        }
        return Outcome::success();
    }

    void written(Transaction& transaction, const Record& stored, bool inserted) const override {
        RoomStore::addKind(transaction, stored.text(col::TIPO));
        if (inserted)
            AvailabilityStore::createRows(transaction, AvailabilityTable::RoomUnavailable, stored.integer(col::COD));
    }

    Outcome checkRemove(Transaction& transaction, const Record& row) const override {
        if (Outcome free = unused(transaction, row); !free)
            return free;
        transaction.execute(QStringLiteral("DELETE FROM SALA_HORARIO WHERE COD = ?"), {row.value(col::COD)});
        return Outcome::success();
    }

private:
    // The last room of a kind that subjects or loads need stays, or they could never be placed.
    static Outcome kindKept(RoomStore& rooms, const StoredRoom& room) {
        if (rooms.roomsOfKind(room.kind, room.key) > 0)
            return Outcome::success();
        const QStringList needers = rooms.needersOfKind(room.kind);
        if (needers.isEmpty())
            return Outcome::success();
        return Outcome::refused(QStringLiteral("A sala ") + room.name + QStringLiteral(" é a única do tipo ") +
                                room.kind + QStringLiteral(", de que precisam: ") + needers.join(QStringLiteral(", ")) +
                                QStringLiteral(". Cadastre outra sala desse tipo ou mude o tipo de sala delas "
                                               "primeiro."));
    }

    static Outcome unused(QuerySource& reader, const Record& row) {
        RoomStore rooms(reader);
        const QStringList users = rooms.usersOfRoom(row.integer(col::COD));
        if (!users.isEmpty())
            return Outcome::refused(QStringLiteral("A sala ") + row.text(col::NOME) +
                                    QStringLiteral(" não pode ser apagada: ela é usada por ") +
                                    users.join(QStringLiteral(", ")) +
                                    QStringLiteral(". Escolha outra sala para elas primeiro."));
        if (const std::optional<StoredRoom> room = rooms.room(row.integer(col::COD)))
            return kindKept(rooms, *room);
        return Outcome::success();
    }
};

} // namespace

const Registry& roomRegistry() {
    static const RoomRegistry registry;
    return registry;
}

} // namespace rules
