#include "publish/PublishedTimetable.hpp"

#include <algorithm>

#include <QRegularExpression>

#include "db/TimetableStore.hpp"

namespace publish {

namespace {

// A file name part that any file system and web server take: "1º ANO - São João" -> "1o-ano-sao-joao".
QString slug(const QString& text) {
    QString folded = text.normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar c : folded) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c.toLower();
        else if (c.category() == QChar::Mark_NonSpacing)
            continue;
        else if (!out.isEmpty() && !out.endsWith(u'-'))
            out += u'-';
    }
    while (out.endsWith(u'-'))
        out.chop(1);
    return out.left(40);
}

QString numbered(const QString& kind, int index, const QString& name) {
    const QString part = slug(name);
    return kind + QStringLiteral("-%1").arg(index + 1, 2, 10, QLatin1Char('0')) +
           (part.isEmpty() ? QString() : u'-' + part);
}

int shiftRank(const QString& shift) {
    static const QStringList order = {QStringLiteral("MATUTINO"), QStringLiteral("VESPERTINO"),
                                      QStringLiteral("NOTURNO")};
    const qsizetype rank = order.indexOf(shift);
    return rank < 0 ? int(order.size()) : int(rank);
}

bool shiftLess(const QString& a, const QString& b) {
    const int ra = shiftRank(a);
    const int rb = shiftRank(b);
    return ra != rb ? ra < rb : a < b;
}

} // namespace

const std::array<QString, kDays>& dayNames() {
    static const std::array<QString, kDays> names = {
        QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
        QStringLiteral("Quinta"),  QStringLiteral("Sexta"),   QStringLiteral("Sábado")};
    return names;
}

QString ClassTimetable::label() const {
    if (name.isEmpty())
        return series;
    if (series.isEmpty() || name.contains(series))
        return name;
    return series + QStringLiteral(" - ") + name;
}

QString ClassTimetable::title() const {
    QStringList parts;
    for (const QString& part : {label(), course, shift}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" - "));
}

int TeacherTimetable::totalHours() const {
    int total = 0;
    for (int hours : hoursByShift)
        total += hours;
    return total;
}

