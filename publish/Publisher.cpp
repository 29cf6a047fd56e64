#include "publish/Publisher.hpp"

#include <QDir>

#include "db/TimetableStore.hpp"
#include "publish/PublishedTimetable.hpp"
#include "publish/SiteWriter.hpp"

namespace publish {

namespace {

std::pair<QDate, QDate> termOf(const PublishRequest& request) {
    auto [start, end] = defaultTerm(request.period, request.year);
    if (request.termStart.isValid())
        start = request.termStart;
    if (request.termEnd.isValid())
        end = request.termEnd;
    return {start, end};
}

} // namespace

QString termProblem(const PublishRequest& request) {
    const auto [start, end] = termOf(request);
    if (start.isValid() && end.isValid() && !(end < start))
        return {};
    return QStringLiteral("O fim do período letivo (%1) vem antes do início (%2).")
        .arg(end.toString(QStringLiteral("dd/MM/yyyy")), start.toString(QStringLiteral("dd/MM/yyyy")));
}

PublishOutcome publishTimetable(db::Connection& connection, const PublishRequest& request, const QDateTime& stamp) {
    PublishOutcome outcome;
    const auto [start, end] = termOf(request);
    outcome.message = termProblem(request);
    if (!outcome.message.isEmpty())
        return outcome;
    if (request.folder.trimmed().isEmpty()) {
        outcome.message = QStringLiteral("Escolha a pasta onde a grade será publicada.");
        return outcome;
    }
    PublishedTimetable published;
    try {
        db::TimetableStore store(connection);
        if (!store.hasClassRows(request.period, request.year)) {
            outcome.message = db::TimetableStore::noReportMessage(request.period, request.year);
            return outcome;
        }
        published = PublishedTimetable::fromView(store.view(request.period, request.year));
        published.school = store.schoolName();
    } catch (const db::DbError& error) {
        outcome.message = QStringLiteral("Não foi possível ler a grade do banco de dados: ") + error.message();
        return outcome;
    }
    published.period = request.period;
    published.year = request.year;
    published.termStart = start;
    published.termEnd = end;

    QString error;
    if (!SiteWriter(published, stamp).write(request.folder, &error)) {
        outcome.message = error;
        return outcome;
    }
    outcome.ok = true;
    outcome.pages = int(published.classes.size() + published.teachers.size()) + 1;
    outcome.calendars = int(published.classes.size() + published.teachers.size());
    outcome.message = QStringLiteral("Grade publicada em %1: %2 páginas e %3 calendários. Abra index.html.")
                          .arg(QDir::toNativeSeparators(QDir(request.folder).absolutePath()))
                          .arg(outcome.pages)
                          .arg(outcome.calendars);
    return outcome;
}

} // namespace publish
