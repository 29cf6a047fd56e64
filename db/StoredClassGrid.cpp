#include "db/StoredClassGrid.hpp"

#include "db/SnapshotLoader.hpp"
#include "db/TimetableStore.hpp"
#include "generation/Quality.hpp"

namespace db {
namespace {

std::string str(const ResultSet& rows, int r, const QString& column) {
    return rows.text(r, column).toStdString();
}

std::optional<int> number(const ResultSet& rows, int r, const QString& column) {
    const QVariant value = rows.value(r, column);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

} // namespace

std::vector<ClassGridRow> readClassGrid(Connection& connection, int period, int year) {
    const ResultSet rows = connection.query(
        QStringLiteral("SELECT * FROM CABECALHO WHERE SEM_PER = ? AND ANO = ? ORDER BY COD_AUTO ASC"), {period, year});
    const auto& days = TimetableStore::dayColumns();
    const auto& suffixes = TimetableStore::daySuffixes();
    std::vector<ClassGridRow> result;
    result.reserve(size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        ClassGridRow row;
        row.horario = str(rows, r, QStringLiteral("HORARIO"));
        row.curso = str(rows, r, QStringLiteral("CURSO"));
        row.nivelCurso = str(rows, r, QStringLiteral("NIVEL_CURSO"));
        row.seriePeriodo = str(rows, r, QStringLiteral("SERIE_PERIODO"));
        row.turno = str(rows, r, QStringLiteral("TURNO"));
        row.semPer = rows.integer(r, QStringLiteral("SEM_PER"));
        row.ano = rows.integer(r, QStringLiteral("ANO"));
        row.siglaCurso = str(rows, r, QStringLiteral("SIGLA_CURSO"));
        for (size_t day = 0; day < days.size(); ++day) {
            row.dias[day] = str(rows, r, days[day]);
            row.prof[day] = str(rows, r, QStringLiteral("PROF_") + suffixes[day]);
            row.siglaDisc[day] = str(rows, r, QStringLiteral("SIGLA_DISC_") + suffixes[day]);
            row.codProf[day] = number(rows, r, QStringLiteral("COD_PROF_") + suffixes[day]);
            row.codDisc[day] = number(rows, r, QStringLiteral("COD_DISC_") + suffixes[day]);
        }
        result.push_back(std::move(row));
    }
    return result;
}

std::optional<generation::QualityReport> storedQuality(Connection& connection, int period, int year) {
    const TimetableView timetable = TimetableStore(connection).view(QString::number(period), QString::number(year));
    if (timetable.empty())
        return std::nullopt;
    const generation::Snapshot snapshot = SnapshotLoader(connection).load(period, year);
    generation::QualityReport report = generation::evaluateQuality(snapshot, timetable);
    if (timetable.costBound)
        report.custoMinimo = *timetable.costBound;
    return report;
}

} // namespace db
