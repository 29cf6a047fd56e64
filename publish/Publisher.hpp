#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "db/Connection.hpp"

namespace publish {

struct PublishRequest {
    QString period;
    QString year;
    QDate termStart; // invalid: the period's usual term (defaultTerm)
    QDate termEnd;
    QString folder;
};

struct PublishOutcome {
    bool ok = false;
    QString message; // Portuguese, for the user either way
    int pages = 0;
    int calendars = 0;
};

// Why the request's term cannot be published (its end before its start), empty when it can.
QString termProblem(const PublishRequest& request);

// Reads the generated timetable of the period and year and writes its web site and calendars into the folder.
PublishOutcome publishTimetable(db::Connection& connection, const PublishRequest& request,
                                const QDateTime& stamp = QDateTime::currentDateTime());

} // namespace publish
