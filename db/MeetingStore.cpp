#include "db/MeetingStore.hpp"

#include <algorithm>
#include <map>

#include "db/AvailabilityStore.hpp"

namespace db {

using generation::MeetingParticipants;

namespace {

std::string str(const QVariant& value) {
    return value.toString().trimmed().toStdString();
}

bool hasStoredMeetings(QuerySource& reader) {
    return !reader
                .query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'REUNIAO_GRADE'"))
                .isEmpty();
}

} // namespace

QString MeetingStore::participantsKey(MeetingParticipants participants) {
    switch (participants) {
    case MeetingParticipants::Todos:
        return QStringLiteral("TODOS");
    case MeetingParticipants::Curso:
        return QStringLiteral("CURSO");
    case MeetingParticipants::Escolhidos:
        break;
    }
    return QStringLiteral("ESCOLHIDOS");
}

std::optional<MeetingParticipants> MeetingStore::participantsNamed(const QString& key) {
    for (const MeetingParticipants kind :
         {MeetingParticipants::Todos, MeetingParticipants::Curso, MeetingParticipants::Escolhidos})
        if (participantsKey(kind) == key.trimmed().toUpper())
            return kind;
    return std::nullopt;
}

NamedKeys MeetingStore::activeTeachers() {
    const ResultSet rows = m_reader.query(QStringLiteral(
        "SELECT COD, PROFESSOR FROM PROFESSOR WHERE COALESCE(DESATIVADO, 'N') <> 'S' ORDER BY PROFESSOR"));
    NamedKeys teachers;
    for (int r = 0; r < rows.size(); ++r)
        teachers.append(
            {rows.integer(r, QStringLiteral("COD")), rows.text(r, QStringLiteral("PROFESSOR")).trimmed(), {}});
    return teachers;
}

QList<int> MeetingStore::chosenTeachers(int meeting) {
    const ResultSet rows = m_reader.query(
        QStringLiteral("SELECT COD_PROFESSOR FROM REUNIAO_PROFESSOR WHERE COD = ? ORDER BY COD_PROFESSOR"), {meeting});
    QList<int> teachers;
    for (int r = 0; r < rows.size(); ++r)
        teachers.append(rows.integer(r, QStringLiteral("COD_PROFESSOR")));
    return teachers;
}

void MeetingStore::setChosenTeachers(Transaction& transaction, int meeting, const QList<int>& teachers) {
    transaction.execute(QStringLiteral("DELETE FROM REUNIAO_PROFESSOR WHERE COD = ?"), {meeting});
    for (const int teacher : teachers)
        transaction.execute(QStringLiteral("INSERT INTO REUNIAO_PROFESSOR (COD, COD_PROFESSOR) VALUES (?, ?)"),
                            {meeting, teacher});
}

int MeetingStore::markedSlots(int meeting) {
    int marks = 0;
    const ResultSet rows = m_reader.query(QStringLiteral("SELECT * FROM REUNIAO_HORARIO WHERE COD = ?"), {meeting});
    for (int r = 0; r < rows.size(); ++r)
        for (int day = 0; day < 7; ++day)
            if (rows.text(r, checkColumns()[size_t(day)]).trimmed() == QLatin1String("S") &&
                !rows.text(r, dayColumns()[size_t(day)]).trimmed().isEmpty())
                ++marks;
    return marks;
}

void MeetingStore::removeOwned(Transaction& transaction, int meeting) {
    transaction.execute(QStringLiteral("DELETE FROM REUNIAO_PROFESSOR WHERE COD = ?"), {meeting});
    transaction.execute(QStringLiteral("DELETE FROM REUNIAO_HORARIO WHERE COD = ?"), {meeting});
}

QStringList MeetingStore::meetingsOfTeacher(int teacher) {
    const ResultSet rows = m_reader.query(
        QStringLiteral("SELECT R.NOME FROM REUNIAO R, REUNIAO_PROFESSOR P WHERE P.COD = R.COD AND P.COD_PROFESSOR = ? "
                       "ORDER BY R.NOME"),
        {teacher});
    QStringList names;
    for (int r = 0; r < rows.size(); ++r)
        names << rows.text(r, QStringLiteral("NOME")).trimmed();
    return names;
}

void MeetingStore::removeTeacher(Transaction& transaction, int teacher) {
    transaction.execute(QStringLiteral("DELETE FROM REUNIAO_PROFESSOR WHERE COD_PROFESSOR = ?"), {teacher});
}

QStringList MeetingStore::meetingsOfCourse(int course) {
    const ResultSet rows = m_reader.query(
        QStringLiteral("SELECT NOME FROM REUNIAO WHERE PARTICIPANTES = 'CURSO' AND COD_CURSO = ? ORDER BY NOME"),
        {course});
    QStringList names;
    for (int r = 0; r < rows.size(); ++r)
        names << rows.text(r, QStringLiteral("NOME")).trimmed();
    return names;
}

std::vector<generation::MeetingRow> MeetingStore::stored(int period, int year) {
    std::vector<generation::MeetingRow> rows;
    if (!hasStoredMeetings(m_reader))
        return rows;
    const ResultSet found = m_reader.query(
        QStringLiteral("SELECT * FROM REUNIAO_GRADE WHERE SEM_PER = ? AND ANO = ? ORDER BY PROFESSOR, REUNIAO, "
                       "COD_REUNIAO, DIA, TURNO, HORARIO"),
        {period, year});
    for (int r = 0; r < found.size(); ++r)
        rows.push_back({found.integer(r, QStringLiteral("COD_REUNIAO")), str(found.value(r, QStringLiteral("REUNIAO"))),
                        found.integer(r, QStringLiteral("DIA")), str(found.value(r, QStringLiteral("TURNO"))),
                        str(found.value(r, QStringLiteral("HORARIO"))),
                        found.integer(r, QStringLiteral("COD_PROFESSOR")),
                        str(found.value(r, QStringLiteral("PROFESSOR")))});
    return rows;
}

void MeetingStore::writeStored(Transaction& transaction, int period, int year,
                               const std::vector<generation::MeetingRow>& rows) {
    if (!hasStoredMeetings(transaction))
        return;
    transaction.execute(QStringLiteral("DELETE FROM REUNIAO_GRADE WHERE SEM_PER = ? AND ANO = ?"), {period, year});
    std::unique_ptr<PreparedStatement> insert;
    for (const generation::MeetingRow& row : rows) {
        if (!insert)
            insert = transaction.prepare(
                QStringLiteral("INSERT INTO REUNIAO_GRADE (SEM_PER, ANO, COD_REUNIAO, REUNIAO, DIA, TURNO, HORARIO, "
                               "COD_PROFESSOR, PROFESSOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        insert->execute({period, year, row.codReuniao, QString::fromStdString(row.reuniao).left(50), row.day,
                         QString::fromStdString(row.turno), QString::fromStdString(row.horario), row.codProfessor,
                         QString::fromStdString(row.professor).left(50)});
    }
}

void MeetingStore::keepStoredSlots(generation::Snapshot& snapshot) {
    if (snapshot.reunioes.empty())
        return;
    std::map<int, std::vector<generation::MeetingSlot>> given;
    for (const generation::MeetingRow& row : stored(snapshot.semPer, snapshot.ano)) {
        std::vector<generation::MeetingSlot>& of = given[row.codReuniao];
        const generation::MeetingSlot slot{row.day, row.turno, row.horario};
        if (std::find(of.begin(), of.end(), slot) == of.end())
            of.push_back(slot);
    }
    for (generation::Meeting& meeting : snapshot.reunioes)
        meeting.dados = given[meeting.cod];
}

} // namespace db
