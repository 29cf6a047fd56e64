#include <QComboBox>
#include <QDate>
#include <QDirIterator>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "app/LoginWindow.hpp"
#include "app/MainWindow.hpp"
#include "app/StartUp.hpp"
#include "app/UsersDialog.hpp"
#include "db/PasswordHash.hpp"
#include "db/PasswordRule.hpp"
#include "db/UserStore.hpp"
#include "registries/RegistryButtons.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/RecordingDialogs.hpp"
#include "support/SmallSchool.hpp"
#include "support/TestServer.hpp"

using db::Role;
using testsupport::ServerSchool;

namespace {

// What a user of that role sees of the main window.
struct Seen {
    bool users;
    bool generation;
    bool editing;
};

Seen seenIn(app::MainWindow& window) {
    bool editing = false;
    for (auto* buttons : window.findChildren<registries::RegistryButtons*>())
        editing = editing || (buttons->isVisibleTo(&window) && buttons->isEnabled());
    return {window.action(QStringLiteral("CadastrarUsuarios1"))->isVisible(),
            window.action(QStringLiteral("Grade1"))->isVisible(), editing};
}

void addRoleTable() {
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("users");
    QTest::addColumn<bool>("generation");
    QTest::addColumn<bool>("editing");
    QTest::newRow("administrador") << Role::Administrador << true << true << true;
    QTest::newRow("coordenador") << Role::Coordenador << false << true << true;
    QTest::newRow("consulta") << Role::Consulta << false << false << false;
}

void writeServerSettings(const QString& folder, const QString& databaseName) {
    const qsizetype colon = databaseName.indexOf(QLatin1Char(':'));
    QSettings ini(folder + QStringLiteral("/Configuracao.ini"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("VORELTA"));
    ini.setValue(QStringLiteral("db_server"), databaseName.left(colon));
    ini.setValue(QStringLiteral("db_path"), databaseName.mid(colon + 1));
}

// The program's real start in a client folder: login window first, then the main window.
struct Client {
    explicit Client(const QString& folder)
        : startUp(folder, dialogs, 0) {
        startUp.start();
    }
    bool logIn(const QString& user, const QString& password) {
        if (!QTest::qWaitFor([&] { return startUp.loginWindow() != nullptr; }))
            return false;
        app::LoginWindow* login = startUp.loginWindow();
        login->userField()->setText(user);
        login->passwordField()->setText(password);
        login->enter();
        return startUp.mainWindow() != nullptr && startUp.mainWindow()->isVisible();
    }
    testsupport::RecordingDialogs dialogs;
    app::StartUp startUp;
};

} // namespace

class RolesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { db::DatabaseOpener::prepareEmbeddedLocks(); }

