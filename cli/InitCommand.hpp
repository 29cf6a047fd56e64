#pragma once

#include <memory>

#include "db/Connection.hpp"

#include "cli/Command.hpp"

namespace cli {

// init PATH: a new database file with the schema and the seed rows; an existing file is refused untouched.
int runInit(const QStringList& arguments, CommandIo& io);

struct NewDatabase {
    std::unique_ptr<db::Connection> connection; // empty when the file was not made
    QString path;
    int status = Success;
};

// The file of init, for commands that fill a new database.
NewDatabase createDatabaseFile(const QString& argument, CommandIo& io);

} // namespace cli