std::optional<std::pair<QTime, QTime>> slotTimes(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}:\\d{2})\\s*-\\s*(\\d{1,2}:\\d{2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QTime start = QTime::fromString(match.captured(1).rightJustified(5, u'0'), QStringLiteral("HH:mm"));
    const QTime end = QTime::fromString(match.captured(2).rightJustified(5, u'0'), QStringLiteral("HH:mm"));
    if (!start.isValid() || !end.isValid() || end <= start)
        return std::nullopt;
    return std::make_pair(start, end);
}

void PublishedTimetable::setRooms(const QHash<QString, QString>& rooms) {
    for (Lesson& lesson : lessons) {
        const ClassTimetable& timetable = classes[lesson.classIndex];
        lesson.room = rooms.value(
            db::TimetableStore::cellKey(timetable.series, timetable.name, timetable.shift, lesson.day, lesson.time));
    }
}

void PublishedTimetable::setMeetings(const QList<std::pair<QString, TeacherMeeting>>& meetings) {
    for (const auto& [teacherName, meeting] : meetings)
        for (TeacherTimetable& teacher : teachers)
            if (teacher.name == teacherName)
                teacher.meetings.append(meeting);
}

PublishedTimetable PublishedTimetable::fromRows(const db::ResultSet& classRows, const db::ResultSet& hours) {
    PublishedTimetable published;
    QMap<QString, int> teacherIndex;
    QStringList teacherNames;
    for (int row = 0; row < classRows.size(); ++row) {
        const QString time = classRows.text(row, QStringLiteral("HORARIO")).trimmed();
        if (time == QLatin1String("Horario") || published.classes.isEmpty()) {
            ClassTimetable timetable;
            timetable.course = classRows.text(row, QStringLiteral("CURSO")).trimmed();
            timetable.series = classRows.text(row, QStringLiteral("SERIE_PERIODO")).trimmed();
            timetable.name = classRows.text(row, QStringLiteral("NIVEL_CURSO")).trimmed();
            timetable.shift = classRows.text(row, QStringLiteral("TURNO")).trimmed();
            published.classes.append(timetable);
            if (time == QLatin1String("Horario"))
                continue;
        }
        const int classIndex = int(published.classes.size()) - 1;
        ClassTimetable& timetable = published.classes.last();
        const int slot = int(timetable.times.size());
        timetable.times << time;
        for (int day = 0; day < kDays; ++day) {
            const QString subject = classRows.text(row, db::TimetableStore::dayColumns()[day]).trimmed();
            if (subject.isEmpty())
                continue;
            if (subject == QStringLiteral("Não Letivo")) {
                timetable.nonSchoolDays.insert({slot, day});
                continue;
            }
            const QString teacher =
                classRows.text(row, QStringLiteral("PROF_") + db::TimetableStore::daySuffixes()[day]).trimmed();
            published.lessons.append({classIndex, slot, day, time, subject, teacher});
            if (!teacher.isEmpty() && !teacherIndex.contains(teacher)) {
                teacherIndex.insert(teacher, 0);
                teacherNames << teacher;
            }
        }
    }

    std::sort(teacherNames.begin(), teacherNames.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    for (const QString& name : teacherNames) {
        teacherIndex[name] = int(published.teachers.size());
        TeacherTimetable teacher;
        teacher.name = name;
        teacher.fileStem = numbered(QStringLiteral("professor"), int(published.teachers.size()), name);
        published.teachers.append(teacher);
    }
    for (int i = 0; i < published.lessons.size(); ++i) {
        const Lesson& lesson = published.lessons[i];
        if (!lesson.teacher.isEmpty())
            published.teachers[teacherIndex.value(lesson.teacher)].lessons << i;
    }
    for (int row = 0; row < hours.size(); ++row) {
        const QString name = hours.text(row, QStringLiteral("PROFESSOR")).trimmed();
        const auto found = teacherIndex.constFind(name);
        if (found == teacherIndex.constEnd())
            continue;
        published.teachers[*found].hoursByShift[hours.text(row, QStringLiteral("TURNO")).trimmed()] +=
            hours.integer(row, QStringLiteral("TOTAL_HORAS"));
    }
    for (int i = 0; i < published.classes.size(); ++i) {
        ClassTimetable& timetable = published.classes[i];
        timetable.fileStem = numbered(QStringLiteral("turma"), i, timetable.label() + u' ' + timetable.shift);
    }
    return published;
}

QStringList PublishedTimetable::shiftsOf(const TeacherTimetable& teacher) const {
    QStringList shifts;
    for (int index : teacher.lessons) {
        const QString& shift = classes[lessons[index].classIndex].shift;
        if (!shifts.contains(shift))
            shifts << shift;
    }
    for (const TeacherMeeting& meeting : teacher.meetings)
        if (!shifts.contains(meeting.shift))
            shifts << meeting.shift;
    std::sort(shifts.begin(), shifts.end(), shiftLess);
    return shifts;
}

QStringList PublishedTimetable::timesOfShift(const QString& shift) const {
    QStringList times;
    for (const ClassTimetable& timetable : classes) {
        if (timetable.shift != shift)
            continue;
        for (const QString& time : timetable.times) {
            if (!times.contains(time))
                times << time;
        }
    }
    for (const TeacherTimetable& teacher : teachers)
        for (const TeacherMeeting& meeting : teacher.meetings)
            if (meeting.shift == shift && !times.contains(meeting.time))
                times << meeting.time;
    std::sort(times.begin(), times.end(), [](const QString& a, const QString& b) {
        const auto ta = slotTimes(a);
        const auto tb = slotTimes(b);
        if (ta && tb && ta->first != tb->first)
            return ta->first < tb->first;
        return a < b;
    });
    return times;
}

std::pair<QDate, QDate> defaultTerm(const QString& period, const QString& year) {
    const int y = year.toInt();
    if (period.trimmed() == QLatin1String("1"))
        return {QDate(y, 2, 1), QDate(y, 6, 30)};
    if (period.trimmed() == QLatin1String("2"))
        return {QDate(y, 8, 1), QDate(y, 12, 15)};
    return {QDate(y, 2, 1), QDate(y, 12, 15)};
}

} // namespace publish
