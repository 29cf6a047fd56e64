#include "cli/ExportCommand.hpp"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>

#include "cli/DatabaseArgument.hpp"
#include "db/Database.hpp"
#include "db/OutputFile.hpp"
#include "db/TimetableStore.hpp"
#include "reports/ReportExporter.hpp"

namespace cli {

namespace {

const char usage[] = "uso: zavonte-cli export BANCO --period P --year A --report complete|individual|rooms --format "
                     "pdf|html|xlsx|rtf -o ARQUIVO\n";

} // namespace

bool needsGuiApplication(int argc, char* argv[]) {
    return argc > 1 && qstrcmp(argv[1], "export") == 0;
}

int runExport(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    const QCommandLineOption periodOption(QStringLiteral("period"), QString(), QStringLiteral("P"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption reportOption(QStringLiteral("report"), QString(), QStringLiteral("R"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(), QStringLiteral("F"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QString(), QStringLiteral("FILE"));
    parser.addOptions({periodOption, yearOption, reportOption, formatOption, outputOption});
    parser.addPositionalArgument(QStringLiteral("DB"), QString());
    if (!parser.parse(QStringList{QStringLiteral("export")} + arguments) || parser.positionalArguments().size() != 1 ||
        !parser.isSet(periodOption) || !parser.isSet(yearOption) || !parser.isSet(outputOption)) {
        io.err << usage;
        return Refused;
    }
    const QString report = parser.value(reportOption);
    if (report != QLatin1String("complete") && report != QLatin1String("individual") &&
        report != QLatin1String("rooms")) {
        io.err << usage;
        return Refused;
    }
    const std::optional<reports::ExportFormat> format = reports::ReportExporter::fromSuffix(parser.value(formatOption));
    if (!format) {
        io.err << usage;
        return Refused;
    }

    const QString name = parser.positionalArguments().first();
    int status = Success;
    const ReadOnlyDatabase database = openSourceOf(parser.value(outputOption), name, io.err, status);
    if (!database)
        return status;
    const QString period = parser.value(periodOption);
    const QString year = parser.value(yearOption);
    const reports::ReportLayout layout = report == QLatin1String("complete") ? reports::ReportLayout::complete()
                                         : report == QLatin1String("rooms")  ? reports::ReportLayout::rooms()
                                                                             : reports::ReportLayout::individual();
    reports::Report printed{layout, {}, QDate::currentDate(), {}};
    if (!periodYear(*database, period, year, io.err))
        return Refused;
    try {
        db::TimetableStore store(database->connection());
        printed.rows = store.reportRows(layout.table, period, year);
        printed.school = store.schoolName();
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível ler " << name << ": " << error.userText() << "\n";
        return Failure;
    }
    if (printed.rows.isEmpty()) {
        io.err << db::TimetableStore::noReportMessage(period, year) << "\n";
        return Failure;
    }

    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!reports::ReportExporter::write(reports::withoutIdleDays(printed), *format, bytes)) {
        io.err << "zavonte-cli: não foi possível montar o arquivo " << parser.value(outputOption)
               << "; nada foi gravado\n";
        return Failure;
    }
    if (const auto failure = db::OutputFile::write(parser.value(outputOption), bytes.data())) {
        io.err << "zavonte-cli: " << *failure << "; nada foi gravado\n";
        return Failure;
    }
    io.out << "Gravadas " << printed.rows.size() << " linhas de \"" << layout.title << "\" em "
           << parser.value(outputOption) << "\n";
    return Success;
}

} // namespace cli
