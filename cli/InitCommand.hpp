#pragma once

#include <memory>

#include "cli/Command.hpp"
#include "db/Connection.hpp"

namespace cli {

// init PATH: a new database file with the schema and the seed rows; an existing file is refused untouched.
// init host[/port]:path [--admin NAME]: a new database on a Firebird server, run on the server itself: owned by the
// account of ISC_USER and ISC_PASSWORD, with the program's roles and grants, and holding the school's accounts (the
// owner's and the first administrator's, NAME, by default ADMINISTRADOR, whose password comes from
// ZAVONTE_ADMIN_PASSWORD or is asked for). It prints the server's databases.conf entry the database needs and
// checks, through the server, that it is in place.
int runInit(const QStringList& arguments, CommandIo& io);

// A database being made. It is built under a temporary name beside its path and moved there by finish(), so that
// an interrupted or failed creation never leaves a half-made file under the name the program opens.
struct NewDatabase {
    std::unique_ptr<db::Connection> connection; // empty when the file was not made
    QString path;
    QString buildingPath;
    bool server = false; // made in place on a server, dropped again when it cannot be finished
    QString administrator;
    // A server's database: the path or alias after "host[/port]:", the file it names, the embedded attachment
    // that makes it, and the first administrator's password for the check through the server.
    QString serverPath;
    QString file;
    db::ConnectionParams embedded;
    QString administratorPassword;
    int status = Success;
};

// The first administrator's name given by "--admin NAME" among arguments (removed from them); ADMINISTRADOR
// by default.
QString administratorArgument(QStringList& arguments);
// The file of init, for commands that fill a new database.
NewDatabase createDatabaseFile(const QString& argument, CommandIo& io,
                               const QString& administrator = QStringLiteral("ADMINISTRADOR"));
// Closes the connection and moves the file to its path; an exit status.
int finishDatabaseFile(NewDatabase& created, CommandIo& io);
// Closes the connection and removes the unfinished file.
void discardDatabaseFile(NewDatabase& created);

} // namespace cli
