#include "ui/PasswordField.hpp"

#include <QLineEdit>

#include "db/PasswordRule.hpp"

namespace registries {

void makePasswordField(QLineEdit* field) {
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    field->setMaxLength(db::PasswordRule::maxLength);
}

} // namespace registries
