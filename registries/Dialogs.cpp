#include "registries/Dialogs.hpp"

#include <QMessageBox>

namespace registries {

namespace {

// Messages break their lines with carriage returns, which a Qt label does not show as line breaks.
QString shown(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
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

} // namespace registries
