#include "registries/Dialogs.hpp"

#include <QMessageBox>

namespace registries {

void MessageBoxDialogs::warning(const QString& text, const QString& caption) {
    QMessageBox::warning(m_parent, caption, text);
}

void MessageBoxDialogs::information(const QString& text, const QString& caption) {
    QMessageBox::information(m_parent, caption, text);
}

bool MessageBoxDialogs::question(const QString& text, const QString& caption) {
    return QMessageBox::question(m_parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace registries
