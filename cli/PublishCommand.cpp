#include "cli/PublishCommand.hpp"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>

#include "cli/DatabaseArgument.hpp"
#include "publish/Publisher.hpp"

namespace cli {

namespace {

const char usage[] =
    "uso: zavonte-cli publish BANCO --period P --year A -o PASTA [--inicio AAAA-MM-DD --fim AAAA-MM-DD]\n";

} // namespace

int runPublish(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    const QCommandLineOption periodOption(QStringLiteral("period"), QString(), QStringLiteral("P"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QString(), QStringLiteral("FOLDER"));
    const QCommandLineOption startOption(QStringLiteral("inicio"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption endOption(QStringLiteral("fim"), QString(), QStringLiteral("DATE"));
    parser.addOptions({periodOption, yearOption, outputOption, startOption, endOption});
    parser.addPositionalArgument(QStringLiteral("DB"), QString());
    if (!parser.parse(QStringList{QStringLiteral("publish")} + arguments) || parser.positionalArguments().size() != 1 ||
        !parser.isSet(periodOption) || !parser.isSet(yearOption) || !parser.isSet(outputOption)) {
        io.err << usage;
        return Refused;
    }
    publish::PublishRequest request{
        parser.value(periodOption).trimmed(), parser.value(yearOption).trimmed(), {}, {}, parser.value(outputOption)};
    bool periodIsNumber = false;
    bool yearIsNumber = false;
    request.period.toInt(&periodIsNumber);
    request.year.toInt(&yearIsNumber);
    if (!periodIsNumber || !yearIsNumber) {
        io.err << "zavonte-cli: período e ano são números (--period 1 --year 2026)\n";
        return Refused;
    }
    for (const auto& [option, date] : {std::pair{&startOption, &request.termStart}, {&endOption, &request.termEnd}}) {
        if (!parser.isSet(*option))
            continue;
        *date = QDate::fromString(parser.value(*option), Qt::ISODate);
        if (!date->isValid()) {
            io.err << "zavonte-cli: --" << option->names().first() << " " << parser.value(*option)
                   << " não é uma data AAAA-MM-DD\n";
            return Refused;
        }
    }

    if (const QString problem = publish::termProblem(request); !problem.isEmpty()) {
        io.err << problem << "\n";
        return Refused;
    }

    const QString name = parser.positionalArguments().first();
    int status = Success;
    const ReadOnlyDatabase database = openSourceOf(request.folder, name, io.err, status);
    if (!database)
        return status;
    const publish::PublishOutcome outcome = publish::publishTimetable(database->connection(), request);
    if (!outcome.ok) {
        io.err << outcome.message << "\n";
        return Failure;
    }
    io.out << outcome.message << "\n";
    return Success;
}

} // namespace cli
