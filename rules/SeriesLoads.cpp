#include "rules/SeriesLoads.hpp"

#include <algorithm>

#include "db/AvailabilityStore.hpp"
#include "db/ClassTeacherStore.hpp"
#include "db/RoomStore.hpp"
#include "db/SeriesLoadStore.hpp"
#include "db/TeacherWorkload.hpp"
#include "rules/Command.hpp"
#include "rules/Messages.hpp"
#include "rules/Rooms.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace rules {

namespace {

void writeChanged(db::Transaction& transaction, const LoadRows& rows) {
    for (const LoadRow& row : rows) {
        if (!row.stored)
            db::SeriesLoadStore::insert(transaction, row.current);
        else if (*row.stored != row.current)
            db::SeriesLoadStore::update(transaction, *row.stored, row.current);
    }
}

// The room a new or changed load asks for: a room that still exists; a kind no room has yet is allowed (it joins the
// school's kinds) and named in the notice.
Outcome roomsAvailable(db::Transaction& transaction, const LoadRows& rows) {
    QStringList notices;
    for (const LoadRow& row : rows) {
        if (row.stored && *row.stored == row.current)
            continue;
        const db::SeriesLoad& load = row.current;
        if (load.room > 0 && !db::RoomStore(transaction).room(load.room))
            return Outcome::refused(load.subject + QStringLiteral(": a sala escolhida não existe mais (foi excluída "
                                                                  "por outro usuário?)."),
                                    QStringLiteral("COD_SALA"));
        if (!load.roomKind.trimmed().isEmpty())
            db::RoomStore::addKind(transaction, load.roomKind);
        if (const QString notice = missingRoomKindNotice(transaction, load.roomKind); !notice.isEmpty())
            notices << load.subject + QStringLiteral(": ") + notice;
    }
    return notices.isEmpty() ? Outcome::success() : Outcome::successWithNotice(notices.join(QStringLiteral("\n")));
}

} // namespace

