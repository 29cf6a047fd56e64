#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "publish/PublishedTimetable.hpp"

namespace publish {

// Content lines of an iCalendar object (RFC 5545): CRLF line ends, lines folded at 75 octets without splitting a
// UTF-8 character, TEXT values escaped.
class ICalendarText {
public:
    // A property whose value is TEXT: backslash, semicolon, comma and line breaks are escaped.
    void text(const char* name, const QString& value);
    // A property whose value is written as it is (dates, rules, identifiers).
    void raw(const char* name, const QString& value);
    const QByteArray& bytes() const { return m_bytes; }

    static QString escaped(const QString& value);
    static QByteArray folded(const QByteArray& line);

private:
    QByteArray m_bytes;
};

// One calendar per class and per teacher: every lesson is a weekly event from its first day in the term to the
// term's end, at the school's local time (floating times, so a calendar program shows them at the clock time of
// wherever the school is).
class ICalendarWriter {
public:
    ICalendarWriter(const PublishedTimetable& timetable, QDateTime stamp);

    QByteArray classCalendar(int classIndex) const;
    QByteArray teacherCalendar(int teacherIndex) const;

private:
    // A teacher's calendar also holds the teacher's meetings.
    QByteArray calendar(const QString& name, const QString& uidPrefix, const QList<int>& lessons, bool forTeacher,
                        const QList<TeacherMeeting>* teacherMeetings = nullptr) const;

    const PublishedTimetable& m_timetable;
    QString m_stamp;
};

} // namespace publish
