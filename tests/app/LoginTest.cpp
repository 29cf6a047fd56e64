#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/LoginWindow.hpp"
#include "app/MainWindow.hpp"
#include "app/StartUp.hpp"
#include "db/PasswordHash.hpp"
#include "db/PasswordRule.hpp"
#include "db/UserStore.hpp"

#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

using app::LoginWindow;
using testsupport::RecordingDialogs;
using testsupport::TestDatabase;

namespace {

void writeSettings(const QString& folder, const QByteArray& lines) {
    QFile ini(folder + "/Configuracao.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[VORELTA]\n" + lines);
}

void addUsers(db::Database& database) {
    db::UserStore store(database);
    const QString stored = db::PasswordHash::make("SEGREDO", 1000);
    store.insert({0, "ANA", stored, "ANA LIMA", "SIM"});
    store.insert({0, "INATIVO", stored, "FULANO", "NÃO"});
    store.insert({0, "JOSE", db::PasswordHash::make("PRIMEIRO", 1000), "JOSE UM", "SIM"});
    store.insert({0, "JOSE", db::PasswordHash::make("SEGUNDO", 1000), "JOSE DOIS", "SIM"});
}

} // namespace

class LoginTest : public QObject {
    Q_OBJECT

private slots:
    void layout_captionSizeFieldsAndHints() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        LoginWindow login(fixture.database(), settings, dialogs);
        QCOMPARE(login.windowTitle(), QStringLiteral("Autenticação"));
        QCOMPARE(login.size(), QSize(339, 215));
        QVERIFY(!(login.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(login.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(login.userField()->maxLength(), 20);
        QCOMPARE(login.passwordField()->maxLength(), db::PasswordRule::maxLength);
        QCOMPARE(login.passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(login.enterButton()->text(), QStringLiteral("Entrar"));
        QCOMPARE(login.enterButton()->toolTip(),
                 QStringLiteral("Entre com a senha e clique aqui para acessar o programa"));
        QCOMPARE(login.cancelButton()->text(), QStringLiteral("Cancelar"));
        QCOMPARE(login.cancelButton()->toolTip(), QStringLiteral("Limpar os campos"));
        QTest::keyClicks(login.userField(), "ana maria");
        QTest::keyClicks(login.passwordField(), "abc@1");
        QCOMPARE(login.userField()->text(), QStringLiteral("ANA MARIA"));
        QCOMPARE(login.passwordField()->text(), QStringLiteral("abc@1")); // a password keeps its small letters
    }

    void enter_messagesFocusAndOutcome_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // empty: the window is gone
        const QString success = QStringLiteral("Autenticação realizada com Sucesso.");
        QTest::newRow("empty name") << QByteArray() << ""
                                    << "SEGREDO"
                                    << "Entre com o usuário."
                                    << "userEdit";
        QTest::newRow("empty password") << QByteArray() << "ANA"
                                        << ""
                                        << "Entre com a senha."
                                        << "passwordEdit";
        QTest::newRow("unknown") << QByteArray() << "NINGUEM"
                                 << "SEGREDO"
                                 << "Usuário não encontrado."
                                 << "userEdit";
        QTest::newRow("inactive") << QByteArray() << "INATIVO"
                                  << "SEGREDO"
                                  << "Usuário não encontrado."
                                  << "userEdit";
        QTest::newRow("wrong password") << QByteArray() << "ANA"
                                        << "SEGREDA"
                                        << "Senha inválida."
                                        << "passwordEdit";
        QTest::newRow("table user") << QByteArray() << "ANA"
                                    << "SEGREDO" << success << "";
        QTest::newRow("lower case name, blanks") << QByteArray() << "  ana "
                                                 << " SEGREDO  " << success << "";
        QTest::newRow("same name: first row") << QByteArray() << "JOSE"
                                              << "PRIMEIRO" << success << "";
        QTest::newRow("same name: second row's password") << QByteArray() << "JOSE"
                                                          << "SEGUNDO"
                                                          << "Senha inválida."
                                                          << "passwordEdit";
        // Once the database has active users, the default master password opens nothing.
        QTest::newRow("master, default, users exist") << QByteArray() << "ADMINISTRADOR"
                                                      << "CARDUME@5831"
                                                      << "Senha inválida."
                                                      << "passwordEdit";
        QTest::newRow("master, own setting") << QByteArray("master_password=OUTRA#77\n") << "ADMINISTRADOR"
                                             << "OUTRA#77" << success << "";
        QTest::newRow("master, default replaced") << QByteArray("master_password=OUTRA#77\n") << "ADMINISTRADOR"
                                                  << "CARDUME@5831"
                                                  << "Senha inválida."
                                                  << "passwordEdit";
        // The master account is known without a row: a wrong password is said to be the password.
        QTest::newRow("master, wrong") << QByteArray() << "ADMINISTRADOR"
                                       << "CARDUME"
                                       << "Senha inválida."
                                       << "passwordEdit";
    }
    void enter_messagesFocusAndOutcome() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase fixture;
        addUsers(fixture.database());
        if (!ini.isEmpty())
            writeSettings(fixture.folder(), ini);
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        LoginWindow login(fixture.database(), settings, dialogs);
        QSignalSpy authenticated(&login, &LoginWindow::authenticated);
        QSignalSpy closed(&login, &LoginWindow::closed);
        login.show();
        login.userField()->setText(user);
        login.passwordField()->setText(password);
        login.enterButton()->click();
        QCOMPARE(dialogs.texts(), QStringList{message});
        // Success goes to the status line; refusals stay in a box.
        QCOMPARE(dialogs.shown().first().kind, QString::fromLatin1(focus.isEmpty() ? "success" : "warning"));
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(closed.count(), 0);
        if (focus.isEmpty()) {
            QCOMPARE(authenticated.count(), 1);
            QVERIFY(!login.isVisible());
            QVERIFY(login.passwordField()->text().isEmpty()); // nothing secret left behind in the hidden window
        } else {
            QCOMPARE(authenticated.count(), 0);
            QVERIFY(login.isVisible());
            QCOMPARE(login.focusWidget()->objectName(), focus);
            QCOMPARE(login.userField()->text(), user); // the name is kept for another try
            // A refused password is not left in the field to be sent again.
            const bool checked = message == "Senha inválida." || message == "Usuário não encontrado.";
            QCOMPARE(login.passwordField()->text(), checked ? QString() : password);
        }
    }

    // A database whose only way in is the default master password: the first login sets the administrator's own
    // password (typed twice, stored hashed), after which the default opens nothing.
    void firstLogin_withTheDefaultMasterPassword_setsTheAdministratorsOwn() {
        TestDatabase fixture;
        db::Settings settings(fixture.folder());
        const auto enter = [&](RecordingDialogs& dialogs, const QString& user, const QString& password) {
            LoginWindow login(fixture.database(), settings, dialogs);
            QSignalSpy authenticated(&login, &LoginWindow::authenticated);
            login.show();
            login.userField()->setText(user);
            login.passwordField()->setText(password);
            login.enterButton()->click();
            return authenticated.count() == 1;
        };
        const auto administrators = [&] {
            return fixture.database().connection().query(
                "SELECT SENHA, ATIVO, PAPEL FROM USUARIO WHERE USUARIO = 'ADMINISTRADOR'");
        };
        {
            // Typed differently, or cancelled: nothing stored, nothing opened.
            RecordingDialogs dialogs;
            dialogs.answerPassword("NOVA#2027", "NOVA#2028");
            QVERIFY(!enter(dialogs, "ADMINISTRADOR", "CARDUME@5831"));
            QCOMPARE(dialogs.last(), QStringLiteral("A senha digitada e a confirmação da senha são diferentes."));
            QVERIFY(!enter(dialogs, "ADMINISTRADOR", "CARDUME@5831"));
            QCOMPARE(administrators().size(), 0);
        }
        {
            RecordingDialogs dialogs;
            dialogs.answerPassword("Nova#2027", "Nova#2027 ");
            QVERIFY(enter(dialogs, "ADMINISTRADOR", "CARDUME@5831"));
            QCOMPARE(dialogs.shown().first().kind, QStringLiteral("password"));
            QCOMPARE(dialogs.last(), QStringLiteral("Autenticação realizada com Sucesso."));
        }
        const db::ResultSet stored = administrators();
        QCOMPARE(stored.size(), 1);
        QVERIFY(!stored.text(0, "SENHA").contains("Nova"));
        QVERIFY(db::PasswordHash::verify("Nova#2027", stored.text(0, "SENHA")));
        QCOMPARE(stored.text(0, "ATIVO"), QStringLiteral("SIM"));
        QCOMPARE(stored.text(0, "PAPEL"), QStringLiteral("ADMINISTRADOR"));
        RecordingDialogs after;
        QVERIFY(!enter(after, "ADMINISTRADOR", "CARDUME@5831"));
        QCOMPARE(after.last(), QStringLiteral("Senha inválida."));
        QVERIFY(!enter(after, "ADMINISTRADOR", "NOVA#2027")); // the case counts
        QVERIFY(enter(after, "ADMINISTRADOR", "Nova#2027"));
    }

    // One rule for every password: the login field keeps small letters and takes 64 characters, the first access
    // stores a 64-character mixed-case password as typed (its capitals form does not open), and a longer one is
    // refused with the reason.
    void passwords_keepTheirCaseUpToTheOneLength() {
        const QString passphrase = QStringLiteral("Minha frase-senha ß é longa: 64 letras, Maiúsculas & minúsculas!");
        QCOMPARE(passphrase.size(), db::PasswordRule::maxLength);
        TestDatabase fixture;
        db::Settings settings(fixture.folder());
        bool fieldKeptWhatWasTyped = true;
        const auto enter = [&](RecordingDialogs& dialogs, const QString& password) {
            LoginWindow login(fixture.database(), settings, dialogs);
            QSignalSpy authenticated(&login, &LoginWindow::authenticated);
            login.show();
            login.userField()->setText("ADMINISTRADOR");
            login.passwordField()->insert(password); // as typed or pasted: the field's own length applies
            fieldKeptWhatWasTyped =
                fieldKeptWhatWasTyped && login.passwordField()->text() == password.left(db::PasswordRule::maxLength);
            login.enterButton()->click();
            return authenticated.count() == 1;
        };
        {
            RecordingDialogs dialogs;
            dialogs.answerPassword(passphrase + "x", passphrase + "x");
            QVERIFY(!enter(dialogs, "CARDUME@5831"));
            QCOMPARE(dialogs.last(), QStringLiteral("A senha pode ter no máximo 64 caracteres."));
            QVERIFY(fixture.database().connection().query("SELECT * FROM USUARIO").isEmpty());
        }
        {
            RecordingDialogs dialogs;
            dialogs.answerPassword(passphrase, passphrase);
            QVERIFY(enter(dialogs, "CARDUME@5831"));
        }
        RecordingDialogs dialogs;
        QVERIFY(!enter(dialogs, passphrase.toUpper()));
        QCOMPARE(dialogs.last(), QStringLiteral("Senha inválida."));
        QVERIFY(enter(dialogs, passphrase));
        QVERIFY(enter(dialogs, passphrase + "!")); // the field stops at 64: the 65th character never arrives
        QVERIFY(enter(dialogs, passphrase));       // and it never locks the account out
        QVERIFY(fieldKeptWhatWasTyped);
    }

    // A password an earlier version stored in capitals opens once in that form, typed in small letters too; its
    // owner then sets a new one, which keeps its case. Cancelled, nothing opens and nothing changes.
    void capitalsPassword_opensOnceThenANewOneIsSet() {
        TestDatabase fixture;
        addUsers(fixture.database()); // ANA's password is stored as "SEGREDO"
        db::Settings settings(fixture.folder());
        const auto stored = [&] {
            return fixture.database()
                .connection()
                .query("SELECT SENHA FROM USUARIO WHERE USUARIO = 'ANA'")
                .text(0, "SENHA");
        };
        const QString before = stored();
        const auto enter = [&](RecordingDialogs& dialogs, const QString& password) {
            LoginWindow login(fixture.database(), settings, dialogs);
            QSignalSpy authenticated(&login, &LoginWindow::authenticated);
            login.show();
            login.userField()->setText("ANA");
            login.passwordField()->setText(password);
            login.enterButton()->click();
            return authenticated.count() == 1;
        };
        {
            RecordingDialogs dialogs;
            QVERIFY(!enter(dialogs, "segredo"));
            QCOMPARE(dialogs.shown().first().kind, QStringLiteral("password"));
            QCOMPARE(dialogs.shown().first().text, LoginWindow::capitalsPasswordText());
            QCOMPARE(stored(), before);
        }
        {
            RecordingDialogs dialogs;
            dialogs.answerPassword("Nova senha, ß", "Nova senha, ß ");
            QVERIFY(enter(dialogs, "Segredo"));
            QCOMPARE(dialogs.last(), QStringLiteral("Autenticação realizada com Sucesso."));
        }
        QVERIFY(db::PasswordHash::verify("Nova senha, ß", stored()));
        RecordingDialogs dialogs;
        QVERIFY(!enter(dialogs, "segredo"));
        QVERIFY(!enter(dialogs, "SEGREDO"));
        QVERIFY(!enter(dialogs, "NOVA SENHA, SS"));
        QVERIFY(enter(dialogs, "Nova senha, ß"));
    }

    // Every user deactivated behind the program's back (or all removed): the default master password still opens
    // nothing, and no first-access prompt is offered.
    void defaultMasterPassword_staysRefusedOnceADatabaseHadUsers() {
        TestDatabase fixture;
        addUsers(fixture.database());
        fixture.database().connection().execute("UPDATE USUARIO SET ATIVO = 'NÃO'");
        db::Settings settings(fixture.folder());
        for (const bool removeAll : {false, true}) {
            if (removeAll)
                fixture.database().connection().execute("DELETE FROM USUARIO");
            RecordingDialogs dialogs;
            dialogs.answerPassword("TOMADA#1", "TOMADA#1");
            LoginWindow login(fixture.database(), settings, dialogs);
            QSignalSpy authenticated(&login, &LoginWindow::authenticated);
            login.show();
            QVERIFY(!login.firstAccessHint()->isVisible());
            login.userField()->setText("ADMINISTRADOR");
            login.passwordField()->setText("CARDUME@5831");
            login.enterButton()->click();
            QCOMPARE(authenticated.count(), 0);
            QCOMPARE(dialogs.texts(), QStringList{"Senha inválida."});
        }
        QVERIFY(fixture.database().connection().query("SELECT * FROM USUARIO").isEmpty());
    }

    void firstAccessHint_onlyOnADatabaseWithoutUsers() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        {
            LoginWindow login(fixture.database(), settings, dialogs);
            login.show();
            QVERIFY(login.firstAccessHint()->isVisible());
            QCOMPARE(login.firstAccessHint()->text(),
                     LoginWindow::firstAccessText(QDir(settings.configFolder()).filePath("Configuracao.ini")));
            QVERIFY(login.firstAccessHint()->text().contains(LoginWindow::masterUser()));
            // Where to look: the settings file by its path, and the README's section.
            QVERIFY(login.firstAccessHint()->text().contains(settings.configFolder() + "/Configuracao.ini"));
            QVERIFY(login.firstAccessHint()->text().contains("\"Logging in\""));
            QVERIFY(!login.firstAccessHint()->text().contains(settings.masterPassword())); // never the secret itself
        }
        addUsers(fixture.database());
        LoginWindow login(fixture.database(), settings, dialogs);
        login.show();
        QVERIFY(!login.firstAccessHint()->isVisible());
        QVERIFY(dialogs.shown().isEmpty());
    }