    // Embedded, the program alone keeps each user to their role, stored with the user.
    void embedded_roleHidesWhatItMayNotUse_data() { addRoleTable(); }
    void embedded_roleHidesWhatItMayNotUse() {
        if (ServerSchool::available())
            QSKIP("the embedded run covers this");
        QFETCH(Role, role);
        QFETCH(bool, users);
        QFETCH(bool, generation);
        QFETCH(bool, editing);
        testsupport::TestDatabase fixture;
        // A generated timetable, so that the complete view may offer its hand edits.
        testsupport::SmallSchool::write(fixture.database().connection(), QDate::currentDate().year(),
                                        {{"MATEMATICA", 5, "ANA"}, {"HISTORIA", 5, "BETO"}});
        testsupport::TestWindow(fixture.database(), fixture.folder()).window.generate(generation::Mode::Geminada);
        db::UserRecord user;
        user.user = QStringLiteral("ANA");
        user.fullName = QStringLiteral("ANA");
        user.password = db::PasswordHash::make(QStringLiteral("SENHA"));
        user.role = db::roleLabel(role);
        db::UserStore(fixture.database()).insert(user);
        fixture.close();
        Client client(fixture.folder());
        QVERIFY2(client.logIn(QStringLiteral("ANA"), QStringLiteral("SENHA")), qPrintable(client.dialogs.last()));
        app::MainWindow& window = *client.startUp.mainWindow();
        const Seen seen = seenIn(window);
        QCOMPARE(seen.users, users);
        QCOMPARE(seen.generation, generation);
        QCOMPARE(seen.editing, editing);
        window.action(QStringLiteral("GradeCompleta1"))->trigger();
        QVERIFY2(window.isVisible(), qPrintable(client.dialogs.texts().join('|')));
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("editPanel")) != nullptr, editing);
    }

    // With a server: the login window comes before any connection, the role comes from the server, and the
    // client folder holds no password before or after.
    void server_loginOpensTheConnectionWithTheAccountsRole_data() { addRoleTable(); }
    void server_loginOpensTheConnectionWithTheAccountsRole() {
        if (!ServerSchool::available())
            QSKIP("needs the private test server");
        QFETCH(Role, role);
        QFETCH(bool, users);
        QFETCH(bool, generation);
        QFETCH(bool, editing);
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        const QString name =
            QStringLiteral("U") + QString::number(QCoreApplication::applicationPid()) + db::roleLabel(role).left(4);
        const QString password = QStringLiteral("S3GREDO%1").arg(int(role));
        {
            auto admin = db::ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
            db::UserRecord user;
            user.code = 0;
            user.user = name;
            user.fullName = QStringLiteral("FULANA DE TAL");
            user.newPassword = password;
            user.role = db::roleLabel(role);
            db::Database database(std::move(admin.connection));
            db::UserStore(database).insert(user);
        }
        QTemporaryDir client;
        writeServerSettings(client.path(), school.name());
        Client program(client.path());
        QVERIFY(QTest::qWaitFor([&] { return program.startUp.loginWindow() != nullptr; }));
        QVERIFY(program.startUp.database() == nullptr); // nothing is attached before the login
        QVERIFY(!program.logIn(name, QStringLiteral("ERRADA")));
        QVERIFY(program.dialogs.last().startsWith(QStringLiteral("Usuário ou senha inválidos")));
        QVERIFY2(program.logIn(name.toLower(), password), qPrintable(program.dialogs.last()));
        const Seen seen = seenIn(*program.startUp.mainWindow());
        QCOMPARE(seen.users, users);
        QCOMPARE(seen.generation, generation);
        QCOMPARE(seen.editing, editing);
        const auto attached = program.startUp.database()->connection().query(
            QStringLiteral("SELECT CURRENT_USER AS U, CURRENT_ROLE AS R FROM RDB$DATABASE"));
        QCOMPARE(attached.text(0, QStringLiteral("U")), name);
        QCOMPARE(attached.text(0, QStringLiteral("R")), db::roleSqlName(role));

        QDirIterator files(client.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            QVERIFY2(!content.contains(password.toUtf8()) && !content.contains("kelpstone") &&
                         !content.contains(school.ownerPassword().toUtf8()),
                     qPrintable(file.fileName()));
        }
    }

    // "Cadastrar Usuários" makes, changes and removes the server's accounts; the table keeps no password.
    void server_usersWindowManagesTheAccounts() {
        if (!ServerSchool::available())
            QSKIP("needs the private test server");
        ServerSchool school;
        QCOMPARE(school.init().status, 0);
        auto admin = db::ServerAccess::login(school.name(), school.administrator(), school.administratorPassword());
        db::Database database(std::move(admin.connection));
        testsupport::RecordingDialogs dialogs;
        app::UsersDialog window(database, dialogs);
        const QString name = QStringLiteral("NOVA") + QString::number(QCoreApplication::applicationPid());
        // A 64-character password with small letters: the server's account keeps it as typed.
        const QString passphrase = QStringLiteral("Coordenação: uma frase-senha com ß e ç, Maiúsculas, de 64 letra.");
        QCOMPARE(passphrase.size(), db::PasswordRule::maxLength);
        window.newRecord();
        window.fullNameField()->setText(QStringLiteral("NOVA PESSOA"));
        window.userField()->setText(name);
        window.passwordField()->setText(passphrase);
        window.confirmationField()->setText(passphrase);
        window.roleField()->setCurrentText(QStringLiteral("COORDENADOR"));
        window.saveRecord();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(db::ServerAccess::login(school.name(), name, passphrase).role, Role::Coordenador);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::ServerAccess::login(school.name(), name, passphrase.toUpper()));
        const auto stored = database.connection().query(QStringLiteral("SELECT SENHA, CONFIRMA FROM USUARIO WHERE "
                                                                       "USUARIO = ?"),
                                                        {name});
        QCOMPARE(stored.text(0, QStringLiteral("SENHA")) + stored.text(0, QStringLiteral("CONFIRMA")), QString());

        const auto select = [&](const QString& user) {
            window.searchActive();
            for (int row = 0; row < window.grid()->rowCount(); ++row) {
                if (window.grid()->item(row, 1)->text() == user)
                    window.grid()->selectRow(row);
            }
        };
        // Changed without touching the password: the password stays, the role changes.
        select(name);
        window.changeRecord();
        window.roleField()->setCurrentText(QStringLiteral("CONSULTA"));
        window.saveRecord();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(db::ServerAccess::login(school.name(), name, passphrase).role, Role::Consulta);

        // A name the server cannot take as an account says why, and nothing is stored.
        window.newRecord();
        window.fullNameField()->setText(QStringLiteral("JOÃO"));
        window.userField()->setText(QStringLiteral("JOÃO"));
        window.passwordField()->setText(QStringLiteral("X1"));
        window.confirmationField()->setText(QStringLiteral("X1"));
        window.saveRecord();
        QVERIFY(dialogs.last().startsWith(QStringLiteral("Não foi possível efetuar a gravação do registro!")));
        QVERIFY(dialogs.last().contains(QStringLiteral("conta do servidor")));
        window.undoRecord();

        // One's own account cannot be removed; another can, and it is gone from the server.
        select(school.administrator());
        dialogs.answer(true);
        window.deleteRecord();
        QVERIFY(dialogs.last().contains(QStringLiteral("a conta com que você entrou")));
        select(name);
        dialogs.answer(true);
        window.deleteRecord();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro apagado com Sucesso!"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::ServerAccess::login(school.name(), name, passphrase));
        QCOMPARE(database.connection().query(QStringLiteral("SELECT USUARIO FROM USUARIO")).size(), 1);
    }
};

QTEST_MAIN(RolesTest)
#include "RolesTest.moc"
