#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/LoginWindow.hpp"
#include "app/MainWindow.hpp"
#include "app/UsersDialog.hpp"
#include "db/PasswordHash.hpp"
#include "db/PasswordRule.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/RecordingDialogs.hpp"
#include "support/TestDatabase.hpp"

using app::UsersDialog;
using testsupport::RecordingDialogs;
using testsupport::TestDatabase;

namespace {

using Window = UsersDialog;

void fill(Window& window, const QString& fullName, const QString& user, const QString& password,
          const QString& confirmation) {
    window.fullNameField()->setText(fullName);
    window.userField()->setText(user);
    window.passwordField()->setText(password);
    window.confirmationField()->setText(confirmation);
}

// Novo, the fields, Gravar.
void addUser(Window& window, const QString& user, const QString& password, const QString& active = "SIM") {
    window.newButton()->click();
    fill(window, "NOME DE " + user, user, password, password);
    window.activeField()->setCurrentText(active);
    window.saveButton()->click();
}

db::ResultSet storedUsers(TestDatabase& fixture) {
    return fixture.database().connection().query("SELECT * FROM USUARIO ORDER BY CODIGO_USUARIO");
}

bool browsing(const Window& window) {
    return window.newButton()->isEnabled() && window.changeButton()->isEnabled() &&
           window.deleteButton()->isEnabled() && window.formSwitchButton()->isEnabled() &&
           !window.saveButton()->isEnabled() && !window.undoButton()->isEnabled() &&
           !window.fullNameField()->isEnabled();
}

bool editing(const Window& window) {
    return !window.newButton()->isEnabled() && !window.changeButton()->isEnabled() &&
           !window.deleteButton()->isEnabled() && !window.formSwitchButton()->isEnabled() &&
           window.saveButton()->isEnabled() && window.undoButton()->isEnabled() && window.fullNameField()->isEnabled();
}

QStringList gridColumn(const Window& window, int column) {
    QStringList texts;
    for (int row = 0; row < window.grid()->rowCount(); ++row)
        texts << window.grid()->item(row, column)->text();
    return texts;
}

} // namespace

