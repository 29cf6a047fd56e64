#include "ui/Dialogs.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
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

int MessageBoxDialogs::captionWidth(const QString& caption) {
    // The title bar's own font is the window manager's: a bold, slightly larger application font stands in for
    // it, beside room for the icon and the buttons of the bar.
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.15);
    constexpr int titleBarButtons = 150;
    // The title bar also shows the program's name after the caption ("Atenção! — Zavonte").
    QString title = caption;
    if (const QString program = QGuiApplication::applicationDisplayName();
        !program.isEmpty() && !caption.endsWith(program))
        title += QStringLiteral(" \u2014 ") + program;
    return QFontMetrics(font).horizontalAdvance(title) + titleBarButtons;
}

void MessageBoxDialogs::fitCaption(QMessageBox& box) {
    // A short message makes a box narrower than its caption, which the window manager then cuts ("Ate…"). The
    // box sizes itself from its layout's minimum width, so a spacer across the layout's last row widens it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

int MessageBoxDialogs::run(QMessageBox::Icon icon, const QString& text, const QString& caption,
                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, shown(text), buttons, m_parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    fitCaption(box);
    return box.exec();
}

void MessageBoxDialogs::warning(const QString& text, const QString& caption) {
    run(QMessageBox::Warning, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::information(const QString& text, const QString& caption) {
    run(QMessageBox::Information, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::question(const QString& text, const QString& caption) {
    return run(QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

int MessageBoxDialogs::choose(const QString& text, const QStringList& options, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, shown(text), QMessageBox::NoButton, m_parent);
    fitCaption(box);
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

QString MessageBoxDialogs::saveFileName(const QString& caption, const QString& filter) {
    return QFileDialog::getSaveFileName(m_parent, caption, QString(), filter);
}

QStringList MessageBoxDialogs::newPassword(const QString& text) {
    bool ok = false;
    const QString first = QInputDialog::getText(m_parent, attention(), text, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return {};
    const QString second = QInputDialog::getText(m_parent, attention(), QStringLiteral("Digite a senha novamente."),
                                                 QLineEdit::Password, QString(), &ok);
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