    void attempts_areNotLimited() {
        TestDatabase fixture;
        addUsers(fixture.database());
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        LoginWindow login(fixture.database(), settings, dialogs);
        QSignalSpy authenticated(&login, &LoginWindow::authenticated);
        login.show();
        for (int attempt = 0; attempt < 6; ++attempt) {
            login.userField()->setText("ANA");
            login.passwordField()->setText("ERRADA" + QString::number(attempt));
            login.enter();
        }
        login.passwordField()->setText("SEGREDO");
        login.enter();
        QCOMPARE(dialogs.texts().count("Senha inválida."), 6);
        QCOMPARE(authenticated.count(), 1);
        for (const QString& text : dialogs.texts())
            QVERIFY2(!text.contains("ERRADA") && !text.contains("SEGREDO"), qPrintable(text));
    }

    void keyboard_enterArrowsCancelAndShowing() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        db::Settings settings(fixture.folder());
        LoginWindow login(fixture.database(), settings, dialogs);
        login.userField()->setText("LEFTOVER");
        login.passwordField()->setText("LEFTOVER");
        login.show(); // showing the window empties it
        QVERIFY(login.userField()->text().isEmpty());
        QVERIFY(login.passwordField()->text().isEmpty());
        QCOMPARE(login.focusWidget(), login.userField());

