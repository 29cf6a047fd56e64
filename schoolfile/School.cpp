#include "schoolfile/School.hpp"

#include <algorithm>

#include <QRegularExpression>

namespace db {
namespace {

const std::array<const char*, kShiftCount> kShiftNames = {"MATUTINO", "VESPERTINO", "NOTURNO"};
const std::array<const char*, kDayCount> kDayColumns = {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA",
                                                        "QUINTA",  "SEXTA",   "SABADO"};
const std::array<const char*, kDayCount> kCheckColumns = {"CHECK_DOM", "CHECK_SEG", "CHECK_TER", "CHECK_QUA",
                                                          "CHECK_QUI", "CHECK_SEX", "CHECK_SAB"};

template <size_t N> std::optional<int> indexOf(const std::array<const char*, N>& names, const QString& name) {
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return int(i);
    }
    return std::nullopt;
}

} // namespace

QString shiftName(int shift) {
    return QString::fromLatin1(kShiftNames.at(size_t(shift)));
}

std::optional<int> shiftIndex(const QString& name) {
    return indexOf(kShiftNames, name);
}

QString dayColumn(int day) {
    return QString::fromLatin1(kDayColumns.at(size_t(day)));
}

const char* ruleFileKey(generation::RuleKind kind) {
    switch (kind) {
    case generation::RuleKind::AulasPorDia:
        return "lessons_per_day";
    case generation::RuleKind::AulasSeguidas:
        return "lessons_in_a_row";
    case generation::RuleKind::AulasMinimas:
        return "fewest_lessons_a_day";
    case generation::RuleKind::Descanso:
        return "rest_hours";
    case generation::RuleKind::LugarDisciplina:
        break;
    }
    return "subject_places";
}

QString dayCheckColumn(int day) {
    return QString::fromLatin1(kCheckColumns.at(size_t(day)));
}

std::optional<int> dayIndex(const QString& column) {
    return indexOf(kDayColumns, column);
}

QString TimeSlot::text() const {
    const QString format = QStringLiteral("HH:mm");
    return start.toString(format) + QStringLiteral(" - ") + end.toString(format);
}

std::optional<TimeSlot> TimeSlot::parse(const QString& text, QString* error) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{2}):([0-9]{2}) - ([0-9]{2}):([0-9]{2})$"));
    const auto match = form.match(text);
    auto fail = [&](const QString& reason) -> std::optional<TimeSlot> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!match.hasMatch())
        return fail(QStringLiteral("não é um horário escrito \"HH:mm - HH:mm\""));
    TimeSlot slot;
    for (int part = 0; part < 2; ++part) {
        const int hour = match.captured(1 + 2 * part).toInt();
        const int minute = match.captured(2 + 2 * part).toInt();
        if (hour > 23 || minute > 59) {
            return fail(QStringLiteral("%1 não é uma hora do dia (00:00 a 23:59)")
                            .arg(match.captured(1 + 2 * part) + QLatin1Char(':') + match.captured(2 + 2 * part)));
        }
        (part == 0 ? slot.start : slot.end) = QTime(hour, minute);
    }
    return slot;
}

int SchoolShift::dayCount() const {
    return int(std::count(days.begin(), days.end(), true));
}

int SchoolSeries::lessonTotal() const {
    int total = 0;
    for (const SchoolLoad& load : loads)
        total += load.lessons;
    return total;
}

int School::lessonCount() const {
    int total = 0;
    for (const SchoolClass& schoolClass : classes)
        total += series[schoolClass.series].lessonTotal();
    return total;
}

} // namespace db
