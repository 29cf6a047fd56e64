#include "ui/PopupKeys.hpp"

#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

class PopupKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || m_forwarding)
            return QObject::eventFilter(watched, event);
        QWidget* popup = QApplication::activePopupWidget();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!popup || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape))
            return QObject::eventFilter(watched, event);
        // The question "is this key a shortcut?" may have been put to the widget under the popup: the popup's own
        // widget answers it (a combo box's list takes its item on Enter there), and the answer is always yes, so
        // the key then comes to the popup as a plain key press and never to a shortcut.
        QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
        const std::unique_ptr<QEvent> forwarded(event->clone());
        m_forwarding = true;
        QCoreApplication::sendEvent(target, forwarded.get());
        m_forwarding = false;
        event->accept();
        return true;
    }

private:
    bool m_forwarding = false;
};

} // namespace

void keepPopupKeys() {
    static PopupKeysFilter* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new PopupKeysFilter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace ui