        QTest::keyClick(login.userField(), Qt::Key_Down);
        QCOMPARE(login.focusWidget(), login.passwordField());
        QTest::keyClick(login.passwordField(), Qt::Key_Up);
        QCOMPARE(login.focusWidget(), login.userField());
        QTest::keyClick(login.userField(), Qt::Key_Up);
        QCOMPARE(login.focusWidget(), login.passwordField());

        // Enter presses "Entrar"; the focus is the one its message asks for.
        login.userField()->setText("ANA");
        QTest::keyClick(login.userField(), Qt::Key_Return);
        QCOMPARE(dialogs.last(), QStringLiteral("Entre com a senha."));
        QCOMPARE(login.focusWidget(), login.passwordField());
        login.passwordField()->setText("X");
        QTest::keyClick(login.passwordField(), Qt::Key_Enter);
        QCOMPARE(dialogs.last(), QStringLiteral("Usuário não encontrado."));
        QCOMPARE(login.focusWidget(), login.userField());

        login.cancelButton()->click();
        QVERIFY(login.userField()->text().isEmpty());
        QVERIFY(login.passwordField()->text().isEmpty());
        QCOMPARE(login.focusWidget(), login.userField());
    }

    // The program: the login comes before the main window, the master account opens it, closing the login ends.
    void startUp_loginGuardsTheMainWindow() {
        for (const bool closeLogin : {false, true}) {
            TestDatabase fixture;
            writeSettings(fixture.folder(), "backup_off=1\n");
            RecordingDialogs dialogs;
            app::StartUp startUp(fixture.folder(), dialogs, 0);
            QSignalSpy finished(&startUp, &app::StartUp::finished);
            startUp.start();
            QTRY_VERIFY(startUp.loginWindow() && startUp.loginWindow()->isVisible());
            QVERIFY(!startUp.mainWindow()->isVisible());
            if (closeLogin) {
                startUp.loginWindow()->close();
                QCOMPARE(finished.count(), 1);
                QCOMPARE(finished.first().first().toInt(), 0);
                QVERIFY(!startUp.mainWindow()->isVisible());
                continue;
            }
            // The first login on a new database sets the administrator's own password.
            dialogs.answerPassword("NOVA#2027", "NOVA#2027");
            startUp.loginWindow()->userField()->setText("ADMINISTRADOR");
            startUp.loginWindow()->passwordField()->setText("CARDUME@5831");
            startUp.loginWindow()->enter();
            QVERIFY(startUp.mainWindow()->isVisible());
            QVERIFY(!startUp.loginWindow()->isVisible());
            QCOMPARE(finished.count(), 0);
            dialogs.answer(true);
            startUp.mainWindow()->leave();
            QCOMPARE(finished.count(), 1);
        }
    }
};

QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
