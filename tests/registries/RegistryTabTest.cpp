#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/MainWindow.hpp"
#include "registries/CourseTab.hpp"
#include "registries/InstitutionTab.hpp"
#include "registries/MaskedLineEdit.hpp"

#include "RegistryWindow.hpp"

using registries::RegistryTab;

namespace {

// The main window around the registry tabs, on a fresh database.
struct Fixture : testsupport::MainWindowFixture {
    RegistryTab* tab(QWidget* page) {
        window.registryTabs()->setCurrentWidget(page);
        return static_cast<RegistryTab*>(page);
    }
    RegistryTab* course() { return tab(window.registryPages().course); }
    RegistryTab* institution() { return tab(window.registryPages().institution); }
    db::ResultSet rows(const QString& sql) { return database.database().connection().query(sql); }
    int generator(const QString& name) {
        return rows("SELECT GEN_ID(" + name + ", 0) AS G FROM RDB$DATABASE").integer(0, "G");
    }
    void insertCourse(const QString& name) {
        database.database().connection().execute("INSERT INTO CURSOS (COD, CURSO, SIGLA) VALUES (0, ?, 'X')", {name});
    }
};

void click(RegistryTab* tab, const char* button) {
    auto* found = tab->findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    found->click();
}

QLineEdit* edit(QWidget* tab, const char* name) {
    return tab->findChild<QLineEdit*>(QString::fromLatin1(name));
}

bool shown(RegistryTab* tab, const char* button) {
    return !tab->findChild<QToolButton*>(QString::fromLatin1(button))->isHidden();
}

} // namespace

