#include "rules/Meetings.hpp"

#include "db/AvailabilityStore.hpp"
#include "db/Columns.hpp"
#include "db/MeetingStore.hpp"
#include "rules/Command.hpp"
#include "rules/Messages.hpp"
#include "schoolfile/FieldLengths.hpp"

namespace rules {

using namespace db;

namespace {

bool blank(const Record& row, const QString& column) {
    return row.value(column).isNull() || row.text(column).trimmed().isEmpty();
}

class MeetingRegistry : public Registry {
public:
    MeetingRegistry()
        : Registry({table::REUNIAO,
                    col::COD,
                    {col::COD, col::NOME, col::PARTICIPANTES, col::COD_CURSO, col::HORARIOS_NECESSARIOS},
                    QStringLiteral("NOME ASC"),
                    Generator::Reuniao},
                   {{col::NOME, QStringLiteral("Entre com o nome da reunião."), length::kMeetingName}},
                   UniqueName{col::NOME}) {}

protected:
    Outcome checkSave(Transaction& transaction, Record& row, bool inserting) const override {
        const auto participants = blank(row, col::PARTICIPANTES)
                                      ? std::optional(generation::MeetingParticipants::Todos)
                                      : MeetingStore::participantsNamed(row.text(col::PARTICIPANTES));
        if (!participants)
            return Outcome::refused(QStringLiteral("Escolha quem participa da reunião: todos os professores, os "
                                                   "professores de um curso ou professores escolhidos."),
                                    col::PARTICIPANTES);
        row.set(col::PARTICIPANTES, MeetingStore::participantsKey(*participants));
        if (*participants == generation::MeetingParticipants::Curso) {
            if (blank(row, col::COD_CURSO) ||
                transaction.query(QStringLiteral("SELECT COD FROM CURSOS WHERE COD = ?"), {row.integer(col::COD_CURSO)})
                    .isEmpty())
                return Outcome::refused(QStringLiteral("Escolha o curso cujos professores participam da reunião."),
                                        col::COD_CURSO);
        } else {
            row.set(col::COD_CURSO, QVariant());
        }
        if (blank(row, col::HORARIOS_NECESSARIOS)) {
            row.set(col::HORARIOS_NECESSARIOS, QVariant());
        } else {
            bool number = false;
            const int needed = row.text(col::HORARIOS_NECESSARIOS).trimmed().toInt(&number);
            if (!number || needed < 1 || needed > MeetingRules::kMostSlots)
                return Outcome::refused(
                    QStringLiteral("Horários necessários: digite de 1 a %1 (quantos dos horários marcados a geração "
                                   "escolhe), ou deixe em branco para uma reunião em todos os horários marcados.")
                        .arg(MeetingRules::kMostSlots),
                    col::HORARIOS_NECESSARIOS);
            row.set(col::HORARIOS_NECESSARIOS, needed);
            if (!inserting) {
                const int marked = MeetingStore(transaction).markedSlots(row.integer(col::COD));
                if (marked > 0 && needed > marked)
                    return Outcome::refused(QStringLiteral("A reunião precisa de %1 horários, mas só %2 estão "
                                                           "marcados em \"Horários\": marque mais horários "
                                                           "candidatos ou diminua os horários necessários.")
                                                .arg(needed)
                                                .arg(marked),
                                            col::HORARIOS_NECESSARIOS);
            }
        }
        return Outcome::success();
    }

    void written(Transaction& transaction, const Record& stored, bool inserted) const override {
        if (inserted)
            AvailabilityStore::createRows(transaction, AvailabilityTable::MeetingSlots, stored.integer(col::COD));
    }

    Outcome checkRemove(Transaction& transaction, const Record& row) const override {
        MeetingStore::removeOwned(transaction, row.integer(col::COD));
        return Outcome::success();
    }
};

} // namespace

const Registry& meetingRegistry() {
    static const MeetingRegistry registry;
    return registry;
}

Outcome MeetingRules::saveTeachers(Database& database, int meeting, const QList<int>& teachers) {
    return inOneTransaction(
        database,
        [&](Transaction& transaction) {
            const ResultSet found =
                transaction.query(QStringLiteral("SELECT NOME, PARTICIPANTES FROM REUNIAO WHERE COD = ?"), {meeting});
            if (found.isEmpty())
                return Outcome::refused(QStringLiteral("A reunião não existe mais (foi excluída por outro usuário?)."));
            if (teachers.isEmpty() && found.text(0, col::PARTICIPANTES).trimmed() ==
                                          MeetingStore::participantsKey(generation::MeetingParticipants::Escolhidos))
                return Outcome::refused(QStringLiteral("Escolha pelo menos um professor para a reunião ") +
                                        found.text(0, col::NOME).trimmed() + QLatin1Char('.'));
            for (const int teacher : teachers)
                if (transaction.query(QStringLiteral("SELECT COD FROM PROFESSOR WHERE COD = ?"), {teacher}).isEmpty())
                    return Outcome::refused(QStringLiteral(
                        "Um dos professores escolhidos não existe mais (foi excluído por outro usuário?)."));
            MeetingStore::setChosenTeachers(transaction, meeting, teachers);
            return Outcome::success();
        },
        Messages::saveFailed());
}

} // namespace rules
