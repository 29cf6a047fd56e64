#include "cli/InitCommand.hpp"

#include <QFileInfo>

#include "db/Database.hpp"
#include "db/Schema.hpp"

namespace cli {

NewDatabase createDatabaseFile(const QString& argument, CommandIo& io) {
    NewDatabase result;
    result.path = QFileInfo(argument).absoluteFilePath();
    if (QFileInfo::exists(result.path)) {
        io.err << "zavonte-cli: " << result.path << " already exists; nothing was changed\n";
        result.status = Refused;
        return result;
    }
    db::DatabaseOpener::prepareEmbeddedLocks();
    try {
        result.connection = db::Schema::createDatabase({result.path, QStringLiteral("SYSDBA"), QString()});
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: could not create " << result.path << ": " << error.message() << "\n";
        result.status = Failure;
    }
    return result;
}

int runInit(const QStringList& arguments, CommandIo& io) {
    if (arguments.size() != 1) {
        io.err << "usage: zavonte-cli init PATH\n";
        return Refused;
    }
    const NewDatabase created = createDatabaseFile(arguments.first(), io);
    if (created.connection)
        io.out << "Created " << created.path << "\n";
    return created.status;
}

} // namespace cli