class RegistryTabTest : public QObject {
    Q_OBJECT

private slots:
    void novo_gravar_storesTheRowUnderThePredictedKey() {
        Fixture f;
        RegistryTab* tab = f.course();
        QAbstractItemModelTester tester(&tab->editor().model());
        f.insertCourse("ADMINISTRAÇÃO");
        tab->load();
        QCOMPARE(f.generator("CURSOS_COD_GEN"), 1);

        click(tab, "SpeedButton26");
        QCOMPARE(tab->keyField()->text(), QStringLiteral("000000002"));
        QVERIFY(shown(tab, "SpeedButton4") && shown(tab, "SpeedButton27"));
        QVERIFY(!shown(tab, "SpeedButton26") && !shown(tab, "SpeedButton16") && !shown(tab, "SpeedButton38"));
        QVERIFY(!tab->grid()->isVisibleTo(tab));

        QTest::keyClicks(edit(tab, "courseEdit"), "sistemas de informacao");
        QCOMPARE(edit(tab, "courseEdit")->text(), QStringLiteral("SISTEMAS DE INFORMACAO"));
        QTest::keyClicks(edit(tab, "abbreviationEdit"), "si");
        const int before = f.database.database().transactionCount();
        click(tab, "SpeedButton4");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.database.database().transactionCount(), before + 1);
        const auto stored = f.rows("SELECT COD, CURSO, SIGLA FROM CURSOS WHERE SIGLA = 'SI'");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.integer(0, "COD"), 2);
        QCOMPARE(stored.text(0, "CURSO"), QStringLiteral("SISTEMAS DE INFORMACAO"));
        QCOMPARE(tab->keyField()->text(), QStringLiteral("000000002"));
        QVERIFY(tab->grid()->isVisibleTo(tab));
        QVERIFY(shown(tab, "SpeedButton26") && !shown(tab, "SpeedButton4") && !shown(tab, "SpeedButton5"));
        QCOMPARE(tab->countLabel()->text(), QStringLiteral("Registros: 2"));
    }

    void gravar_withoutName_keepsTheInsertAndItsKey() {
        Fixture f;
        RegistryTab* tab = f.institution();
        click(tab, "SpeedButton23");
        QTest::keyClicks(edit(tab, "cityEdit"), "goiania");
        click(tab, "SpeedButton17");
        QCOMPARE(f.dialogs.texts(), QStringList{"Entre com o nome da Instituição."});
        QCOMPARE(tab->editor().model().state(), registries::RecordModel::State::Insert);
        QCOMPARE(tab->keyField()->text(), QStringLiteral("000000001"));
        QCOMPARE(edit(tab, "cityEdit")->text(), QStringLiteral("GOIANIA"));
        QCOMPARE(f.rows("SELECT * FROM ESCOLA").size(), 0);
    }

    // Tab and Shift+Tab leave an empty or partly filled mask; an incomplete value is refused on Gravar, with the
    // field to correct focused and nothing stored; a nine-digit mobile is kept whole, eight-digit numbers too.
    void institution_masksNeverTrapTheFocus_incompleteRefusedOnSave_mobilesOfNineDigits() {
        Fixture f;
        RegistryTab* tab = f.institution();
        tab->window()->show();
        QApplication::setActiveWindow(tab->window());
        QVERIFY(QTest::qWaitForWindowActive(tab->window()));
        click(tab, "SpeedButton23");
        QTest::keyClicks(edit(tab, "nameEdit"), "escola nova");
        QLineEdit* cnpj = edit(tab, "cnpjEdit");
        QLineEdit* registration = edit(tab, "stateRegistrationEdit");
        cnpj->setFocus();
        QCOMPARE(QApplication::focusWidget(), cnpj);
        QTest::keyClick(cnpj, Qt::Key_Tab); // empty
        QCOMPARE(QApplication::focusWidget(), registration);
        QTest::keyClick(registration, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), cnpj);
        QTest::keyClicks(cnpj, "1234");
        QTest::keyClick(cnpj, Qt::Key_Tab); // partly filled
        QCOMPARE(QApplication::focusWidget(), registration);
        QLineEdit* postcode = edit(tab, "postcodeEdit");
        postcode->setFocus();
        QTest::keyClick(postcode, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != postcode);

        const struct {
            const char* field;
            QString typed;
            QString message;
        } refused[] = {
            {"cnpjEdit", "1234", "O CNPJ está incompleto: digite os 14 números ou deixe o campo vazio."},
            {"postcodeEdit", "7400", "O CEP está incompleto: digite os 8 números ou deixe o campo vazio."},
            {"mobileEdit", "68 9991234",
             "Tel. Celular: digite o DDD e os 8 ou 9 números do telefone, como em (68) 3224-1234 ou (68) 99912-3456."},
            {"phoneEdit", "(68) 999123-45678",
             "Tel. Fixo: digite o DDD e os 8 ou 9 números do telefone, como em (68) 3224-1234 ou (68) 99912-3456."},
        };
        for (const auto& field : refused) {
            for (const char* name : {"cnpjEdit", "postcodeEdit", "mobileEdit", "phoneEdit"})
                edit(tab, name)->clear();
            QTest::keyClicks(edit(tab, field.field), field.typed);
            f.dialogs.clear();
            click(tab, "SpeedButton17");
            QCOMPARE(f.dialogs.texts(), QStringList{field.message});
            QCOMPARE(f.dialogs.shown().first().kind, QStringLiteral("warning"));
            QCOMPARE(QApplication::focusWidget(), edit(tab, field.field));
            QCOMPARE(edit(tab, field.field)->text().isEmpty(), false); // what was typed is kept
            QVERIFY(tab->editor().isEditing());
            QCOMPARE(f.rows("SELECT * FROM ESCOLA").size(), 0);
        }

        for (const char* name : {"cnpjEdit", "postcodeEdit", "mobileEdit", "phoneEdit"})
            edit(tab, name)->clear();
        QTest::keyClicks(edit(tab, "mobileEdit"), "(68) 99912-3456");
        QTest::keyClicks(edit(tab, "phoneEdit"), "6832241234");
        QTest::keyClicks(edit(tab, "faxEdit"), "68 3224 9999");
        QTest::keyClicks(edit(tab, "emailEdit"), "Secretaria@Escola.edu.br");
        f.dialogs.clear();
        click(tab, "SpeedButton17");
        QCOMPARE(f.dialogs.texts(), QStringList{"Registro salvo com Sucesso!"});
        const auto row = f.rows("SELECT * FROM ESCOLA");
        QCOMPARE(row.text(0, "TEL_CELULAR"), QStringLiteral("(68) 99912-3456"));
        QCOMPARE(row.text(0, "TEL_FIXO"), QStringLiteral("(68) 3224-1234"));
        QCOMPARE(row.text(0, "TEL_FAX"), QStringLiteral("(68) 3224-9999"));
        QCOMPARE(row.text(0, "EMAIL"), QStringLiteral("Secretaria@Escola.edu.br"));
        QVERIFY(row.value(0, "CNPJ").isNull());
        QCOMPARE(edit(tab, "mobileEdit")->text(), QStringLiteral("(68) 99912-3456"));
    }

    void institution_masksStoreTheirSeparatorsAndListsShowOnlyWhileEditing() {
        Fixture f;
        RegistryTab* tab = f.institution();
        auto* category = tab->findChild<QComboBox*>("categoryList");
        auto* state = tab->findChild<QComboBox*>("stateList");
        QCOMPARE(category->count(), 7);
        QCOMPARE(state->count(), 28);
        QCOMPARE(state->itemText(27), QStringLiteral("TOCANTINS"));
        QCOMPARE(state->itemText(10), QStringLiteral("MARANHÃO"));
        QCOMPARE(state->itemText(25), QStringLiteral("SÃO PAULO"));
        QVERIFY(!category->isVisibleTo(tab) && !state->isVisibleTo(tab));
        click(tab, "SpeedButton23");
        QVERIFY(category->isVisibleTo(tab) && state->isVisibleTo(tab));
        QTest::keyClicks(edit(tab, "nameEdit"), "colegio estadual");
        QTest::keyClicks(edit(tab, "cnpjEdit"), "12345678000190");
        QTest::keyClicks(edit(tab, "postcodeEdit"), "74000100");
        QTest::keyClicks(edit(tab, "phoneEdit"), "6232101234");
        QTest::keyClicks(edit(tab, "numberEdit"), "12a34567890");
        category->setCurrentText("ESTADUAL");
        state->setCurrentText("GOIÁS");
        click(tab, "SpeedButton17");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        const auto row = f.rows("SELECT * FROM ESCOLA");
        QCOMPARE(row.text(0, "NOME"), QStringLiteral("COLEGIO ESTADUAL"));
        QCOMPARE(row.text(0, "CNPJ"), QStringLiteral("12.345.678/0001-90"));
        QCOMPARE(row.text(0, "CEP"), QStringLiteral("74.000-100"));
        QCOMPARE(row.text(0, "TEL_FIXO"), QStringLiteral("(62) 3210-1234"));
        QVERIFY(row.value(0, "TEL_FAX").isNull()); // an untouched mask stores nothing
        QCOMPARE(row.integer(0, "NUMERO"), 1234567);
        QCOMPARE(row.text(0, "CATEGORIA"), QStringLiteral("ESTADUAL"));
        QCOMPARE(row.text(0, "ESTADO"), QStringLiteral("GOIÁS"));
        QVERIFY(!category->isVisibleTo(tab) && !state->isVisibleTo(tab));
        // A state stored without its accents, as the list used to give it, still shows (and is kept).
        for (const auto& [stored, shown] : {std::pair{"SAO PAULO", "SÃO PAULO"}, std::pair{"TOCATINS", "TOCANTINS"}}) {
            f.database.database().connection().execute(QStringLiteral("UPDATE ESCOLA SET ESTADO = ?"),
                                                       {QString::fromUtf8(stored)});
            tab->load();
            QCOMPARE(state->currentText(), QString::fromUtf8(shown));
        }
        auto* grid = tab->grid();
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QVERIFY(grid->isColumnHidden(0) && !grid->isColumnHidden(2) && grid->isColumnHidden(3));
    }

    // A caption's mnemonic (Alt and its letter) leads to a field of its own tab, on every registry tab.
    void everyTab_captionMnemonicsLeadToAFieldOfTheirTab() {
        Fixture f;
        QTabWidget* tabs = f.window.registryTabs();
        int captions = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                if (!label->text().contains(QLatin1Char('&')))
                    continue;
                ++captions;
                QVERIFY2(label->buddy() && page->isAncestorOf(label->buddy()),
                         qPrintable(tabs->tabText(i) + QStringLiteral(": ") + label->text()));
            }
        }
        QVERIFY(captions > 0);
    }

    void alterar_changesTheCurrentRowAndDesfazerRestoresIt() {
        Fixture f;
        f.insertCourse("ADMINISTRAÇÃO");
        f.insertCourse("BIOLOGIA");
        RegistryTab* tab = f.course();
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        tab->grid()->selectRow(1);
        QCOMPARE(edit(tab, "courseEdit")->text(), QStringLiteral("BIOLOGIA"));

        const QModelIndex cell = tab->grid()->model()->index(1, 1);
        const QPoint at = tab->grid()->visualRect(cell).center();
        QTest::mouseClick(tab->grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tab->grid()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(tab->editor().isEditing());
        edit(tab, "courseEdit")->setText("BIOQUÍMICA");
        click(tab, "SpeedButton27");
        QCOMPARE(edit(tab, "courseEdit")->text(), QStringLiteral("BIOLOGIA"));
        QCOMPARE(tab->editor().model().value(1, "CURSO").toString(), QStringLiteral("BIOLOGIA"));

        click(tab, "SpeedButton16");
        edit(tab, "courseEdit")->setText("BIOQUÍMICA");
        click(tab, "SpeedButton4");
        QCOMPARE(f.rows("SELECT CURSO FROM CURSOS WHERE COD = 2").text(0, "CURSO"), QStringLiteral("BIOQUÍMICA"));
        QCOMPARE(f.rows("SELECT COUNT(*) AS N FROM CURSOS").integer(0, "N"), 2);
    }

    void desfazer_afterNovo_addsNoRowAndLeavesTheGeneratorAlone() {
        Fixture f;
        f.insertCourse("ADMINISTRAÇÃO");
        RegistryTab* tab = f.course();
        click(tab, "SpeedButton26");
        edit(tab, "courseEdit")->setText("DIREITO");
        click(tab, "SpeedButton27");
        QCOMPARE(tab->editor().model().rowCount(), 1);
        QCOMPARE(edit(tab, "courseEdit")->text(), QStringLiteral("ADMINISTRAÇÃO"));
        QCOMPARE(f.generator("CURSOS_COD_GEN"), 1);
        QVERIFY(f.dialogs.texts().isEmpty());
        click(tab, "SpeedButton26"); // the same key predicted again
        QCOMPARE(tab->keyField()->text(), QStringLiteral("000000002"));
    }

    void emptyTable_alterarAndExcluirReportThatNoRowExists() {
        Fixture f;
        RegistryTab* tab = f.course();
        click(tab, "SpeedButton16");
        click(tab, "SpeedButton38");
        QCOMPARE(f.dialogs.texts(),
                 (QStringList{"Não existe registro para ser alterado.", "Não existe registro para ser apagado."}));
        QVERIFY(!tab->editor().isEditing());
    }

    void excluir_asksWithTheNameAndDeletesOnlyOnYes() {
        Fixture f;
        f.insertCourse("ADMINISTRAÇÃO");
        RegistryTab* tab = f.course();
        click(tab, "SpeedButton38");
        QCOMPARE(f.dialogs.shown().last().kind, QStringLiteral("question"));
        QCOMPARE(f.dialogs.last(), QStringLiteral("Deseja apagar o registro ADMINISTRAÇÃO ?\r\r"
                                                  "<< SIM >> para apagar\r<< NÃO >> para cancelar"));
        QCOMPARE(f.rows("SELECT * FROM CURSOS").size(), 1);
        f.dialogs.answer(true);
        click(tab, "SpeedButton38");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro apagado com Sucesso!"));
        QCOMPARE(f.rows("SELECT * FROM CURSOS").size(), 0);
        QCOMPARE(tab->countLabel()->text(), QStringLiteral("Registros: 0"));
        QCOMPARE(edit(tab, "courseEdit")->text(), QString());
    }

    // The database refuses the write: rolled back, the message, and the screen still shows what is stored
    // (delete) or what the user typed, still editable (save).
    void refusedWrites_areRolledBackAndKeepTheScreenTrue() {
        Fixture f;
        f.insertCourse("ADMINISTRAÇÃO");
        auto& connection = f.database.database().connection();
        connection.execute("CREATE EXCEPTION REFUSED 'refused'");
        connection.execute("CREATE TRIGGER CURSOS_NO_DELETE FOR CURSOS BEFORE DELETE AS BEGIN EXCEPTION REFUSED; END");
        connection.execute("CREATE TRIGGER CURSOS_NO_UPDATE FOR CURSOS BEFORE UPDATE AS BEGIN "
                           "IF (NEW.CURSO = 'RECUSADO') THEN EXCEPTION REFUSED; END");
        RegistryTab* tab = f.course();
        f.dialogs.answer(true);
        click(tab, "SpeedButton38");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Não foi possível apagar o registro!"));
        QCOMPARE(tab->editor().model().rowCount(), 1);
        QVERIFY(!tab->editor().isEditing());

        click(tab, "SpeedButton16");
        edit(tab, "courseEdit")->setText("RECUSADO");
        click(tab, "SpeedButton4");
        QCOMPARE(f.dialogs.last(), QStringLiteral("Não foi possível efetuar a gravação do registro!"));
        QVERIFY(tab->editor().isEditing());
        QCOMPARE(edit(tab, "courseEdit")->text(), QStringLiteral("RECUSADO"));
        QCOMPARE(f.rows("SELECT CURSO FROM CURSOS").text(0, "CURSO"), QStringLiteral("ADMINISTRAÇÃO"));
        edit(tab, "courseEdit")->setText("ADMINISTRAÇÃO PÚBLICA");
        click(tab, "SpeedButton4"); // corrected and saved again
        QCOMPARE(f.dialogs.last(), QStringLiteral("Registro salvo com Sucesso!"));
        QCOMPARE(f.rows("SELECT CURSO FROM CURSOS").text(0, "CURSO"), QStringLiteral("ADMINISTRAÇÃO PÚBLICA"));
    }

    void editing_hidesOtherTabsUntilSavedAndATabChangeAbandonsTheEdit() {
        Fixture f;
        RegistryTab* tab = f.course();
        QTabWidget* tabs = f.window.registryTabs();
        click(tab, "SpeedButton26");
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->isTabVisible(i), tabs->widget(i) == tab);
        QVERIFY(!f.window.action("Grade1")->isVisible());
        QVERIFY(f.window.action("Sair1")->isVisible());
        edit(tab, "courseEdit")->setText("DIREITO");
        click(tab, "SpeedButton4");
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(tabs->isTabVisible(i));

        click(tab, "SpeedButton26");
        static_cast<RegistryTab*>(f.window.registryPages().institution)->returnToBrowsing(); // as a tab change does
        f.institution();
        QVERIFY(!tab->editor().isEditing());
        QCOMPARE(f.rows("SELECT * FROM CURSOS").size(), 1);
        QVERIFY(f.window.action("Grade1")->isVisible());
    }
};

QTEST_MAIN(RegistryTabTest)
#include "RegistryTabTest.moc"
