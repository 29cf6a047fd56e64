#include "cli/InitCommand.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Database.hpp"
#include "db/Schema.hpp"
#include "db/ServerAccess.hpp"

namespace cli {

namespace {

// The first administrator's password: ZAVONTE_ADMIN_PASSWORD, or typed twice without echo. The login window
// turns what is typed into capitals, so the password is stored in capitals too.
QString administratorPassword(const QString& name, CommandIo& io) {
    if (qEnvironmentVariableIsSet("ZAVONTE_ADMIN_PASSWORD"))
        return qEnvironmentVariable("ZAVONTE_ADMIN_PASSWORD").trimmed().toUpper();
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    auto readLine = [&](const QString& prompt) {
        io.err << prompt << Qt::flush;
        char buffer[256] = {};
        const bool ok = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
        if (terminal)
            io.err << "\n" << Qt::flush;
        return ok ? QString::fromLocal8Bit(buffer).trimmed().toUpper() : QString();
    };
    const QString first = readLine(QStringLiteral("Senha do administrador %1: ").arg(name));
    const QString second = terminal ? readLine(QStringLiteral("Repita a senha: ")) : first;
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (first != second) {
        io.err << "zavonte-cli: as senhas digitadas são diferentes.\n";
        return {};
    }
    return first;
}

NewDatabase createServerDatabase(const QString& name, const QString& administrator, CommandIo& io) {
    NewDatabase result;
    result.path = name;
    result.server = true;
    try {
        result.administrator = db::ServerAccess::checkedName(administrator);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: " << error.message() << "\n";
        result.status = Refused;
        return result;
    }
    const QString password = administratorPassword(result.administrator, io);
    if (password.isEmpty()) {
        io.err << "zavonte-cli: o administrador precisa de uma senha (ZAVONTE_ADMIN_PASSWORD).\n";
        result.status = Refused;
        return result;
    }
    // The owner is the account of ISC_USER/ISC_PASSWORD, read by the client library itself.
    const db::ConnectionParams owner{name, QString(), QString(), QString()};
    try {
        result.connection = db::Schema::createDatabase(owner);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível criar " << name << ": " << db::ServerAccess::loginMessage(error)
               << "\n";
        if (!error.isLoginRefused() && !error.isEncryptionRefused() && !error.isConnectionLost())
            io.err << "  (" << error.message() << ")\n";
        result.status = Failure;
        return result;
    }
    try {
        db::ServerAccess::createRoles(*result.connection);
        db::ConnectionParams accountsRole = owner;
        accountsRole.role = QStringLiteral("RDB$ADMIN");
        auto accounts = db::Connection::open(accountsRole);
        db::ServerAccess::addFirstAdministrator(*accounts, result.administrator, password);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível preparar " << name << ": " << error.message() << "\n";
        discardDatabaseFile(result);
        result.status = Failure;
    }
    return result;
}

} // namespace

namespace {

// Files "<path>.new-<pid>" left by a creation that was killed (its process no longer runs) are removed.
void removeAbandoned(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QStringLiteral(".new-");
    const QDir folder = target.dir();
    for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

QString administratorArgument(QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--admin"));
    if (at < 0 || at + 1 >= arguments.size())
        return QStringLiteral("ADMINISTRADOR");
    const QString name = arguments.at(at + 1);
    arguments.remove(at, 2);
    return name;
}

NewDatabase createDatabaseFile(const QString& argument, CommandIo& io, const QString& administrator) {
    if (db::Connection::isServerName(argument))
        return createServerDatabase(argument, administrator, io);
    NewDatabase result;
    if (argument.trimmed().isEmpty()) {
        io.err << "zavonte-cli: informe o caminho do novo banco de dados (o nome está vazio)\n";
        result.status = Refused;
        return result;
    }
    result.path = QFileInfo(argument).absoluteFilePath();
    if (QFileInfo(result.path).isDir()) {
        io.err << "zavonte-cli: " << result.path << " é uma pasta; informe o caminho de um arquivo\n";
        result.status = Refused;
        return result;
    }
    if (QFileInfo::exists(result.path)) {
        io.err << "zavonte-cli: " << result.path << " já existe; nada foi alterado\n";
        result.status = Refused;
        return result;
    }
    removeAbandoned(result.path);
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
    if (created.server) {
        io.out << "Banco de dados criado: " << created.path << "\n"
               << "Primeiro administrador: " << created.administrator << "\n";
        return Success;
    }
    // rename() never replaces a file that appeared meanwhile.
    const bool moved = QFile::rename(created.buildingPath, created.path);
    if (!moved)
        QFile::remove(created.buildingPath);
    if (!moved) {
        io.err << "zavonte-cli: não foi possível criar " << created.path << "; nada foi alterado\n";
        return Failure;
    }
    io.out << "Criado " << created.path << "\n";
    return Success;
}

void discardDatabaseFile(NewDatabase& created) {
    if (created.server) {
        // Attached again as the owner: the connection at hand may be the one that failed.
        created.connection.reset();
        try {
            db::Connection::open({created.path, QString(), QString(), QString()})->dropDatabase();
        } catch (const db::DbError&) {
        }
        return;
    }
    created.connection.reset();
    QFile::remove(created.buildingPath);
}

int runInit(const QStringList& given, CommandIo& io) {
    QStringList arguments = given;
    const QString administrator = administratorArgument(arguments);
    if (arguments.size() != 1) {
        io.err << "uso: zavonte-cli init ARQUIVO | servidor[/porta]:caminho [--admin NOME]\n";
        return Refused;
    }
    NewDatabase created = createDatabaseFile(arguments.first(), io, administrator);
    if (!created.connection)
        return created.status;
    return finishDatabaseFile(created, io);
}

} // namespace cli
