#include "publish/PublishedTimetable.hpp"

#include <algorithm>

#include <QRegularExpression>

#include "generation/Text.hpp"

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
    if (generation::nameHoldsSeries(series.toStdString(), name.toStdString()))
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

void PublishedTimetable::setMeetings(const QList<std::pair<QString, TeacherMeeting>>& meetings) {
    for (const auto& [teacherName, meeting] : meetings)
        for (TeacherTimetable& teacher : teachers)
            if (teacher.name == teacherName)
                teacher.meetings.append(meeting);
}

PublishedTimetable PublishedTimetable::fromView(const db::TimetableView& stored) {
    const auto qs = [](const std::string& text) { return QString::fromStdString(text).trimmed(); };
    PublishedTimetable published;
    QMap<QString, int> teacherIndex;
    QStringList teacherNames;
    for (const generation::StoredClass& turma : stored.classes) {
        ClassTimetable shown;
        shown.course = qs(turma.curso);
        shown.series = qs(turma.serie);
        shown.name = qs(turma.nome);
        shown.shift = qs(turma.turno);
        for (std::size_t row = 0; row < turma.horarios.size(); ++row) {
            shown.times << qs(turma.horarios[row]);
            for (int day = 0; day < kDays; ++day)
                if (turma.naoLetivo[row][std::size_t(day)])
                    shown.nonSchoolDays.insert({int(row), day});
        }
        published.classes.append(shown);
    }
    for (const generation::StoredLesson& lesson : stored.lessons) {
        const QString subject = qs(lesson.disciplina);
        if (subject.isEmpty())
            continue;
        const QString teacher = qs(lesson.professor);
        published.lessons.append({lesson.turma, lesson.row, lesson.day,
                                  published.classes[lesson.turma].times[lesson.row], subject, teacher,
                                  QString::fromStdString(lesson.sala)});
        if (!teacher.isEmpty() && !teacherIndex.contains(teacher)) {
            teacherIndex.insert(teacher, 0);
            teacherNames << teacher;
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
    for (const db::TeacherHoursRow& hours : stored.teacherHours) {
        const auto found = teacherIndex.constFind(qs(hours.professor));
        if (found == teacherIndex.constEnd())
            continue;
        published.teachers[*found].hoursByShift[qs(hours.turno)] += hours.totalHoras;
    }
    for (int i = 0; i < published.classes.size(); ++i) {
        ClassTimetable& timetable = published.classes[i];
        timetable.fileStem = numbered(QStringLiteral("turma"), i, timetable.label() + u' ' + timetable.shift);
    }
    QList<std::pair<QString, TeacherMeeting>> meetings;
    for (const generation::MeetingRow& row : stored.meetings)
        meetings.append({QString::fromStdString(row.professor),
                         {QString::fromStdString(row.reuniao), row.day, QString::fromStdString(row.turno),
                          QString::fromStdString(row.horario)}});
    published.setMeetings(meetings);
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
