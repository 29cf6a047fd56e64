#include "rules/TeacherWeek.hpp"

#include "rules/Command.hpp"
#include "rules/Messages.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace rules {

namespace {

std::optional<int> optionalInteger(const db::ResultSet& rows, const QString& column) {
    const QVariant value = rows.value(0, column);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

// The weekdays on which any shift the teacher works runs.
int openDays(db::Transaction& transaction, int teacher) {
    const db::ResultSet flags = transaction.query(
        QStringLiteral("SELECT MATUTINO, VESPERTINO, NOTURNO FROM PROFESSOR WHERE COD = ?"), {teacher});
    const db::ResultSet shifts = transaction.query(QStringLiteral("SELECT * FROM TURNO"));
    static const std::array<QString, 7> days = {
        QStringLiteral("DOMINGO"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCA"), QStringLiteral("QUARTA"),
        QStringLiteral("QUINTA"),  QStringLiteral("SEXTA"),   QStringLiteral("SABADO")};
    std::array<bool, 7> open = {};
    for (int row = 0; row < shifts.size() && !flags.isEmpty(); ++row) {
        const QString shift = shifts.text(row, QStringLiteral("NOME"));
        if (flags.indexOf(shift) < 0 || flags.text(0, shift) != QLatin1String("S"))
            continue;
        for (size_t day = 0; day < days.size(); ++day)
            open[day] = open[day] || shifts.text(row, days[day]) == QLatin1String("S");
    }
    return int(std::count(open.begin(), open.end(), true));
}

} // namespace

TeacherWeek TeacherWeekRules::read(db::Database& database, int teacher) {
    const db::ResultSet rows = database.connection().query(
        QStringLiteral("SELECT DIAS_MIN, DIAS_MAX FROM PROFESSOR WHERE COD = ?"), {teacher});
    if (rows.isEmpty())
        return {};
    return {optionalInteger(rows, QStringLiteral("DIAS_MIN")), optionalInteger(rows, QStringLiteral("DIAS_MAX"))};
}

Outcome TeacherWeekRules::save(db::Database& database, int teacher, const TeacherWeek& week) {
    return inOneTransaction(
        database,
        [&](db::Transaction& transaction) {
            if (const auto refused =
                    db::SchoolChecks::daysProblem(week.minDays, week.maxDays, openDays(transaction, teacher))) {
                const bool aboutMaximum = week.maxDays && (*week.maxDays < 1 || *week.maxDays > 7);
                return Outcome::refused(Messages::sentence(*refused),
                                        aboutMaximum ? QStringLiteral("DIAS_MAX") : QStringLiteral("DIAS_MIN"));
            }
            const auto value = [](const std::optional<int>& days) { return days ? QVariant(*days) : QVariant(); };
            transaction.execute(QStringLiteral("UPDATE PROFESSOR SET DIAS_MIN = ?, DIAS_MAX = ? WHERE COD = ?"),
                                {value(week.minDays), value(week.maxDays), teacher});
            return Outcome::success();
        },
        Messages::saveFailed());
}

} // namespace rules
