#include "reports/ShortTeacherName.hpp"

#include <QTest>

class ShortTeacherNameTest : public QObject {
    Q_OBJECT

private slots:
    void shortName_keepsFirstAndLastWord_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one word, blanks around") << "  MARIA \t"
                                                 << "MARIA";
        QTest::newRow("two words") << "ANA SOUZA"
                                   << "ANA SOUZA";
        QTest::newRow("three words") << "JOÃO CARLOS SILVA"
                                     << "JOÃO SILVA";
        QTest::newRow("many words") << "MARIA DAS GRAÇAS DE OLIVEIRA"
                                    << "MARIA OLIVEIRA";
        QTest::newRow("double blank inside") << "ANA  SOUZA"
                                             << "ANA SOUZA";
        QTest::newRow("control characters at the ends") << "\r\nPEDRO ALVES\n"
                                                        << "PEDRO ALVES";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks") << "   "
                                     << "";
    }
    void shortName_keepsFirstAndLastWord() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(reports::shortTeacherName(name), expected);
    }
};

QTEST_APPLESS_MAIN(ShortTeacherNameTest)
#include "ShortTeacherNameTest.moc"
