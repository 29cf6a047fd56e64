#include "publish/ICalendar.hpp"

#include <QUrl>

namespace publish {

namespace {

QString localDateTime(const QDate& date, const QTime& time) {
    return date.toString(QStringLiteral("yyyyMMdd")) + u'T' + time.toString(QStringLiteral("HHmmss"));
}

// RFC 5545 weekday numbering is irrelevant here: Qt counts Monday = 1 ... Sunday = 7, the tables Sunday = 0.
QDate firstOnOrAfter(const QDate& from, int day) {
    const int wanted = day == 0 ? 7 : day;
    return from.addDays((wanted - from.dayOfWeek() + 7) % 7);
}

} // namespace

QString ICalendarText::escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case ';':
            out += QStringLiteral("\\;");
            break;
        case ',':
            out += QStringLiteral("\\,");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            break;
        default:
            if (c.unicode() >= 0x20 || c == u'\t')
                out += c;
        }
    }
    return out;
}

QByteArray ICalendarText::folded(const QByteArray& line) {
    QByteArray out;
    int lineOctets = 0;
    int limit = 75;
    for (qsizetype i = 0; i < line.size();) {
        // The octets of one UTF-8 character stay together.
        qsizetype length = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, line.size() - i);
        if (lineOctets + length > limit) {
            out += "\r\n ";
            lineOctets = 1;
        }
        out += line.mid(i, length);
        lineOctets += int(length);
        i += length;
    }
    return out + "\r\n";
}

void ICalendarText::text(const char* name, const QString& value) {
    raw(name, escaped(value));
}

void ICalendarText::raw(const char* name, const QString& value) {
    m_bytes += folded(QByteArray(name) + ':' + value.toUtf8());
}

ICalendarWriter::ICalendarWriter(const PublishedTimetable& timetable, QDateTime stamp)
    : m_timetable(timetable)
    , m_stamp(stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))) {}

QByteArray ICalendarWriter::classCalendar(int classIndex) const {
    QList<int> lessons;
    for (int i = 0; i < m_timetable.lessons.size(); ++i) {
        if (m_timetable.lessons[i].classIndex == classIndex)
            lessons << i;
    }
    const ClassTimetable& timetable = m_timetable.classes[classIndex];
    return calendar(QStringLiteral("Turma ") + timetable.title(), timetable.fileStem, lessons, false);
}

QByteArray ICalendarWriter::teacherCalendar(int teacherIndex) const {
    const TeacherTimetable& teacher = m_timetable.teachers[teacherIndex];
    return calendar(QStringLiteral("Prof. ") + teacher.name, teacher.fileStem, teacher.lessons, true,
                    &teacher.meetings);
}

QByteArray ICalendarWriter::calendar(const QString& name, const QString& uidPrefix, const QList<int>& lessons,
                                     bool forTeacher, const QList<TeacherMeeting>* teacherMeetings) const {
    ICalendarText ics;
    ics.raw("BEGIN", QStringLiteral("VCALENDAR"));
    ics.raw("VERSION", QStringLiteral("2.0"));
    ics.raw("PRODID", QStringLiteral("-//Zavonte//Grade Horaria//PT-BR"));
    ics.raw("CALSCALE", QStringLiteral("GREGORIAN"));
    ics.raw("METHOD", QStringLiteral("PUBLISH"));
    ics.text("X-WR-CALNAME", m_timetable.school.isEmpty() ? name : name + QStringLiteral(" - ") + m_timetable.school);
    const QString until = localDateTime(m_timetable.termEnd, QTime(23, 59, 59));
    const QString term = QStringLiteral("-%1-%2@zavonte").arg(m_timetable.period, m_timetable.year);
    for (int index : lessons) {
        const Lesson& lesson = m_timetable.lessons[index];
        const auto times = slotTimes(lesson.time);
        if (!times)
            continue;
        const QDate first = firstOnOrAfter(m_timetable.termStart, lesson.day);
        if (first > m_timetable.termEnd)
            continue;
        const ClassTimetable& timetable = m_timetable.classes[lesson.classIndex];
        ics.raw("BEGIN", QStringLiteral("VEVENT"));
        ics.raw("UID",
                uidPrefix + QStringLiteral("-%1-%2-%3").arg(lesson.classIndex).arg(lesson.slot).arg(lesson.day) + term);
        ics.raw("DTSTAMP", m_stamp);
        ics.raw("DTSTART", localDateTime(first, times->first));
        ics.raw("DTEND", localDateTime(first, times->second));
        ics.raw("RRULE", QStringLiteral("FREQ=WEEKLY;UNTIL=") + until);
        ics.text("SUMMARY", forTeacher ? lesson.subject + QStringLiteral(" - ") + timetable.title() : lesson.subject);
        QString description = QStringLiteral("Turma: ") + timetable.title();
        if (!lesson.teacher.isEmpty())
            description += QStringLiteral("\nProfessor(a): ") + lesson.teacher;
        description += QStringLiteral("\nHorário: ") + lesson.time;
        ics.text("DESCRIPTION", description);
        // The lesson's room, at the school.
        QStringList location;
        if (!lesson.room.isEmpty())
            location << lesson.room;
        if (!m_timetable.school.isEmpty())
            location << m_timetable.school;
        if (!location.isEmpty())
            ics.text("LOCATION", location.join(QStringLiteral(", ")));
        ics.raw("TRANSP", QStringLiteral("OPAQUE"));
        ics.raw("END", QStringLiteral("VEVENT"));
    }
    if (teacherMeetings)
        for (const TeacherMeeting& meeting : *teacherMeetings) {
            const auto times = slotTimes(meeting.time);
            const QDate first = firstOnOrAfter(m_timetable.termStart, meeting.day);
            if (!times || first > m_timetable.termEnd)
                continue;
            ics.raw("BEGIN", QStringLiteral("VEVENT"));
            ics.raw("UID", uidPrefix + QStringLiteral("-reuniao-") +
                               QString::fromLatin1(QUrl::toPercentEncoding(meeting.name + meeting.shift)) +
                               QStringLiteral("-%1-%2").arg(meeting.day).arg(meeting.time.left(5).remove(u':')) + term);
            ics.raw("DTSTAMP", m_stamp);
            ics.raw("DTSTART", localDateTime(first, times->first));
            ics.raw("DTEND", localDateTime(first, times->second));
            ics.raw("RRULE", QStringLiteral("FREQ=WEEKLY;UNTIL=") + until);
            ics.text("SUMMARY", QStringLiteral("Reunião ") + meeting.name);
            ics.text("DESCRIPTION", QStringLiteral("Reunião: ") + meeting.name + QStringLiteral("\nHorário: ") +
                                        meeting.time + QStringLiteral(" (") + meeting.shift + u')');
            if (!m_timetable.school.isEmpty())
                ics.text("LOCATION", m_timetable.school);
            ics.raw("TRANSP", QStringLiteral("OPAQUE"));
            ics.raw("END", QStringLiteral("VEVENT"));
        }
    ics.raw("END", QStringLiteral("VCALENDAR"));
    return ics.bytes();
}

} // namespace publish
