#include "cli/ExportXhsttCommand.hpp"

#include <QCommandLineParser>
#include <QFileInfo>

#include "cli/DatabaseArgument.hpp"
#include "db/GenerationService.hpp"
#include "db/OutputFile.hpp"
#include "db/SnapshotLoader.hpp"
#include "db/TimetableStore.hpp"
#include "generation/Quality.hpp"
#include "schoolfile/XhsttWriter.hpp"

namespace cli {

namespace {

const char usage[] = "uso: zavonte-cli export-xhstt BANCO --period P --year A -o ARQUIVO.xml\n";

} // namespace

int runExportXhstt(const QStringList& arguments, CommandIo& io) {
    QCommandLineParser parser;
    const QCommandLineOption periodOption(QStringLiteral("period"), QString(), QStringLiteral("P"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QString(), QStringLiteral("FILE"));
    parser.addOptions({periodOption, yearOption, outputOption});
    parser.addPositionalArgument(QStringLiteral("DB"), QString());
    if (!parser.parse(QStringList{QStringLiteral("export-xhstt")} + arguments) ||
        parser.positionalArguments().size() != 1 || !parser.isSet(periodOption) || !parser.isSet(yearOption) ||
        !parser.isSet(outputOption)) {
        io.err << usage;
        return Refused;
    }
    const QString name = parser.positionalArguments().first();
    int status = Success;
    const ReadOnlyDatabase database = openSourceOf(parser.value(outputOption), name, io.err, status);
    if (!database)
        return status;
    const std::optional<PeriodYear> chosen =
        periodYear(*database, parser.value(periodOption), parser.value(yearOption), io.err);
    if (!chosen)
        return Refused;
    QByteArray xml;
    generation::Mode mode = generation::Mode::Geminada;
    int lessons = 0;
    int cost = 0;
    QStringList leftOut;
    try {
        db::Connection& connection = database->connection();
        const db::TimetableView timetable =
            db::TimetableStore(connection).view(QString::number(chosen->period), QString::number(chosen->year));
        if (timetable.empty()) {
            io.err << db::TimetableStore::noReportMessage(parser.value(periodOption), parser.value(yearOption)) << "\n";
            return Failure;
        }
        mode = db::GenerationService(*database)
                   .generatedMode(chosen->period, chosen->year)
                   .value_or(generation::Mode::Geminada);
        const generation::Snapshot snapshot = db::SnapshotLoader(connection).load(chosen->period, chosen->year);
        if (const auto refused = db::XhsttWriter::refusal(snapshot)) {
            io.err << "zavonte-cli: " << *refused << "; nada foi gravado\n";
            return Refused;
        }
        QString school = db::TimetableStore(connection).schoolName();
        if (school.isEmpty())
            school = QStringLiteral("Zavonte");
        xml = db::XhsttWriter::write(snapshot, timetable, mode,
                                     QStringLiteral("%1 %2-%3").arg(school).arg(chosen->period).arg(chosen->year));
        leftOut = db::XhsttWriter::rulesLeftOut(snapshot);
        const generation::QualityReport quality = generation::evaluateQuality(snapshot, timetable);
        lessons = quality.totais.aulas;
        cost = quality.totais.custo;
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível ler " << name << ": " << error.userText() << "\n";
        return Failure;
    }
    if (const auto failure = db::OutputFile::write(parser.value(outputOption), xml)) {
        io.err << "zavonte-cli: " << *failure << "; nada foi gravado\n";
        return Failure;
    }
    io.out << "Gravada a instância XHSTT do período " << chosen->period << " de " << chosen->year << " com a grade "
           << generation::modeTitle(mode) << " gerada (solução \"Zavonte\", " << lessons << " aulas, custo " << cost
           << ") em " << parser.value(outputOption) << "\n";
    for (const QString& rule : leftOut)
        io.err << "Aviso: a regra \"" << rule
               << "\" não tem restrição no XHSTT e não está no arquivo; o custo de um avaliador XHSTT não a conta.\n";
    return Success;
}

} // namespace cli
