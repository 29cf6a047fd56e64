#include "cli/ImportCommand.hpp"

#include <QFile>
#include <QFileInfo>

#include "cli/DatabaseArgument.hpp"
#include "cli/SchoolImport.hpp"
#include "cli/Texts.hpp"
#include "db/SolutionStore.hpp"
#include "db/XhsttReader.hpp"

namespace cli {
namespace {

void printProblems(const QList<db::SchoolFileProblem>& problems, const QString& source, QTextStream& err) {
    for (const db::SchoolFileProblem& problem : problems)
        err << problem.line() << "\n";
    const qsizetype count = problems.size();
    err << "zavonte-cli: " << source << " recusado (" << count << (count == 1 ? " problema" : " problemas")
        << "); nada foi gravado\n";
}

// An XHSTT instance: converted to a school file, imported as one, then its solution stored when one is asked for.
int importXhstt(db::Database& database, const QByteArray& xml, const QString& source, const QString& solution,
                CommandIo& io) {
    const db::XhsttReader::Result read = db::XhsttReader::read(xml, solution);
    if (read.schoolFile.isEmpty()) {
        printProblems(read.problems, source, io.err);
        return Refused;
    }
    SchoolImport import(database, io);
    const int status = import.run(read.schoolFile, source);
    if (status != Success || solution.isEmpty())
        return status;
    try {
        const db::SolutionStore::Outcome stored =
            db::SolutionStore(database).store(read.solution, import.period(), import.year());
        if (!stored.result) {
            for (const QString& problem : stored.problems)
                io.err << problem << "\n";
            io.err << "zavonte-cli: a escola foi importada, mas a solução " << solution
                   << " não segue as regras do programa e não foi gravada (" << stored.problems.size()
                   << (stored.problems.size() == 1 ? " problema" : " problemas") << ")\n";
            return Refused;
        }
        const generation::RunSummary& summary = stored.result->summary;
        const generation::QualityTotals& quality = stored.result->qualidade.totais;
        io.out << "Solução " << solution << " gravada como a grade DISTRIBUÍDA do período " << import.period() << " de "
               << import.year() << ": " << summary.lessonsPlaced << " de " << summary.lessons
               << " aulas colocadas; custo " << quality.custo << " (janelas " << quality.janelas << ", dias fora "
               << quality.diasFora << ", duplas faltando " << quality.duplasFaltando
               << ", aulas em horários indesejáveis " << quality.indesejaveis << ")\n";
        return Success;
    } catch (const db::DbError& error) {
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
        io.err << "uso: zavonte-cli import BANCO ESCOLA.json\n"
                  "     zavonte-cli import BANCO INSTANCIA.xml [--solution GRUPO]\n";
        return Refused;
    }
    QFile file(positional[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "zavonte-cli: não foi possível ler " << positional[1] << ": " << fileProblem(file) << "\n";
        return Refused;
    }
    const QByteArray bytes = file.readAll();
    const bool xml = db::XhsttReader::isXml(bytes);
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
    const std::unique_ptr<db::Database> database = openDatabase(positional[0], io.err);
    if (!database)
        return Failure;
    if (xml)
        return importXhstt(*database, bytes, positional[1], solution, io);
    return SchoolImport(*database, io).run(bytes, positional[1]);
}

} // namespace cli
