#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "ui/Dialogs.hpp"

namespace {

// Runs `open` (which shows a modal box and waits), measures the box once it is shown and closes it.
int widthOfModal(const std::function<void()>& open) {
    int width = -1;
    QTimer::singleShot(0, [&width] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        width = box->width();
        QMetaObject::invokeMethod(box, "done", Qt::QueuedConnection, Q_ARG(int, 0));
    });
    open();
    return width;
}

} // namespace

// A box whose text is shorter than its caption is still wide enough for the caption to show whole.
class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void shortMessages_keepTheirCaptionWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        for (const char* kind : {"warning", "information", "question", "choose"}) {
            QTest::addRow("%s, Atenção!", kind) << kind << registries::Dialogs::attention();
            QTest::addRow("%s, long caption", kind) << kind << QStringLiteral("Confirmação da exclusão do registro");
        }
    }

    void shortMessages_keepTheirCaptionWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        registries::MessageBoxDialogs dialogs;
        const QString text = QStringLiteral("Ok.");
        const int width = widthOfModal([&] {
            if (kind == "warning")
                dialogs.warning(text, caption);
            else if (kind == "information")
                dialogs.information(text, caption);
            else if (kind == "question")
                dialogs.question(text, caption);
            else
                dialogs.choose(text, {QStringLiteral("Sim")}, caption);
        });
        const int needed = registries::MessageBoxDialogs::captionWidth(caption);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
