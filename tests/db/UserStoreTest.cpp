#include "db/UserStore.hpp"

#include <QTest>

#include "db/PasswordHash.hpp"

#include "support/TestDatabase.hpp"

using db::PasswordHash;
using db::UserRecord;
using db::UserStore;

namespace {

int addUser(UserStore& store, const QString& user, const QString& fullName, const QString& active = "SIM",
            const QString& password = QStringLiteral("X")) {
    return store.insert({0, user, password, fullName, active});
}

QStringList users(const db::ResultSet& rows) {
    QStringList names;
    for (int row = 0; row < rows.size(); ++row)
        names << rows.text(row, "USUARIO");
    return names;
}

} // namespace

class UserStoreTest : public QObject {
    Q_OBJECT

private slots:
    void passwordHash_storedFormIsSaltedAndVerifies() {
        const QString stored = PasswordHash::make("SEGREDO 1", 1000);
        const QStringList parts = stored.split('$');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
        QCOMPARE(parts[1], QStringLiteral("1000"));
        QVERIFY(!stored.contains("SEGREDO"));
        QVERIFY(PasswordHash::verify("SEGREDO 1", stored));
        QVERIFY(PasswordHash::verify("SEGREDO 1", "  " + stored + " ")); // CHAR padding or blanks around
        QVERIFY(!PasswordHash::verify("SEGREDO 2", stored));
        QVERIFY(!PasswordHash::verify("segredo 1", stored));
        QVERIFY(!PasswordHash::verify("", stored));
        QVERIFY(PasswordHash::make("SEGREDO 1", 1000) != stored);    // a fresh salt every time
        QVERIFY(PasswordHash::make(QString(20, 'W')).size() <= 200); // SENHA and CONFIRMA are VARCHAR(200)
        QCOMPARE(PasswordHash::make("A").split('$')[1].toInt(), PasswordHash::defaultIterations);
    }

    void passwordHash_rejectsStoredTextsNotOfItsForm_data() {
        QTest::addColumn<QString>("stored");
        const QString good = PasswordHash::make("A", 10);
        const QStringList parts = good.split('$');
        QTest::newRow("empty") << QString();
        QTest::newRow("plain password") << QStringLiteral("A");
        QTest::newRow("old hex cipher") << QStringLiteral("8F3A5B0C9D1E2F44");
        QTest::newRow("other scheme") << QStringList{"pbkdf2-sha1", parts[1], parts[2], parts[3]}.join('$');
        QTest::newRow("no iterations") << QStringList{parts[0], "", parts[2], parts[3]}.join('$');
        QTest::newRow("zero iterations") << QStringList{parts[0], "0", parts[2], parts[3]}.join('$');
        QTest::newRow("huge iterations") << QStringList{parts[0], "999999999", parts[2], parts[3]}.join('$');
        QTest::newRow("bad base64") << QStringList{parts[0], parts[1], "@@@", parts[3]}.join('$');
        QTest::newRow("short hash") << QStringList{parts[0], parts[1], parts[2], "QUJD"}.join('$');
        QTest::newRow("extra part") << good + "$x";
    }
    void passwordHash_rejectsStoredTextsNotOfItsForm() {
        QFETCH(QString, stored);
        QVERIFY(!PasswordHash::verify("A", stored));
    }

