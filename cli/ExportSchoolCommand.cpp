#include "cli/ExportSchoolCommand.hpp"

#include <QCommandLineParser>

#include "cli/DatabaseArgument.hpp"
#include "db/SchoolLoader.hpp"
#include "schoolfile/SchoolFormats.hpp"

namespace cli {

namespace {

const char usage[] = "uso: zavonte-cli export-school BANCO -o ESCOLA.xlsx|ESCOLA.ods|ESCOLA.json [--period P] "
                     "[--year A]\n";

} // namespace

int runExportSchool(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    const QCommandLineOption periodOption(QStringLiteral("period"), QString(), QStringLiteral("P"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QString(), QStringLiteral("FILE"));
    parser.addOptions({periodOption, yearOption, outputOption});
    parser.addPositionalArgument(QStringLiteral("DB"), QString());
    if (!parser.parse(QStringList{QStringLiteral("export-school")} + arguments) ||
        parser.positionalArguments().size() != 1 || !parser.isSet(outputOption)) {
        io.err << usage;
        return Refused;
    }
    const QString output = parser.value(outputOption);
    if (!db::writableSchoolFormat(output)) {
        io.err << "zavonte-cli: " << output << ": o arquivo deve terminar em .xlsx, .ods ou .json\n" << usage;
        return Refused;
    }
    const QString name = parser.positionalArguments().first();
    int status = Success;
    const ReadOnlyDatabase database = openSourceOf(output, name, io.err, status);
    if (!database)
        return status;
    const std::optional<PeriodYear> chosen =
        periodYear(*database, parser.value(periodOption), parser.value(yearOption), io.err);
    if (!chosen)
        return Refused;
    db::School school;
    try {
        school = db::SchoolLoader(*database).load(chosen->period, chosen->year);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível ler " << name << ": " << error.userText() << "\n";
        return Failure;
    }
    const QString failure = db::writeSchool(school, output);
    if (!failure.isEmpty()) {
        io.err << "zavonte-cli: " << failure << "; nada foi gravado\n";
        return Failure;
    }
    io.out << "Gravada a escola do período " << chosen->period << " de " << chosen->year << " em " << output << ": "
           << school.courses.size() << " cursos, " << school.subjects.size() << " disciplinas, "
           << school.teachers.size() << " professores, " << school.series.size() << " séries, " << school.classes.size()
           << " turmas\n";
    return Success;
}

} // namespace cli
