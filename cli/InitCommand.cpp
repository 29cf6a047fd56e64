#include "cli/InitCommand.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Database.hpp"
#include "db/PasswordRule.hpp"
#include "db/Schema.hpp"
#include "db/ServerAccess.hpp"

namespace cli {

namespace {

// The first administrator's password: ZAVONTE_ADMIN_PASSWORD, or typed twice without echo; kept as typed, under
// the login's rule. Empty, said, when it cannot be used.
QString typedAdministratorPassword(const QString& name, CommandIo& io);

QString administratorPassword(const QString& name, CommandIo& io) {
    const QString password = typedAdministratorPassword(name, io);
    if (password.trimmed().isEmpty()) {
        io.err << "zavonte-cli: o administrador precisa de uma senha (ZAVONTE_ADMIN_PASSWORD).\n";
        return {};
    }
    const QString problem = db::PasswordRule::problem(password);
    if (!problem.isEmpty()) {
        io.err << "zavonte-cli: " << problem << "\n";
        return {};
    }
    return db::PasswordRule::normalized(password);
}

QString typedAdministratorPassword(const QString& name, CommandIo& io) {
    if (qEnvironmentVariableIsSet("ZAVONTE_ADMIN_PASSWORD"))
        return qEnvironmentVariable("ZAVONTE_ADMIN_PASSWORD");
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
        char buffer[1024] = {};
        const bool ok = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
        if (terminal)
            io.err << "\n" << Qt::flush;
        return ok ? QString::fromLocal8Bit(buffer).trimmed() : QString();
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

// The host of "host[/port]:path" is this machine: the only place a school's database can be begun.
bool isThisMachine(const QString& host) {
    char name[256] = {};
    const QString self = gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
    static const QStringList local = {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1"),
                                      QStringLiteral("[::1]")};
    return local.contains(host, Qt::CaseInsensitive) || host.startsWith(QLatin1String("127.")) ||
           (!self.isEmpty() && host.compare(self, Qt::CaseInsensitive) == 0);
}

// The server's account for the new database's file: root makes it, the server (its folder's owner) opens it.
void giveToTheServer(const QString& file) {
    if (geteuid() != 0)
        return;
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &folder) != 0)
        return;
    const QByteArray name = QFile::encodeName(file);
    if (::chown(name.constData(), folder.st_uid, folder.st_gid) == 0)
        ::chmod(name.constData(), 0660);
}

// A school's database on a server keeps the school's accounts in itself: it is its own security database, so
// that its administrators manage those accounts and none of the server's or of another school's. Nobody can log
// in to such a database before it has an account, so it is begun here, on the server's own machine, with the
// file opened directly (as the server's own tools do): the schema, the roles and grants, the owner's account
// (ISC_USER, ISC_PASSWORD) and the first administrator's. finishDatabaseFile() then hands it to the server.
NewDatabase createServerDatabase(const QString& name, const QString& administrator, CommandIo& io) {
    NewDatabase result;
    result.path = name;
    result.server = true;
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QString host = name.left(colon).section(QLatin1Char('/'), 0, 0);
    result.serverPath = name.mid(colon + 1);
    if (!isThisMachine(host)) {
        io.err << "zavonte-cli: um banco de dados de servidor é criado no próprio servidor, que guarda nele as "
                  "contas da escola: rode zavonte-cli init lá, com localhost:"
               << result.serverPath << "\n";
        result.status = Refused;
        return result;
    }
    QString owner;
    const QString ownerPassword = qEnvironmentVariable("ISC_PASSWORD");
    try {
        result.administrator = db::ServerAccess::checkedName(administrator);
        owner = db::ServerAccess::checkedName(qEnvironmentVariable("ISC_USER"));
        db::ServerAccess::quotedPassword(ownerPassword); // the password rule
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: " << error.message() << "\n"
               << "  (o dono do banco de dados é a conta de ISC_USER, com a senha de ISC_PASSWORD)\n";
        result.status = Refused;
        return result;
    }
    result.administratorPassword = administratorPassword(result.administrator, io);
    if (result.administratorPassword.isEmpty()) {
        result.status = Refused;
        return result;
    }
    result.embedded = {result.serverPath, owner, QString(), QString(),
                       QStringLiteral("SecurityDatabase = ") + result.serverPath + QLatin1Char('\n')};
    try {
        result.connection = db::Schema::createDatabase(result.embedded);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível criar " << result.serverPath << ": " << error.userText() << "\n";
        result.status = Failure;
        return result;
    }
    try {
        result.file = db::ServerAccess::databaseFile(*result.connection);
        // A name that is neither a path nor an alias of databases.conf became a file in the current folder.
        if (!QFileInfo(result.serverPath).isAbsolute() &&
            QFileInfo(result.file) == QFileInfo(QDir::current().filePath(result.serverPath)))
            throw db::DbError(QStringLiteral("\"%1\" não é um caminho completo nem um apelido do databases.conf do "
                                             "servidor.")
                                  .arg(result.serverPath));
        db::ServerAccess::createRoles(*result.connection);
        db::ServerAccess::addOwnerAccount(*result.connection, ownerPassword);
        db::ServerAccess::addFirstAdministrator(*result.connection, result.administrator, result.administratorPassword);
    } catch (const db::DbError& error) {
        io.err << "zavonte-cli: não foi possível preparar " << result.serverPath << ": " << error.message() << "\n";
        discardDatabaseFile(result);
        result.status = Failure;
    }
    return result;
}

// What the server's databases.conf must hold for the database, and whether the server already serves it with
// the school's own accounts: the first administrator logs in through it.
int handToTheServer(NewDatabase& created, CommandIo& io) {
    giveToTheServer(created.file);
    const bool alias = !QFileInfo(created.serverPath).isAbsolute();
    io.out << "Banco de dados criado: " << created.file << "\n"
           << "Primeiro administrador: " << created.administrator << "\n\n"
           << "As contas da escola ficam no próprio banco de dados. O databases.conf do servidor "
              "(/etc/firebird/3.0/databases.conf) deve ter estas linhas:\n\n"
           << (alias ? created.serverPath : created.file) << " = " << created.file
           << "\n{\n"
           // The file, not the alias: a server reads a new alias given as a security database only once restarted.
           << "\tSecurityDatabase = " << created.file << "\n}\n\n";
    try {
        const auto login = db::ServerAccess::login(created.path, created.administrator, created.administratorPassword);
        if (login.ownAccounts) {
            io.out << "Conferido: o servidor usa as contas do próprio banco de dados.\n";
            return Success;
        }
    } catch (const db::DbError& error) {
        if (!error.isLoginRefused()) {
            io.err << "zavonte-cli: não foi possível conferir " << created.path << ": "
                   << db::ServerAccess::loginMessage(error) << "\n";
            return Failure;
        }
        io.err << "zavonte-cli: o servidor recusou " << created.administrator << " (" << error.message() << ")\n";
    }
    io.err << "zavonte-cli: o servidor ainda não usa as contas do próprio banco de dados: acrescente as linhas acima "
              "ao databases.conf do servidor, reinicie-o (systemctl restart firebird3.0) e entre no programa como "
           << created.administrator << ".\n";
    return Failure;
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
    if (created.server)
        return handToTheServer(created, io);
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
        // Attached again: the connection at hand may be the one that failed.
        created.connection.reset();
        try {
            db::Connection::open(created.embedded)->dropDatabase();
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