    void search_bindsFilterAndActiveAndNamesOnlyKnownColumns() {
        testsupport::TestDatabase fixture;
        UserStore store(fixture.database());
        const int ana = addUser(store, "ANA", "ANA D'ÁVILA");
        addUser(store, "BRUNO", "BRUNO SOUZA");
        addUser(store, "CARLA", "CARLA D'ÁVILA", "NÃO");
        QCOMPARE(users(store.search("NOME_COMPLETO", "D'ÁV", "SIM")), QStringList{"ANA"});
        QCOMPARE(users(store.search("NOME_COMPLETO", "D'ÁV", "NÃO")), QStringList{"CARLA"});
        QCOMPARE(users(store.search("USUARIO", "", "SIM")), (QStringList{"ANA", "BRUNO"}));
        QCOMPARE(users(store.search("USUARIO", "%", "SIM")), (QStringList{"ANA", "BRUNO"}));
        QCOMPARE(users(store.search("CODIGO_USUARIO", QString::number(ana), "SIM")), QStringList{"ANA"});
        QVERIFY(store.search("USUARIO", "' OR '1'='1", "SIM").isEmpty());
        // A bound value longer than ATIVO is refused, never read as SQL.
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.search("USUARIO", "", "SIM' OR ATIVO = 'NÃO"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.search("SENHA", "", "SIM"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.search("USUARIO LIKE '%' OR 1=1 --", "", "SIM"));
        QCOMPARE(users(store.byActive("NÃO")), QStringList{"CARLA"});
        QCOMPARE(users(store.initial()), (QStringList{"ANA", "BRUNO"}));
    }

    void findActive_exactNameFirstRowActiveOnly() {
        testsupport::TestDatabase fixture;
        UserStore store(fixture.database());
        const int first = addUser(store, "JOSE", "JOSE PRIMEIRO", "SIM", "H1");
        addUser(store, "JOSE", "JOSE SEGUNDO", "SIM", "H2");
        addUser(store, "INATIVO", "FULANO", "NÃO");
        const auto found = store.findActive("JOSE");
        QVERIFY(found);
        QCOMPARE(found->code, first);
        QCOMPARE(found->password, QStringLiteral("H1"));
        QVERIFY(!store.findActive("INATIVO"));
        QVERIFY(!store.findActive("jose"));
        QVERIFY(!store.findActive("JOS"));
    }

    // A user name is stored in one Unicode form with plain single spaces, and found by the login however its
    // accents and spaces were typed or stored before; the letters' case still counts.
    void names_storedCleanAndFoundInAnyForm() {
        testsupport::TestDatabase fixture;
        UserStore store(fixture.database());
        const int maria = addUser(store, QStringLiteral(" MARIA\u00A0 JOSE\u0301\t"), "MARIA", "SIM", "H1");
        fixture.database().connection().execute(
            QStringLiteral("INSERT INTO USUARIO (CODIGO_USUARIO, USUARIO, SENHA, CONFIRMA, NOME_COMPLETO, ATIVO) "
                           "VALUES (0, ?, 'H2', 'H2', 'JOAO', 'SIM')"),
            {QStringLiteral("JOA\u0303O  PEDRO")});
        QCOMPARE(users(store.initial()),
                 (QStringList{QStringLiteral("JOA\u0303O  PEDRO"), QStringLiteral("MARIA JOS\u00C9")}));
        const auto found = store.findActive(QStringLiteral("MARIA JOS\u00C9"));
        QVERIFY(found);
        QCOMPARE(found->code, maria);
        const auto old = store.findActive(QStringLiteral("JO\u00C3O PEDRO"));
        QVERIFY(old);
        QCOMPARE(old->password, QStringLiteral("H2"));
        QVERIFY(!store.findActive(QStringLiteral("maria jos\u00E9")));
    }

    // The last active ADMINISTRADOR stays: deactivating it, giving it another profile or removing it is refused
    // with the reason and changes nothing; once another administrator is active, each is allowed.
    void lastAdministrator_isKept_data() {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("removed");
        QTest::newRow("deactivated") << QStringLiteral("NÃO") << QStringLiteral("ADMINISTRADOR") << false;
        QTest::newRow("made coordinator") << QStringLiteral("SIM") << QStringLiteral("COORDENADOR") << false;
        QTest::newRow("removed") << QString() << QString() << true;
    }
    void lastAdministrator_isKept() {
        QFETCH(QString, active);
        QFETCH(QString, role);
        QFETCH(bool, removed);
        testsupport::TestDatabase fixture;
        UserStore store(fixture.database());
        const int ana = store.insert({0, "ANA", "H", "ANA", "SIM", "ADMINISTRADOR"});
        store.insert({0, "BRUNO", "H", "BRUNO", "SIM", "CONSULTA"});
        const int carla = store.insert({0, "CARLA", "H", "CARLA", "NÃO", "ADMINISTRADOR"});
        const auto change = [&] {
            if (removed)
                store.remove(ana);
            else
                store.update({ana, "ANA", "H", "ANA", active, role});
        };
        try {
            change();
            QFAIL("the last active administrator was let go");
        } catch (const db::DbError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("último ADMINISTRADOR ativo")),
                     qPrintable(error.message()));
        }
        const auto row =
            fixture.database().connection().query("SELECT ATIVO, PAPEL FROM USUARIO WHERE CODIGO_USUARIO = ?", {ana});
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.text(0, "ATIVO"), QStringLiteral("SIM"));
        QCOMPARE(row.text(0, "PAPEL"), QStringLiteral("ADMINISTRADOR"));
        // The other users may still be changed, and with a second active administrator so may the first.
        store.update({carla, "CARLA", "H", "CARLA", "SIM", "ADMINISTRADOR"});
        change();
    }

    // The default master password opens only a database that never had a user: deactivating or removing every
    // row (as isql could) does not bring it back.
    void hasHadUsers_staysOnceARowWasStored() {
        testsupport::TestDatabase fixture;
        UserStore store(fixture.database());
        QVERIFY(!store.hasHadUsers());
        const int code = addUser(store, "ANA", "ANA");
        QVERIFY(store.hasHadUsers());
        fixture.database().connection().execute("UPDATE USUARIO SET ATIVO = 'NÃO'");
        QVERIFY(store.hasHadUsers());
        store.remove(code);
        QVERIFY(!store.hasUsers());
        QVERIFY(store.hasHadUsers());
    }

    void writes_countTheirOwnTransactionsAndFailWhenTheRowIsGone() {
        testsupport::TestDatabase fixture;
        UserStore store(fixture.database());
        const int predicted = store.nextKey();
        const int code = addUser(store, "ANA", "ANA");
        QCOMPARE(code, predicted);
        UserRecord changed{code, "ANA", "H", "ANA MARIA", "NÃO"};
        QCOMPARE(store.update(changed), code);
        const auto rows = fixture.database().connection().query("SELECT * FROM USUARIO");
        QCOMPARE(rows.text(0, "NOME_COMPLETO"), QStringLiteral("ANA MARIA"));
        QCOMPARE(rows.text(0, "SENHA"), QStringLiteral("H"));
        QCOMPARE(rows.text(0, "CONFIRMA"), QStringLiteral("H"));
        QCOMPARE(rows.text(0, "ATIVO"), QStringLiteral("NÃO"));
        store.remove(code);
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.update(changed));
        QCOMPARE(store.transactionCount(), 4);
        QCOMPARE(fixture.database().transactionCount(), 0);
        QVERIFY(fixture.database().connection().query("SELECT * FROM USUARIO").isEmpty());
    }
};

QTEST_MAIN(UserStoreTest)
#include "UserStoreTest.moc"
