#include "app/QtTranslations.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "ui/Dialogs.hpp"

namespace {

QStringList buttonTexts(QWidget* window) {
    QStringList texts;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            texts << button->text().remove(QLatin1Char('&'));
    return texts;
}

// Runs `open` (which shows a modal window and waits), reads the texts of the first modal window and closes it.
template <class Open> QStringList textsOfModal(Open open) {
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QWidget* modal = QApplication::activeModalWidget();
        texts = buttonTexts(modal);
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
    open();
    return texts;
}

} // namespace

// The program's own texts are Portuguese; what Qt draws itself must be too, also on a system whose language is
// not (the tests run with LANG=C.UTF-8).
class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        QVERIFY(app::installQtTranslations(*qApp));
    }

    void questionButtons_arePortuguese() {
        registries::MessageBoxDialogs dialogs;
        const QStringList texts = textsOfModal([&] { dialogs.question(QStringLiteral("Deseja sair da aplicação?")); });
        QVERIFY2(texts.contains(QStringLiteral("Sim")) && texts.contains(QStringLiteral("Não")),
                 qPrintable(texts.join('|')));
        QVERIFY(!texts.contains(QStringLiteral("Yes")));
    }

    void standardButtons_arePortuguese() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        const QStringList texts = buttonTexts(&box);
        for (const char* expected : {"OK", "Cancelar", "Salvar"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), qPrintable(texts.join('|')));
    }

    void fieldContextMenu_isPortuguese() {
        QLineEdit edit(QStringLiteral("texto"));
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        for (const char* expected : {"Copiar", "Colar", "Selecionar tudo"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected), Qt::CaseInsensitive), qPrintable(texts.join('|')));
    }

    void saveAndPrintDialogs_arePortuguese() {
        QFileDialog save(nullptr, QString(), QDir::tempPath());
        save.setAcceptMode(QFileDialog::AcceptSave);
        save.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList saveTexts = textsOfModal([&] { save.exec(); });
        QVERIFY2(saveTexts.contains(QStringLiteral("Salvar")), qPrintable(saveTexts.join('|')));

        QPrinter printer;
        QPrintDialog print(&printer);
        const QStringList printTexts = textsOfModal([&] { print.exec(); });
        QVERIFY2(printTexts.contains(QStringLiteral("Imprimir")), qPrintable(printTexts.join('|')));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
