#include "cli/Texts.hpp"
#include "cli/ImportCommand.hpp"

#include <QFile>
#include <QFileInfo>

#include "cli/DatabaseArgument.hpp"
#include "cli/SchoolImport.hpp"

namespace cli {

int runImport(const QStringList& arguments, CommandIo& io) {
    if (arguments.size() != 2) {
        io.err << "uso: zavonte-cli import BANCO ESCOLA.json\n";
        return Refused;
    }
    QFile file(arguments[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "zavonte-cli: não foi possível ler " << arguments[1] << ": " << fileProblem(file) << "\n";
        return Refused;
    }
    const QByteArray json = file.readAll();
    // A server's database ("host[/port]:path") is passed on as it is; the login is that of Configuracao.ini.
    if (isMissingDatabaseFile(arguments[0])) {
        io.err << "zavonte-cli: não há banco de dados em " << QFileInfo(arguments[0]).absoluteFilePath()
               << " (crie um com zavonte-cli init)\n";
        return Refused;
    }
    const std::unique_ptr<db::Database> database = openDatabase(arguments[0], io.err);
    if (!database)
        return Failure;
    return SchoolImport(*database, io).run(json, arguments[1]);
}

} // namespace cli
