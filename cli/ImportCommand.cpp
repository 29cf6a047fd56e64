#include "cli/ImportCommand.hpp"

#include <QFile>
#include <QFileInfo>

#include "cli/SchoolImport.hpp"

namespace cli {

int runImport(const QStringList& arguments, CommandIo& io) {
    if (arguments.size() != 2) {
        io.err << "usage: zavonte-cli import DB FILE.json\n";
        return Refused;
    }
    QFile file(arguments[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "zavonte-cli: cannot read " << arguments[1] << ": " << file.errorString() << "\n";
        return Refused;
    }
    const QByteArray json = file.readAll();
    // A server's database ("host[/port]:path") is passed on as it is.
    QString database = arguments[0];
    if (!database.contains(QLatin1Char(':'))) {
        database = QFileInfo(database).absoluteFilePath();
        if (!QFileInfo::exists(database)) {
            io.err << "zavonte-cli: no database at " << database << " (make one with zavonte-cli init)\n";
            return Refused;
        }
        db::DatabaseOpener::prepareEmbeddedLocks();
    }
    try {
        db::Database opened(db::Connection::open({database, QStringLiteral("SYSDBA"), QStringLiteral("kelpstone")}));
        return SchoolImport(opened, io).run(json, arguments[1]);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: could not open " << database << ": " << error.message() << "\n";
        return Failure;
    }
}

} // namespace cli
