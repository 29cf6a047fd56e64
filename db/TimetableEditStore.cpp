#include "db/TimetableEditStore.hpp"

#include <map>
#include <tuple>

#include "db/EditTables.hpp"
#include "db/GenerationService.hpp"
#include "db/MeetingStore.hpp"
#include "db/SnapshotLoader.hpp"
#include "db/TimetableWriter.hpp"

namespace db {

namespace {

std::string str(const ResultSet& rows, int row, const QString& column) {
    return rows.text(row, column).toStdString();
}

QString latin(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

std::optional<StoredTimetable> TimetableEditStore::load(int period, int year) {
    upgradeEditTables(m_database.connection());
    StoredTimetable stored;
    {
        const ResultSet run = m_database.connection().query(
            QStringLiteral("SELECT MODO, VERSAO FROM GERACAO_GRADE WHERE SEM_PER = ? AND ANO = ?"), {period, year});
        if (run.isEmpty())
            return std::nullopt;
        stored.mode =
            GenerationService::parseMode(run.text(0, QStringLiteral("MODO"))).value_or(generation::Mode::Geminada);
        stored.version = run.integer(0, QStringLiteral("VERSAO"));
    }
    stored.snapshot = SnapshotLoader(m_database.connection()).load(period, year);
    MeetingStore(m_database.connection()).keepStoredSlots(stored.snapshot);

    std::map<std::tuple<std::string, std::string, std::string, std::string>, int> classes;
    for (const generation::ClassInfo& turma : stored.snapshot.turmas)
        classes.emplace(std::make_tuple(turma.curso, turma.nome, turma.serie, turma.turno), turma.cod);

    auto transaction = m_database.connection().beginRead();
    const ResultSet rows = transaction->query(
        QStringLiteral("SELECT * FROM CABECALHO WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_AUTO"), {period, year});
    for (int r = 0; r < rows.size(); ++r) {
        const auto found = classes.find(
            std::make_tuple(str(rows, r, QStringLiteral("CURSO")), str(rows, r, QStringLiteral("NIVEL_CURSO")),
                            str(rows, r, QStringLiteral("SERIE_PERIODO")), str(rows, r, QStringLiteral("TURNO"))));
        if (found == classes.end())
            continue; // a class deleted since: its lessons are gone with it
        for (int day = 0; day < generation::kDayCount; ++day) {
            const QString suffix = latin(generation::kDaySuffixes[day]);
            const QVariant subject = rows.value(r, QStringLiteral("COD_DISC_") + suffix);
            if (subject.isNull())
                continue;
            stored.cells.push_back({found->second, day, str(rows, r, QStringLiteral("HORARIO")), subject.toInt(),
                                    rows.integer(r, QStringLiteral("COD_PROF_") + suffix)});
        }
    }
    // The lessons' rooms, by class, day and slot.
    const ResultSet rooms = transaction->query(
        QStringLiteral("SELECT COD_TURMA, DIA, HORARIO, COD_SALA FROM AULA_SALA WHERE SEM_PER = ? AND ANO = ?"),
        {period, year});
    std::map<std::tuple<int, int, std::string>, int> roomOf;
    for (int r = 0; r < rooms.size(); ++r)
        roomOf[{rooms.integer(r, QStringLiteral("COD_TURMA")), rooms.integer(r, QStringLiteral("DIA")),
                str(rooms, r, QStringLiteral("HORARIO"))}] = rooms.integer(r, QStringLiteral("COD_SALA"));
    for (generation::StoredCell& cell : stored.cells) {
        const auto room = roomOf.find({cell.codTurma, cell.day, cell.horario});
        if (room != roomOf.end())
            cell.codSala = room->second;
    }
    const ResultSet work = transaction->query(
        QStringLiteral("SELECT COD, COD_DISCIPLINA, MOTIVO FROM GERAR_HORARIOS WHERE SEM_PER = ? AND ANO = ? AND "
                       "ALOCADA = 'N'"),
        {period, year});
    for (int r = 0; r < work.size(); ++r)
        stored.reasons.push_back({work.integer(r, QStringLiteral("COD")),
                                  work.integer(r, QStringLiteral("COD_DISCIPLINA")),
                                  str(work, r, QStringLiteral("MOTIVO"))});
    transaction->commit();
    return stored;
}

int TimetableEditStore::store(const generation::Result& result, int period, int year, int version,
                              const generation::Result* stored) {
    upgradeEditTables(m_database.connection());
    try {
        m_database.inTransaction([&](Transaction& transaction) {
            // Taking the row first also makes a concurrent run or edit wait for this one, and then fail its own check.
            const quint64 taken = transaction.execute(
                QStringLiteral("UPDATE GERACAO_GRADE SET VERSAO = VERSAO + 1 WHERE SEM_PER = ? AND ANO = ? AND "
                               "VERSAO = ?"),
                {period, year, version});
            if (taken != 1)
                throw ConcurrentEditError();
            const std::optional<TimetableRows> storedRows =
                stored ? std::optional<TimetableRows>(timetableRows(*stored)) : std::nullopt;
            TimetableWriter::writeRows(transaction, timetableRows(result), period, year,
                                       storedRows ? &*storedRows : nullptr);
        });
    } catch (const ConcurrentEditError&) {
        throw;
    } catch (const DbError& error) {
        if (error.isLockConflict())
            throw ConcurrentEditError();
        throw;
    }
    return version + 1;
}

} // namespace db
