#include "cli/ImportCommand.hpp"

#include <atomic>

#include <QFile>
#include <QFileInfo>

#include "cli/DatabaseArgument.hpp"
#include "cli/SchoolImport.hpp"
#include "cli/Texts.hpp"
#include "db/SolutionStore.hpp"
#include "schoolfile/SchoolFormats.hpp"
#include "schoolfile/XhsttReader.hpp"

namespace cli {
namespace {

// An XHSTT instance: imported as any school file, then its solution stored when one is asked for.
int importXhstt(db::Database& database, const QByteArray& xml, const QString& source, const QString& solution,
                const std::atomic<bool>& interrupted, CommandIo& io) {
    SchoolImport import(database, io, &interrupted);
    const int status = import.run(xml, source, solution);
    if (status != Success || solution.isEmpty())
        return status;
    try {
        const db::SolutionStore::Outcome stored =
            db::SolutionStore(database).store(import.solution(), import.period(), import.year());
        if (!stored.result) {
            for (const QString& problem : stored.problems)
                io.err << problem << "\n";
            io.err << "zavonte-cli: a escola foi importada, mas a solução " << solution
                   << " não segue as regras do programa e não foi gravada (" << stored.problems.size()
                   << (stored.problems.size() == 1 ? " problema" : " problemas") << ")\n";
            return SchoolStoredSolutionRefused;
        }
        const generation::RunSummary& summary = stored.result->summary;
        const generation::QualityTotals& quality = stored.result->qualidade.totais;
        io.out << "Solução " << solution << " gravada como a grade " << generation::modeTitle(import.solution().mode)
               << " do período " << import.period() << " de " << import.year() << ": " << summary.lessonsPlaced
               << " de " << summary.lessons << " aulas colocadas; custo " << quality.custo << " (janelas "
               << quality.janelas << ", dias fora " << quality.diasFora << ", duplas faltando "
               << quality.duplasFaltando << ", aulas em horários indesejáveis " << quality.indesejaveis << ")\n";
        if (!stored.result->fixadas.empty())
            io.out << "Aulas fixadas: " << stored.result->fixadas.size() << "\n";
        return Success;
    } catch (const db::DbError& error) {
        if (interrupted) {
            io.err << "zavonte-cli: importação interrompida por um sinal: a escola foi importada (período "
                   << import.period() << " de " << import.year() << " atual), mas a solução " << solution
                   << " não foi gravada\n";
            return Interrupted;
        }
        io.err << "zavonte-cli: a escola foi importada, mas não foi possível gravar a solução " << solution << ": "
               << error.userText() << "\n";
        return Failure;
    }
}

} // namespace

int runImport(const QStringList& arguments, CommandIo& io) {
    QStringList positional;
    QString solution;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--solution") && i + 1 < arguments.size())
            solution = arguments[++i];
        else
            positional << arguments[i];
    }
    if (positional.size() != 2 || (arguments.contains(QStringLiteral("--solution")) && solution.isEmpty())) {
        io.err << "uso: zavonte-cli import BANCO ESCOLA.xlsx|ESCOLA.ods|ESCOLA.json\n"
                  "     zavonte-cli import BANCO INSTANCIA.xml [--solution GRUPO]\n";
        return Refused;
    }
    QFile file(positional[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "zavonte-cli: não foi possível ler " << positional[1] << ": " << fileProblem(file) << "\n";
        return Refused;
    }
    if (db::XhsttReader::isXml(file.peek(64)) && file.size() > db::XhsttReader::kMostBytes) {
        io.err << "(arquivo): " << db::XhsttReader::tooLargeMessage(file.size()) << "\n"
               << "zavonte-cli: " << positional[1] << " recusado (1 problema); nada foi gravado\n";
        return Refused;
    }
    const QByteArray bytes = file.readAll();
    // The format is judged by the contents, whatever the file's name.
    const bool xml = db::schoolFormatOf(bytes) == db::SchoolFormat::Xhstt;
    if (!xml && !solution.isEmpty()) {
        io.err << "zavonte-cli: --solution vale só para instâncias XHSTT (.xml); nada foi gravado\n";
        return Refused;
    }
    // A server's database ("host[/port]:path") is passed on as it is; the login is that of Configuracao.ini.
    if (isMissingDatabaseFile(positional[0])) {
        io.err << "zavonte-cli: não há banco de dados em " << QFileInfo(positional[0]).absoluteFilePath()
               << " (crie um com zavonte-cli init)\n";
        return Refused;
    }
    SignalCancel cancel;
    const std::unique_ptr<db::Database> database = openDatabase(positional[0], io.err);
    if (!database && cancel.interrupted()) {
        io.err << "zavonte-cli: importação de " << positional[1] << " interrompida por um sinal; nada foi gravado\n";
        return Interrupted;
    }
    if (!database)
        return Failure;
    const SignalCancel::Watch watching = cancel.watch(database->connection());
    if (xml)
        return importXhstt(*database, bytes, positional[1], solution, cancel.flag(), io);
    return SchoolImport(*database, io, &cancel.flag()).run(bytes, positional[1]);
}

} // namespace cli
