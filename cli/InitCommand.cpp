#include "cli/InitCommand.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "db/Database.hpp"
#include "db/Schema.hpp"

namespace cli {

NewDatabase createDatabaseFile(const QString& argument, CommandIo& io) {
    NewDatabase result;
    result.path = QFileInfo(argument).absoluteFilePath();
    if (QFileInfo::exists(result.path)) {
        io.err << "zavonte-cli: " << result.path << " já existe; nada foi alterado\n";
        result.status = Refused;
        return result;
    }
    result.buildingPath = result.path + QStringLiteral(".new-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(result.buildingPath);
    db::DatabaseOpener::prepareEmbeddedLocks();
    try {
        result.connection = db::Schema::createDatabase({result.buildingPath, QStringLiteral("SYSDBA"), QString()});
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível criar " << result.path << ": " << error.userText() << "\n";
        QFile::remove(result.buildingPath);
        result.status = Failure;
    }
    return result;
}

int finishDatabaseFile(NewDatabase& created, CommandIo& io) {
    created.connection.reset();
    // rename() never replaces a file that appeared meanwhile.
    if (!QFile::rename(created.buildingPath, created.path)) {
        io.err << "zavonte-cli: não foi possível criar " << created.path << "; nada foi alterado\n";
        QFile::remove(created.buildingPath);
        return Failure;
    }
    io.out << "Criado " << created.path << "\n";
    return Success;
}

void discardDatabaseFile(NewDatabase& created) {
    created.connection.reset();
    QFile::remove(created.buildingPath);
}

int runInit(const QStringList& arguments, CommandIo& io) {
    if (arguments.size() != 1) {
        io.err << "uso: zavonte-cli init ARQUIVO\n";
        return Refused;
    }
    NewDatabase created = createDatabaseFile(arguments.first(), io);
    if (!created.connection)
        return created.status;
    return finishDatabaseFile(created, io);
}

} // namespace cli