class UsersWindowTest : public QObject {
    Q_OBJECT

private slots:
    void creation_pagesListsAndButtons() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        QCOMPARE(window.windowTitle(), QStringLiteral("Cadastro de usuários no sistema"));
        QCOMPARE(window.size(), QSize(782, 515));
        QTabWidget* pages = window.pages();
        QCOMPARE(pages->tabText(0), QStringLiteral("Pesquisar"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Formulário"));
        QVERIFY(window.isSearchPageShown());
        QVERIFY(pages->isTabVisible(0) && !pages->isTabVisible(1));
        QStringList captions;
        for (int i = 0; i < window.columnList()->count(); ++i)
            captions << window.columnList()->itemText(i);
        QCOMPARE(captions, (QStringList{"Código", "Usuário", "Nome completo"}));
        QCOMPARE(window.grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Nome completo"));
        QCOMPARE(window.columnList()->currentIndex(), 1);
        QCOMPARE(window.columnCaption()->text(), QStringLiteral("Usuário"));
        QCOMPARE(window.searchColumn(), QStringLiteral("USUARIO"));
        window.columnList()->setCurrentIndex(2);
        QCOMPARE(window.columnCaption()->text(), QStringLiteral("Nome completo"));
        QCOMPARE(window.searchColumn(), QStringLiteral("NOME_COMPLETO"));
        QCOMPARE(window.activeList()->currentText(), QStringLiteral("SIM"));
        QCOMPARE(window.activeList()->count(), 2);
        QCOMPARE(window.activeList()->itemText(1), QStringLiteral("NÃO"));
        QCOMPARE(window.filterField()->maxLength(), 20);
        QCOMPARE(window.userField()->maxLength(), 15);
        QCOMPARE(window.passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(window.confirmationField()->echoMode(), QLineEdit::Password);
        QCOMPARE(window.searchButton()->toolTip(), QStringLiteral("Pesquisar registros"));
        QCOMPARE(window.formSwitchButton()->toolTip(), QStringLiteral("Alternar"));
        QCOMPARE(window.saveButton()->toolTip(), QStringLiteral("Gravar registro"));
        QVERIFY(browsing(window));
        QVERIFY(dialogs.shown().isEmpty());

        window.switchPage();
        QVERIFY(!window.isSearchPageShown());
        QVERIFY(!pages->isTabVisible(0) && pages->isTabVisible(1));
        window.switchPage();
        QVERIFY(window.isSearchPageShown());
        QTest::keyClick(window.grid(), Qt::Key_Return); // Enter on the grid is "Alternar"
        QVERIFY(!window.isSearchPageShown());
    }

    void creation_failureIsReported() {
        TestDatabase fixture;
        fixture.database().connection().execute("DROP TABLE USUARIO");
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        QCOMPARE(dialogs.texts(), QStringList{"Erro ao inicializar o formulário!"});
    }

    // Novo on a list or a key that cannot be read says so and begins no record.
    void novo_unreadable_saysSoAndBeginsNoRecord_data() {
        QTest::addColumn<QStringList>("damage");
        QTest::newRow("the users' table") << QStringList{"DROP TABLE USUARIO"};
        QTest::newRow("the key generator")
            << QStringList{"DROP TRIGGER USUARIO_BI", "DROP GENERATOR USUARIO_CODIGO_USUARIO_GEN"};
    }
    void novo_unreadable_saysSoAndBeginsNoRecord() {
        QFETCH(QStringList, damage);
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.show();
        for (const QString& statement : damage)
            fixture.database().connection().execute(statement);
        window.newButton()->click();
        QCOMPARE(dialogs.texts().size(), 1);
        QVERIFY2(dialogs.last().startsWith(QStringLiteral("Não foi possível ler o banco de dados: ")),
                 qPrintable(dialogs.last()));
        QVERIFY(browsing(window));
    }

    void save_checksInOrderWithFocus() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.show();
        window.switchPage();
        window.newButton()->click();
        QVERIFY(editing(window));
        QCOMPARE(window.focusWidget(), window.fullNameField());
        QCOMPARE(window.activeField()->currentText(), QStringLiteral("SIM"));
        QCOMPARE(window.codeField()->text(), QStringLiteral("000000001"));
        QTest::keyClicks(window.fullNameField(), "ana lima");
        QCOMPARE(window.fullNameField()->text(), QStringLiteral("ANA LIMA"));

        const struct {
            QString fullName, user, password, confirmation, message;
            QLineEdit* focus;
        } steps[] = {
            {"", "", "", "", "Entre com o nome completo.", window.fullNameField()},
            {"ANA", "", "", "", "Entre com o nome do usuário.", window.userField()},
            {"ANA", "   ", "A", "A", "Entre com o nome do usuário.", window.userField()},
            {"ANA", "ANA", "", "", "Entre com a senha do usuário.", window.passwordField()},
            {"ANA", "ANA", "   ", "   ", "Entre com a senha do usuário.", window.passwordField()},
            {"ANA", "ANA", "S1", "", "Digite a senha novamente.", window.confirmationField()},
            {"ANA", "ANA", "S1", "S2", "A senha digitada e a confirmação da senha são diferentes.",
             window.passwordField()},
        };
        for (const auto& step : steps) {
            dialogs.clear();
            fill(window, step.fullName, step.user, step.password, step.confirmation);
            window.focusWidget()->clearFocus();
            window.saveButton()->click();
            QCOMPARE(dialogs.texts(), QStringList{step.message});
            QCOMPARE(window.focusWidget(), step.focus);
            QVERIFY(editing(window));
        }
        QVERIFY(storedUsers(fixture).isEmpty());
        QCOMPARE(window.transactionCount(), 0);

        window.undoButton()->click(); // nothing stored, the key not taken
        QVERIFY(browsing(window));
        QVERIFY(window.codeField()->text().isEmpty());
        QCOMPARE(fixture.database().nextKey(db::Generator::Usuario), 1);
    }

    // Novo from the search page, Tab in screen order, Enter saves, Esc undoes and then closes, "Fechar" closes.
    void keyboard_newFromSearchTabEnterEscAndClose() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.isSearchPageShown());
        QVERIFY(window.searchNewButton()->isVisible());
        window.searchNewButton()->click();
        QVERIFY(!window.isSearchPageShown());
        QVERIFY(editing(window));
        QCOMPARE(window.focusWidget(), window.fullNameField());
        QWidget* order[] = {window.fullNameField(), window.userField(), window.passwordField(),
                            window.confirmationField(), window.activeField()};
        const auto nextTabStop = [](QWidget* widget) {
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus));
            return widget;
        };
        for (int i = 0; i + 1 < 5; ++i)
            QCOMPARE(nextTabStop(order[i]), order[i + 1]);

        QTest::keyClicks(window.fullNameField(), "bia");
        QTest::keyClick(window.fullNameField(), Qt::Key_Escape); // Esc drops the new row
        QVERIFY(browsing(window));
        QVERIFY(window.isVisible());
        QVERIFY(storedUsers(fixture).isEmpty());

        window.newButton()->click();
        fill(window, "BIA SOUZA", "BIA", "S1", "S1");
        QTest::keyClick(window.confirmationField(), Qt::Key_Return); // Enter saves
        QCOMPARE(dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QCOMPARE(dialogs.shown().last().kind, QStringLiteral("success"));
        QCOMPARE(storedUsers(fixture).size(), 1);
        QVERIFY(browsing(window));

        QTest::keyClick(window.formSwitchButton(), Qt::Key_Escape); // browsing: Esc closes the window
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(window.closeButton()->isVisible());
        window.closeButton()->click();
        QVERIFY(!window.isVisible());
    }

    void save_storesOneWayHashInBothColumnsAndTheLoginAcceptsIt() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        window.newButton()->click();
        fill(window, "ANA LIMA", " ANA ", "  SEGREDO ", "SEGREDO");
        window.activeField()->setCurrentText("SIM");
        window.saveButton()->click();
        QCOMPARE(dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        QVERIFY(browsing(window));
        QCOMPARE(window.transactionCount(), 1);
        QCOMPARE(fixture.database().transactionCount(), 0); // the window counts its own
        const auto rows = storedUsers(fixture);
        QCOMPARE(rows.size(), 1);
        const QString stored = rows.text(0, "SENHA");
        QCOMPARE(rows.text(0, "CONFIRMA"), stored);
        QVERIFY(stored.startsWith("pbkdf2-sha256$"));
        QVERIFY(!stored.contains("SEGREDO"));
        QVERIFY(db::PasswordHash::verify("SEGREDO", stored));
        QCOMPARE(rows.text(0, "USUARIO"), QStringLiteral("ANA"));
        QCOMPARE(rows.text(0, "NOME_COMPLETO"), QStringLiteral("ANA LIMA"));
        QCOMPARE(rows.text(0, "ATIVO"), QStringLiteral("SIM"));
        // The grid and the form show the saved row.
        QCOMPARE(gridColumn(window, 0), QStringList{"000000001"});
        QCOMPARE(gridColumn(window, 1), QStringList{"ANA"});
        QCOMPARE(window.codeField()->text(), QStringLiteral("000000001"));
        QVERIFY(window.passwordField()->text() != stored);

        db::Settings settings(fixture.folder());
        app::LoginWindow login(fixture.database(), settings, dialogs);
        login.userField()->setText("ana");
        login.passwordField()->setText(" SEGREDO ");
        login.enter();
        QCOMPARE(dialogs.last(), QStringLiteral("Autenticação realizada com Sucesso."));
    }

    // The password fields take what the login takes: small letters kept, up to 64 characters; a password of that
    // length is stored and opens the program, its capitals form does not.
    void save_aLongMixedCasePasswordTheLoginTakes() {
        const QString passphrase = QStringLiteral("Uma frase-senha com ß, acentos (ação) e 64 letras; com Maiúscula");
        QCOMPARE(passphrase.size(), db::PasswordRule::maxLength);
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        window.newButton()->click();
        window.passwordField()->insert(passphrase + "!");
        QCOMPARE(window.passwordField()->text(), passphrase);
        fill(window, "ANA LIMA", "ANA", passphrase, passphrase);
        window.roleField()->setCurrentText("ADMINISTRADOR");
        window.saveButton()->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QVERIFY(db::PasswordHash::verify(passphrase, storedUsers(fixture).text(0, "SENHA")));
        db::Settings settings(fixture.folder());
        for (const auto& [typed, opens] : {std::pair{passphrase.toUpper(), false}, std::pair{passphrase, true}}) {
            app::LoginWindow login(fixture.database(), settings, dialogs);
            QSignalSpy authenticated(&login, &app::LoginWindow::authenticated);
            login.userField()->setText("ana");
            login.passwordField()->setText(typed);
            login.enter();
            QCOMPARE(authenticated.count() == 1, opens);
        }
    }

    void change_keepsTheStoredHashUnlessAPasswordIsTyped() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        addUser(window, "ANA", "SEGREDO");
        const QString stored = storedUsers(fixture).text(0, "SENHA");

        window.changeButton()->click();
        QVERIFY(editing(window));
        QCOMPARE(window.passwordField()->text(), window.keptPasswordMark());
        QCOMPARE(window.confirmationField()->text(), window.keptPasswordMark());
        QVERIFY(!window.passwordField()->text().contains(stored));
        window.fullNameField()->setText("ANA MARIA LIMA");
        window.saveButton()->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        auto rows = storedUsers(fixture);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, "NOME_COMPLETO"), QStringLiteral("ANA MARIA LIMA"));
        QCOMPARE(rows.text(0, "SENHA"), stored);
        QCOMPARE(rows.text(0, "CONFIRMA"), stored);

        // Typing into one field only cannot match the mark left in the other.
        window.changeButton()->click();
        QTest::keyClicks(window.passwordField(), "x");
        QCOMPARE(window.passwordField()->text(), window.keptPasswordMark() + "x");
        window.saveButton()->click();
        QCOMPARE(dialogs.last(), QStringLiteral("A senha digitada e a confirmação da senha são diferentes."));
        window.passwordField()->clear();
        window.confirmationField()->clear();
        QTest::keyClicks(window.passwordField(), window.keptPasswordMark());
        QTest::keyClicks(window.confirmationField(), window.keptPasswordMark());
        window.saveButton()->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QVERIFY(storedUsers(fixture).text(0, "SENHA") != stored);
        QVERIFY(db::PasswordHash::verify(window.keptPasswordMark(), storedUsers(fixture).text(0, "SENHA")));
        window.changeButton()->click();
        window.passwordField()->setText("NOVA");
        window.confirmationField()->setText("NOVA ");
        window.saveButton()->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        rows = storedUsers(fixture);
        QVERIFY(rows.text(0, "SENHA") != stored);
        QCOMPARE(rows.text(0, "CONFIRMA"), rows.text(0, "SENHA"));
        QVERIFY(db::PasswordHash::verify("NOVA", rows.text(0, "SENHA")));
        QCOMPARE(window.transactionCount(), 4);

        // Made inactive: gone from the active list, found by "Pesquisar" with "NÃO".
        window.changeButton()->click();
        window.activeField()->setCurrentText("NÃO");
        window.saveButton()->click();
        QCOMPARE(window.grid()->rowCount(), 0);
        QVERIFY(window.codeField()->text().isEmpty());
        window.activeList()->setCurrentText("NÃO");
        window.searchButton()->click();
        QCOMPARE(gridColumn(window, 1), QStringList{"ANA"});
    }

    // Small letters typed arrive as capitals, and the field still knows it was typed into and can undo it; a
    // paste or setText is turned into capitals too, within the field's length.
    void capitals_typedPastedAndSetKeepTheFieldsUndoAndLength() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        window.newButton()->click();
        QLineEdit* name = window.fullNameField();
        QTest::keyClicks(name, "ana b");
        QCOMPARE(name->text(), QStringLiteral("ANA B"));
        QVERIFY(name->isModified());
        name->undo();
        QVERIFY(name->text().size() < 5);
        name->setText("bia lima");
        QCOMPARE(name->text(), QStringLiteral("BIA LIMA"));
        name->clear();
        name->insert(QString(60, QLatin1Char('x')));
        QCOMPARE(name->text(), QString(50, QLatin1Char('X')));
        // Shortcuts with letters stay shortcuts.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(name->selectedText(), QString(50, QLatin1Char('X')));
    }

    void withoutARow_changeAndDeleteRefuse() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        window.changeButton()->click();
        window.deleteButton()->click();
        QCOMPARE(dialogs.texts(),
                 (QStringList{"Não existe registro para ser alterado.", "Não existe registro para ser apagado."}));
        QVERIFY(browsing(window));
    }

    void delete_asksAndDeletesOnlyOnYes() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        addUser(window, "ANA", "A1");
        addUser(window, "BRUNO", "B1");
        window.grid()->setCurrentCell(1, 0);
        QCOMPARE(window.userField()->text(), QStringLiteral("BRUNO"));
        dialogs.clear();
        window.deleteButton()->click(); // answered No
        QCOMPARE(dialogs.texts(),
                 QStringList{"Deseja apagar o registro BRUNO ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar"});
        QCOMPARE(dialogs.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(storedUsers(fixture).size(), 2);
        QCOMPARE(window.transactionCount(), 2);

        dialogs.answer(true);
        window.deleteButton()->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Registro apagado com Sucesso!"));
        const auto rows = storedUsers(fixture);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, "USUARIO"), QStringLiteral("ANA"));
        QCOMPARE(gridColumn(window, 1), QStringList{"ANA"});
        QCOMPARE(window.transactionCount(), 3);
    }

    void sameName_twoUsersAreStored() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.switchPage();
        addUser(window, "JOSE", "UM");
        addUser(window, "JOSE", "DOIS");
        QCOMPARE(dialogs.texts(), (QStringList{"Registro salvo com Sucesso!", "Registro salvo com Sucesso!"}));
        const auto rows = storedUsers(fixture);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.text(1, "USUARIO"), QStringLiteral("JOSE"));
        QCOMPARE(gridColumn(window, 0), (QStringList{"000000001", "000000002"}));
        QCOMPARE(window.codeField()->text(), QStringLiteral("000000002")); // the saved one is current
    }

    void searchAsTyped_filtersByTheChosenGridColumn() {
        TestDatabase fixture;
        RecordingDialogs dialogs;
        Window window(fixture.database(), dialogs);
        window.show();
        window.switchPage();
        addUser(window, "ANA", "A");
        addUser(window, "BRUNO", "B");
        addUser(window, "CARLA", "C", "NÃO");
        window.switchPage();
        QTest::keyClicks(window.filterField(), "an");
        QCOMPARE(window.filterField()->text(), QStringLiteral("AN"));
        QCOMPARE(gridColumn(window, 1), QStringList{"ANA"});
        window.filterField()->setText("'");
        QCOMPARE(window.grid()->rowCount(), 0);
        window.columnList()->setCurrentIndex(0);
        window.filterField()->setText("2");
        QCOMPARE(gridColumn(window, 1), QStringList{"BRUNO"});
        window.columnList()->setCurrentIndex(2);
        window.activeList()->setCurrentText("NÃO");
        window.filterField()->setText("DE C");
        QCOMPARE(gridColumn(window, 1), QStringList{"CARLA"});
        // A column name that is not the grid's never reaches SQL; the search fails quietly.
        window.columnList()->setItemData(2, "NOME_COMPLETO FROM USUARIO --");
        window.filterField()->setText("DE");
        QCOMPARE(gridColumn(window, 1), QStringList{"CARLA"});
        QCOMPARE(dialogs.texts().count(), 3);

        // Enter in the filter is "Pesquisar": the active list, every row.
        window.activeList()->setCurrentText("SIM");
        QTest::keyClick(window.filterField(), Qt::Key_Return);
        QCOMPARE(gridColumn(window, 1), (QStringList{"ANA", "BRUNO"}));
        window.hide();
        window.show(); // each showing of the search page empties the filter
        QVERIFY(window.filterField()->text().isEmpty());
        QCOMPARE(window.focusWidget(), window.filterField());
    }

    void menu_opensTheWindowModally() {
        testsupport::MainWindowFixture w;
        w.window.show();
        QString opened;
        bool modal = false;
        QTimer::singleShot(0, &w.window, [&] {
            QWidget* active = QApplication::activeModalWidget();
            if (auto* users = qobject_cast<Window*>(active)) {
                opened = users->windowTitle();
                modal = users->isModal();
                users->close();
            }
        });
        w.window.action("CadastrarUsuarios1")->trigger();
        QCOMPARE(opened, QStringLiteral("Cadastro de usuários no sistema"));
        QVERIFY(modal);
        QVERIFY(w.window.findChildren<Window*>().isEmpty()); // freed when closed
    }
};

QTEST_MAIN(UsersWindowTest)
#include "UsersWindowTest.moc"
