#include "cli/InitCommand.hpp"

#include <QFileInfo>

#include "db/Database.hpp"
#include "db/Schema.hpp"

namespace cli {

int runInit(const QStringList& arguments, CommandIo& io) {
    if (arguments.size() != 1) {
        io.err << "usage: zavonte-cli init PATH\n";
        return Refused;
    }
    const QString path = QFileInfo(arguments.first()).absoluteFilePath();
    if (QFileInfo::exists(path)) {
        io.err << "zavonte-cli: " << path << " already exists; nothing was changed\n";
        return Refused;
    }
    db::DatabaseOpener::prepareEmbeddedLocks();
    try {
        db::Schema::createDatabase({path, QStringLiteral("SYSDBA"), QString()});
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: could not create " << path << ": " << error.message() << "\n";
        return Failure;
    }
    io.out << "Created " << path << "\n";
    return Success;
}

} // namespace cli
