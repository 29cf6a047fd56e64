#include "cli/SchoolImport.hpp"

#include <QDate>
#include <QElapsedTimer>

#include "db/PeriodYearStore.hpp"
#include "db/SchoolFileReader.hpp"
#include "db/SchoolImporter.hpp"

namespace cli {

int SchoolImport::run(const QByteArray& json, const QString& source) {
    QElapsedTimer timer;
    timer.start();
    db::SchoolFileOptions options;
    options.lastYear = QDate::currentDate().year() + 1;
    options.year = QDate::currentDate().year();
    try {
        if (const auto stored = db::PeriodYearStore(m_database).current()) {
            options.period = stored->period.toInt();
            options.year = stored->year.toInt();
        }
        const auto result = db::SchoolFileReader::read(json, options);
        if (!result.school) {
            for (const db::SchoolFileProblem& problem : result.problems)
                m_io.err << problem.line() << "\n";
            const qsizetype count = result.problems.size();
            m_io.err << "zavonte-cli: " << source << " refused (" << count << (count == 1 ? " problem" : " problems")
                     << "); nothing was written\n";
            return Refused;
        }
        db::SchoolImporter importer(m_database);
        const QStringList occupied = importer.occupiedTables();
        if (!occupied.isEmpty()) {
            m_io.err << "zavonte-cli: the database already holds a school (rows in "
                     << occupied.join(QStringLiteral(", "))
                     << "); import into a new database made with zavonte-cli init; nothing was written\n";
            return Refused;
        }
        const db::School& school = *result.school;
        importer.store(school);
        m_io.out << "Imported " << source << ": period " << school.period << " of " << school.year << ", "
                 << school.courses.size() << " courses, " << school.subjects.size() << " subjects, "
                 << school.teachers.size() << " teachers, " << school.series.size() << " series, "
                 << school.classes.size() << " classes, " << school.lessonCount() << " weekly lessons in "
                 << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n";
        return Success;
    } catch (const db::DbError& error) {
        m_io.err << "zavonte-cli: could not store " << source << ": " << error.message() << "\nnothing was written\n";
        return Failure;
    }
}

} // namespace cli
