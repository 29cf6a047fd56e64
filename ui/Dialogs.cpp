#include "ui/Dialogs.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace registries {

namespace {

// Messages break their lines with carriage returns, which a Qt label does not show as line breaks.
QString shown(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// The status bar of the window the user works in: a dialog's own one before the main window's.
QStatusBar* activeStatusBar() {
    QWidget* window =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (!window || !window->isVisible())
        return nullptr;
    const QList<QStatusBar*> bars = window->findChildren<QStatusBar*>();
    for (QStatusBar* bar : bars) {
        if (bar->window() == window && bar->isVisible())
            return bar;
    }
    return nullptr;
}

} // namespace

void MessageBoxDialogs::warning(const QString& text, const QString& caption) {
    QMessageBox::warning(m_parent, caption, shown(text));
}

void MessageBoxDialogs::information(const QString& text, const QString& caption) {
    QMessageBox::information(m_parent, caption, shown(text));
}

bool MessageBoxDialogs::question(const QString& text, const QString& caption) {
    return QMessageBox::question(m_parent, caption, shown(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

int MessageBoxDialogs::choose(const QString& text, const QStringList& options, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, shown(text), QMessageBox::NoButton, m_parent);
    QList<QAbstractButton*> buttons;
    for (const QString& option : options)
        buttons << box.addButton(option, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

QString MessageBoxDialogs::openFileName(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, caption, QString(), filter);
}

QStringList MessageBoxDialogs::newPassword(const QString& text) {
    bool ok = false;
    const QString first =
        QInputDialog::getText(m_parent, attention(), text, QLineEdit::Password, QString(), &ok).toUpper();
    if (!ok)
        return {};
    const QString second = QInputDialog::getText(m_parent, attention(), QStringLiteral("Digite a senha novamente."),
                                                 QLineEdit::Password, QString(), &ok)
                               .toUpper();
    if (!ok)
        return {};
    return {first, second};
}

} // namespace registries

namespace registries {

void MessageBoxDialogs::success(const QString& text) {
    QStatusBar* bar = activeStatusBar();
    if (!bar)
        bar = m_statusBar; // also the main window about to be shown after the login
    if (!bar) {
        information(text);
        return;
    }
    QString line = shown(text);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bar->showMessage(line.simplified(), successShownMs);
}

} // namespace registries