int SeriesLoads::longestDayRun(db::Database& database, int series) {
    db::AvailabilityStore store(database, db::AvailabilityTable::Series);
    int longest = 0;
    for (const db::Shift shift : db::kShifts) {
        const db::ResultSet rows = store.load(series, shift);
        // The slots of the shift in time order: a slot's text begins with its start ("07:00 - 07:50").
        QList<std::pair<QString, int>> ordered;
        for (int row = 0; row < rows.size(); ++row) {
            QString start;
            for (const QString& day : db::dayColumns())
                start = std::max(start, rows.text(row, day));
            ordered.append({start, row});
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const QString& check : db::checkColumns()) {
            int run = 0;
            for (const auto& [start, row] : ordered) {
                run = rows.text(row, check) == QLatin1String("S") ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
    }
    return longest;
}

QString SeriesLoads::geminadaWarning(const db::SeriesLoads& loads, int longestRun) {
    if (longestRun <= 0)
        return {};
    QStringList tooLong;
    for (const db::SeriesLoad& load : loads) {
        if (load.lessons > longestRun)
            tooLong << QStringLiteral("%1 (%2 aulas)").arg(load.subject).arg(load.lessons);
    }
    if (tooLong.isEmpty())
        return {};
    const QString subjects = tooLong.size() == 1 ? tooLong.first()
                                                 : tooLong.mid(0, tooLong.size() - 1).join(QStringLiteral(", ")) +
                                                       QStringLiteral(" e ") + tooLong.last();
    return QStringLiteral("Atenção: no modo GEMINADA, ") + subjects +
           (tooLong.size() == 1 ? QStringLiteral(" não poderá ser colocada")
                                : QStringLiteral(" não poderão ser colocadas")) +
           QStringLiteral(": as aulas de uma disciplina ficam num só bloco de horários seguidos num dia, e esta "
                          "Série / Período tem no máximo %1 horário(s) seguido(s) marcado(s) num dia.")
               .arg(longestRun);
}

QString SeriesLoads::totalMessage(int markedSlots) {
    return QStringLiteral("A soma total da carga horária para esta Série / Período deve ser igual a ") +
           QString::number(markedSlots) + QStringLiteral(" !");
}

Outcome SeriesLoads::checkLoad(const db::SeriesLoad& load) {
    if (load.subjectKey <= 0)
        return Outcome::refused(QStringLiteral("Selecione uma disciplina."), QStringLiteral("DISCIPLINA"));
    if (load.lessons <= 0)
        return Outcome::refused(QStringLiteral("Entre com uma quantidade maior do que zero."),
                                QStringLiteral("QTD_AULA"));
    if (const auto refused = db::SchoolChecks::doublesProblem(load.doubles, load.lessons))
        return Outcome::refused(Messages::sentence(*refused), QStringLiteral("AULAS_DUPLAS"));
    if (load.room > 0 && !load.roomKind.isEmpty())
        return Outcome::refused(QStringLiteral("Escolha um tipo de sala ou uma sala, não os dois: a sala escolhida "
                                               "já diz onde são as aulas."),
                                QStringLiteral("COD_SALA"));
    return Outcome::success();
}

QString SeriesLoads::totalMismatchMessage(int total, int markedSlots) {
    const QString difference = total < markedSlots ? QStringLiteral(" (faltam %1)").arg(markedSlots - total)
                                                   : QStringLiteral(" (sobram %1)").arg(total - markedSlots);
    return totalMessage(markedSlots) + QStringLiteral("\r\n\r\nSoma atual: ") + QString::number(total) + difference +
           QStringLiteral(".\r\n\r\nNada foi gravado: as disciplinas pendentes continuam na lista até a soma "
                          "fechar.");
}

Outcome SeriesLoads::mayHold(const db::SeriesLoads& held, int row, const db::SeriesLoad& load) {
    for (int i = 0; i < held.size(); ++i) {
        if (i != row && held[i].subjectKey == load.subjectKey)
            return Outcome::refused(QStringLiteral("A disciplina ") + load.subject +
                                        QStringLiteral(" já está nesta Série / Período. Para mudar a quantidade de "
                                                       "aulas, selecione-a na lista e clique em Alterar."),
                                    QStringLiteral("DISCIPLINA"));
    }
    return Outcome::success();
}

Outcome SeriesLoads::removeLoad(const db::SeriesLoad& stored) {
    return writeInOneTransaction(
        m_database, [&](db::Transaction& transaction) { db::SeriesLoadStore::removeOne(transaction, stored); },
        Messages::deleteFailed());
}

Outcome SeriesLoads::savePlan(const LoadRows& rows, int markedSlots) {
    int total = 0;
    for (const LoadRow& row : rows)
        total += row.current.lessons;
    if (db::SchoolChecks::loadTotalProblem(total, markedSlots))
        return Outcome::refused(totalMismatchMessage(total, markedSlots));
    return inOneTransaction(
        m_database,
        [&](db::Transaction& transaction) {
            Outcome rooms = roomsAvailable(transaction, rows);
            if (!rooms)
                return rooms;
            writeChanged(transaction, rows);
            return rooms;
        },
        Messages::saveFailed());
}

Outcome SeriesLoads::removePlan(int series) {
    return writeInOneTransaction(
        m_database, [&](db::Transaction& transaction) { db::SeriesLoadStore::removeAll(transaction, series); },
        Messages::deleteFailed());
}

db::SeriesLoads SeriesLoads::loadsOfClass(int schoolClass) {
    return db::ClassTeacherStore(m_database.connection()).loadsOf(schoolClass);
}

Outcome SeriesLoads::checkAllocation(const db::SeriesLoad& allocated, const QString& shift,
                                     const db::SeriesLoads& classLoads) {
    db::Workload workload;
    try {
        workload =
            db::TeacherWorkload(m_database.connection())
                .check(allocated.teacherKey.toInt(), allocated.teacher, allocated.classKey.toInt(), shift, classLoads);
    } catch (const std::exception&) {
        return Outcome::failure(Messages::saveFailed());
    }
    if (workload.fits())
        return Outcome::success();
    return Outcome::refused(QStringLiteral("A carga horária distribuída entre uma ou mais turmas não pode ultrapassar "
                                           "a carga horária professor.\r\n\r\nCarga horária no turno ") +
                            shift + QStringLiteral(":  ") + QString::number(workload.limit) +
                            QStringLiteral(" hrs\r\n\r\nCarga horária nas turmas:  ") + QString::number(workload.load) +
                            QStringLiteral(" hrs\r\n\r\nSelecione outro professor ou aumente a carga horária do(a) ") +
                            allocated.teacher);
}

Outcome SeriesLoads::saveAllocations(const LoadRows& rows) {
    for (const LoadRow& row : rows) {
        if (!row.current.hasTeacher())
            return Outcome::refused(QStringLiteral("Todas as disciplinas devem ter um professor associado a ela."));
    }
    return writeInOneTransaction(
        m_database,
        [&](db::Transaction& transaction) {
            for (const LoadRow& row : rows) {
                if (!row.stored || *row.stored != row.current)
                    db::ClassTeacherStore::write(transaction, row.current);
            }
        },
        Messages::saveFailed());
}

Outcome SeriesLoads::clearClassAllocations(int schoolClass) {
    return writeInOneTransaction(
        m_database, [&](db::Transaction& transaction) { db::ClassTeacherStore::clearClass(transaction, schoolClass); },
        Messages::deleteFailed());
}

} // namespace rules
